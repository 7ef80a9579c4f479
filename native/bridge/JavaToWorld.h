#pragma once
#include <cstdint>

#include "EdgeData.h"
#include "NodeData.h"

// How a library turns Java window pixels (origin top left, y down) into its
// world: the diagram reader hands it every element it reads, and the library
// chooses the type (ViewConversion through the OpenGL view, FalconScale onto
// the Falcon's workspace).
class JavaToWorld {
public:
    virtual ~JavaToWorld() = default;

    // A list of that many elements is about to be read.
    virtual void beginNodes(int count) = 0;
    virtual void beginEdges(int count) = 0;
    // The record's pixels to world, in place. index: the element's position in
    // the list being read, -1 for an element looked up by id (converted afresh).
    virtual void convertNode(NodeData& record, int index) = 0;
    // Every point of the edge (its size) and its attraction point.
    virtual void convertEdge(EdgeData& record, int index) = 0;
};

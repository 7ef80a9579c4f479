#pragma once
#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "FrameDiagram.h"

// The segments of a frame's edges, grouped by stipple pattern so that each
// pattern is drawn in one GL_LINES batch instead of one per edge. The stipple
// restarts at every independent segment, and all edges share one colour and
// width, so the pixels are those of drawing the edges one by one.
// The storage is kept from frame to frame.
class EdgeBatches {
public:
    void clear();
    // Every joined pair (i, j ≥ i) of the diagram's edge.
    void add(const FrameDiagram& diagram, const FrameDiagram::Edge& edge);
    // Each pattern's segments with the stipple enabled, in the order the
    // patterns first came; then the pattern of the last edge added is left
    // current, as drawing edge by edge would leave it.
    void draw() const;

private:
    struct Batch {
        GLushort pattern = 0;
        std::vector<GLdouble> points;  // x, y of each vertex
    };
    Batch& batchFor(GLushort pattern);

    std::vector<Batch> batches_;
    size_t used_ = 0;
    GLushort lastPattern_ = 0;
    bool anyEdge_ = false;
};

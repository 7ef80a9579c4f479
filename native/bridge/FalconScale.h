#pragma once
#include "JavaToWorld.h"

// Tarnwell's conversion: a linear scale with no OpenGL state, in which the
// window's longer side spans 0.1 device units centred on 0.
class FalconScale : public JavaToWorld {
public:
    void javaToWorld(double x, double y, double& worldX, double& worldY) const;

    void beginNodes(int) override {}
    void beginEdges(int) override {}
    void convertNode(NodeData& record, int index) override;
    void convertEdge(EdgeData& record, int index) override;

    // Window size in pixels, written by the library's reshape handler; 0 until the first reshape.
    int windowHeight = 0;
    int windowWidth = 0;
};

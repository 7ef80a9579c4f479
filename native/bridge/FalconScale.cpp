#include "FalconScale.h"

#include <algorithm>

void FalconScale::javaToWorld(double x, double y, double& worldX, double& worldY) const
{
    // At least one pixel: a window of no size yet must not divide by zero.
    const int larger = std::max({windowWidth, windowHeight, 1});
    worldX = 0.1 * x / larger - 0.05;
    worldY = 0.1 * (windowHeight - y) / larger - 0.05;
}

void FalconScale::convertNode(NodeData& record, int)
{
    javaToWorld(record.x, record.y, record.x, record.y);
}

void FalconScale::convertEdge(EdgeData& record, int)
{
    for (uint32_t i = 0; i < record.size; ++i)
        javaToWorld(record.xs[i], record.ys[i], record.xs[i], record.ys[i]);
    javaToWorld(record.attractPointX, record.attractPointY, record.attractPointX, record.attractPointY);
}

#pragma once
#include <cstdint>

// The node last read from Java, in world coordinates. Overwritten by every node read.
struct NodeData {
    double x = 0;
    double y = 0;
    int32_t hapticId = 0;
    int32_t diagramId = 0;
};

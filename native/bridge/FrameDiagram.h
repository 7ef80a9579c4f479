#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CollectionsManager;
class LeftOutElements;

// The diagram as a frame read it from Java, once, under the Haptics monitor:
// the nodes and edges whose coordinates the haptic scene can take, in list
// order and world coordinates. Everything the frame does after the read (the
// haptic frame, the touch and click handling, the drawing) works from it, so
// the monitor is free again as soon as it is filled. Nothing in it outlives
// the frame's use of it; the next read replaces all of it. The lists keep
// their storage from frame to frame.
struct FrameDiagram {
    struct Node {
        double x;
        double y;
        int32_t hapticId;
        int32_t diagramId;
    };
    // Two points i <= j of an edge that are joined: a drawn line and a touchable segment.
    struct Pair {
        double startX;
        double startY;
        double endX;
        double endY;
        uint32_t i;
        uint32_t j;
    };
    // An edge's points are xs/ys[firstPoint] to [firstPoint + size - 1], its
    // pairs pairs[firstPair] to pairs[firstPair + pairCount - 1].
    struct Edge {
        int32_t hapticId;
        int32_t diagramId;
        int32_t stipplePattern;
        int32_t nodeStart;
        double attractPointX;
        double attractPointY;
        uint32_t size;
        std::size_t firstPoint;
        std::size_t firstPair;
        std::size_t pairCount;
    };

    // Each reads one list afresh and replaces what the record held of it;
    // the elements left out are named by leftOut, one pass per list.
    void readNodes(CollectionsManager& collections, LeftOutElements& leftOut);
    void readEdges(CollectionsManager& collections, LeftOutElements& leftOut);

    std::vector<Node> nodes;
    std::vector<Edge> edges;
    std::vector<Pair> pairs;
    std::vector<double> xs;
    std::vector<double> ys;
};

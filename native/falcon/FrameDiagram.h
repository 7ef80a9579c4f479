#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CollectionsManager;
class LeftOutElements;

// The diagram as a frame read it from Java, once: the nodes and edges whose
// coordinates the scene can take, in list order and device space. The frame
// draws from it, and a rebuild makes the haptic primitives from it. The lists
// keep their storage from frame to frame.
struct FrameDiagram {
    struct Node {
        double x;
        double y;
        int32_t hapticId;
    };
    // Two points of an edge that are joined: a drawn line and a touchable segment.
    struct Pair {
        double startX;
        double startY;
        double endX;
        double endY;
    };
    // An edge's pairs are pairs[firstPair] to pairs[firstPair + pairCount - 1].
    struct Edge {
        int32_t hapticId;
        int32_t stipplePattern;
        std::size_t firstPair;
        std::size_t pairCount;
    };

    // Reads the edges, then the nodes; those left out are named by leftOut.
    void read(CollectionsManager& collections, LeftOutElements& leftOut);

    std::vector<Edge> edges;
    std::vector<Pair> pairs;
    std::vector<Node> nodes;
};

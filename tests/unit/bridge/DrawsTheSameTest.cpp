// Which changes of a frame's record make the diagram's picture be drawn afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DiagramPicture.h"

namespace {

// Two nodes and one edge of two segments between them.
FrameDiagram twoNodesOneEdge()
{
    // The second pair starts at (0.3, 0.4), where the first ends, and the edge's last value, 2,
    // matches the two pairs; a case that removes a segment has to lower that count too.
    FrameDiagram d;
    d.nodes = {{0.1, 0.2, 1, 10}, {0.5, 0.6, 2, 11}};
    d.pairs = {{0.1, 0.2, 0.3, 0.4, 0, 1}, {0.3, 0.4, 0.5, 0.6, 1, 2}};
    d.edges = {{3, 12, 0xFFFF, 0, 0.3, 0.4, 3, 0, 0, 2}};
    d.xs = {0.1, 0.3, 0.5};
    d.ys = {0.2, 0.4, 0.6};
    return d;
}

// One edit to a fresh record, and whether the picture already drawn may still be used after it.
struct Change {
    std::string name;
    std::function<void(FrameDiagram&)> apply;
    bool samePicture;
};

TEST(DrawsTheSame, OnlyWhatTheDrawingShowsCounts)
{
    // The shift of 1e-12 must count as a move, so positions are compared exactly, without a
    // tolerance.
    const std::vector<Change> changes = {
        {"nothing", [](FrameDiagram&) {}, true},
        {"a node's haptic and diagram ids", [](FrameDiagram& d) { d.nodes[0].hapticId = 7; d.nodes[0].diagramId = 8; }, true},
        {"an edge's attraction point", [](FrameDiagram& d) { d.edges[0].attractPointX = 0.9; }, true},
        {"a node moved", [](FrameDiagram& d) { d.nodes[1].x += 1e-12; }, false},
        {"a node added", [](FrameDiagram& d) { d.nodes.push_back({0.7, 0.7, 4, 13}); }, false},
        {"a node removed", [](FrameDiagram& d) { d.nodes.pop_back(); }, false},
        {"the nodes in another order", [](FrameDiagram& d) { std::swap(d.nodes[0], d.nodes[1]); }, false},
        {"an edge's stipple", [](FrameDiagram& d) { d.edges[0].stipplePattern = 0x0F0F; }, false},
        {"a segment moved", [](FrameDiagram& d) { d.pairs[1].endY = 0.61; }, false},
        {"a segment fewer", [](FrameDiagram& d) { d.pairs.pop_back(); d.edges[0].pairCount = 1; }, false},
        {"the edge removed", [](FrameDiagram& d) { d.edges.clear(); d.pairs.clear(); }, false},
        {"a NaN position", [](FrameDiagram& d) { d.nodes[0].x = std::nan(""); }, false},
    };
    for (const Change& change : changes) {
        // Both records are rebuilt for each case, so one edit does not carry over into the next.
        const FrameDiagram drawn = twoNodesOneEdge();
        FrameDiagram read = twoNodesOneEdge();
        change.apply(read);
        EXPECT_EQ(change.samePicture, drawsTheSame(read, drawn)) << change.name;
    }
}

// NaN compares unequal even to itself, so passing one object twice catches a shortcut that
// compares addresses or raw bytes. A record holding a NaN position is thus drawn afresh each time.
TEST(DrawsTheSame, ANaNNeverMatchesItself)
{
    FrameDiagram d = twoNodesOneEdge();
    d.pairs[0].startX = std::nan("");
    EXPECT_FALSE(drawsTheSame(d, d));
}

} // namespace

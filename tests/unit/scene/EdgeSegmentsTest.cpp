#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "EdgeData.h"
#include "EdgeSegments.h"
#include "JoinedPairs.h"

namespace {

struct Point {
    double x;
    double y;
};

// An edge record as the bridge fills it: points, nodeStart and joined pairs
// (both halves of the matrix, as Java's Edge.join sets them).
void fill(EdgeData& edge, const std::vector<Point>& points, int nodeStart,
          std::initializer_list<std::pair<uint32_t, uint32_t>> joins)
{
    // The resize has to come first, since edge.size bounds both loops below.
    edge.resize(static_cast<uint32_t>(points.size()));
    for (uint32_t i = 0; i < edge.size; ++i) {
        edge.xs[i] = points[i].x;
        edge.ys[i] = points[i].y;
        // Clearing the whole size-by-size block leaves no bit from an earlier use of the record,
        // so the joins passed in are the only ones inside it.
        for (uint32_t j = 0; j < edge.size; ++j)
            edge.adjMatrix[i][j] = 0;
    }
    // A pair such as {0, 0} writes the same diagonal cell twice, which does no harm.
    for (const auto& [i, j] : joins) {
        edge.adjMatrix[i][j] = 1;
        edge.adjMatrix[j][i] = 1;
    }
    edge.nodeStart = nodeStart;
}

// Every vertex the frame would issue for the edge: the joined pairs as the frame
// visits them, each through the segment rule or, with a node alone in reach, as
// that node's point.
std::vector<SegmentVertex> emitted(const EdgeData& edge, bool runIntoNodes, const SegmentVertex* nodeAlone = nullptr)
{
    std::vector<SegmentVertex> vertices;
    forEachJoinedPair(edge, [&](uint32_t i, uint32_t j) {
        SegmentVertex segment[2];
        const int issued = nodeAlone != nullptr ? segmentAtNode(edge, i, j, *nodeAlone, segment)
                                                : hapticSegment(edge, i, j, runIntoNodes, segment);
        if (issued == 2) {
            vertices.push_back(segment[0]);
            vertices.push_back(segment[1]);
        }
    });
    return vertices;
}

// The tolerance absorbs rounding in sums such as 1 - 0.06; what tells in a failure message which
// end was off.
void expectVertex(double x, double y, const SegmentVertex& v, const char* what)
{
    EXPECT_NEAR(x, v.x, 1e-12) << what;
    EXPECT_NEAR(y, v.y, 1e-12) << what;
}

struct ModeCase {
    EdgeMode edgeMode;
    CarryStage carryStage;
    PullStage pullStage;
    bool runIntoNodes;
};

class SegmentMode : public testing::TestWithParam<ModeCase> {};

TEST_P(SegmentMode, runsIntoNodesOnlyWhileTheUserMayFollowEdgesToANode)
{
    const ModeCase& c = GetParam();
    EXPECT_EQ(c.runIntoNodes, edgesRunIntoNodes(c.edgeMode, c.carryStage, c.pullStage))
        << "edge mode " << commandValue(c.edgeMode) << ", carry " << static_cast<int>(c.carryStage) << ", pull "
        << static_cast<int>(c.pullStage);
}

// Edge mode, carry, pull: short names for the table.
constexpr EdgeMode firm = EdgeMode::firm, soft = EdgeMode::soft;
constexpr CarryStage idle = CarryStage::idle, requested = CarryStage::requested, holding = CarryStage::holding,
                     stopping = CarryStage::stopping;
constexpr PullStage notPulled = PullStage::idle, pullRequested = PullStage::requested,
                    pullRunning = PullStage::pulling, pullStopping = PullStage::stopping;

INSTANTIATE_TEST_SUITE_P(Modes, SegmentMode,
                         testing::Values(
                             // Default mode: firm edges, nothing held (carry idle or stopping).
                             ModeCase{firm, idle, notPulled, true}, ModeCase{firm, stopping, notPulled, true},
                             // Holding or about to hold: short of the nodes.
                             ModeCase{firm, holding, notPulled, false}, ModeCase{firm, requested, notPulled, false},
                             // Soft edges: short of the nodes.
                             ModeCase{soft, idle, notPulled, false}, ModeCase{soft, stopping, notPulled, false},
                             ModeCase{soft, holding, pullStopping, false},
                             // An attraction, requested or pulling, wins over everything.
                             ModeCase{soft, holding, pullRequested, true}, ModeCase{soft, requested, pullRunning, true},
                             ModeCase{firm, holding, pullRunning, true}));

TEST(HapticSegment, betweenTwoNodePointsLosesTheClearanceAtBothEnds)
{
    EdgeData edge(2);
    // With nodeStart 0 both points are node points, so a segment of length 1 keeps the stretch
    // from 0.94 down to 0.06.
    fill(edge, {{0, 0}, {1, 0}}, 0, {{0, 1}});
    SegmentVertex v[2];
    ASSERT_EQ(2, hapticSegment(edge, 0, 1, false, v));
    // The first vertex is Q (point j) moved towards P, the second P moved towards Q.
    expectVertex(1 - 0.06, 0, v[0], "node end j");
    expectVertex(0.06, 0, v[1], "node end i");
}

TEST(HapticSegment, fromAnInnerPointLosesTheClearanceAtTheNodeEndOnly)
{
    EdgeData edge(2);
    // Point 0 is a bend, point 1 a node point, 0.5 below it and 0.5 to the left.
    fill(edge, {{0.5, 0.5}, {0, 0}}, 1, {{0, 1}});
    SegmentVertex v[2];
    ASSERT_EQ(2, hapticSegment(edge, 0, 1, false, v));
    // The segment runs along the diagonal, so a clearance of 0.06 measured along it moves each
    // coordinate by 0.06 / sqrt(2), about 0.042.
    const double step = 0.06 / std::sqrt(2.0);
    expectVertex(step, step, v[0], "node end");
    expectVertex(0.5, 0.5, v[1], "inner end");
}

TEST(HapticSegment, betweenInnerPointsIsAlwaysWhole)
{
    EdgeData edge(4);
    // Points 2 and 3 are the node points here but are not joined. The joined pair lies below
    // nodeStart, so nothing is cut off even though runIntoNodes is false.
    fill(edge, {{0, 0}, {0, 1}, {5, 5}, {6, 6}}, 2, {{0, 1}});
    SegmentVertex v[2];
    ASSERT_EQ(2, hapticSegment(edge, 0, 1, false, v));
    expectVertex(0, 0, v[0], "P");
    expectVertex(0, 1, v[1], "Q");
}

TEST(HapticSegment, runningIntoNodesGivesTheWholeSegmentFromPToQ)
{
    EdgeData edge(2);
    fill(edge, {{0, 0}, {1, 0}}, 0, {{0, 1}});
    SegmentVertex v[2];
    // A whole segment comes out as P then Q, the reverse of the order when both ends are
    // shortened.
    ASSERT_EQ(2, hapticSegment(edge, 0, 1, true, v));
    expectVertex(0, 0, v[0], "P");
    expectVertex(1, 0, v[1], "Q");
}

TEST(HapticSegment, aDiagonalEntryIsAPointWhenWholeAndNothingWhenShortened)
{
    EdgeData edge(2);
    // The join of point 0 with itself has length zero, hence no direction to shorten along: the
    // whole form repeats the point, the shortened form yields no vertices.
    fill(edge, {{0.25, 0.75}, {1, 0}}, 0, {{0, 0}});
    SegmentVertex v[2];
    ASSERT_EQ(2, hapticSegment(edge, 0, 0, true, v));
    expectVertex(0.25, 0.75, v[0], "P");
    expectVertex(0.25, 0.75, v[1], "Q");
    EXPECT_EQ(0, hapticSegment(edge, 0, 0, false, v));
}

TEST(HapticSegment, aNegativeNodeStartMakesEveryPointANodePoint)
{
    EdgeData edge(2);
    // The comparison of index and nodeStart must be signed: every index is at least -1, but as an
    // unsigned number -1 is 4294967295 and no point would count as a node point.
    fill(edge, {{0, 0}, {1, 0}}, -1, {{0, 1}});
    SegmentVertex v[2];
    ASSERT_EQ(2, hapticSegment(edge, 0, 1, false, v));
    expectVertex(0.94, 0, v[0], "node end j");
    expectVertex(0.06, 0, v[1], "node end i");
}

// The hints in the table agree with the larger of the number of points and twice the number of
// joins, a diagonal entry counting as one join. For one_bend that is max(3, 2 * 2) = 4, for
// no_joins max(4, 0) = 4.
struct HintCase {
    std::string name;
    std::vector<Point> points;
    int nodeStart;
    std::vector<std::pair<uint32_t, uint32_t>> joins;
    int32_t hint;
};

class VertexHint : public testing::TestWithParam<HintCase> {};

TEST_P(VertexHint, coversEveryVertexTheEdgeEmitsAndNeverLessThanItsSize)
{
    const HintCase& c = GetParam();
    EdgeData edge(2);
    edge.resize(static_cast<uint32_t>(c.points.size()));
    fill(edge, c.points, c.nodeStart, {});
    for (const auto& [i, j] : c.joins) {
        edge.adjMatrix[i][j] = 1;
        edge.adjMatrix[j][i] = 1;
    }
    EXPECT_EQ(c.hint, edgeVertexHint(edge));
    EXPECT_GE(edgeVertexHint(edge), static_cast<int32_t>(edge.size));
    for (bool runIntoNodes : {false, true})
        EXPECT_LE(emitted(edge, runIntoNodes).size(), static_cast<size_t>(edgeVertexHint(edge)))
            << (runIntoNodes ? "whole segments" : "shortened segments");
    for (uint32_t k = 0; k < edge.size; ++k) {
        if (static_cast<int64_t>(k) < edge.nodeStart)
            continue;
        const SegmentVertex node{edge.xs[k], edge.ys[k]};
        EXPECT_LE(emitted(edge, false, &node).size(), static_cast<size_t>(edgeVertexHint(edge)))
            << "at the node point " << k;
    }
}

// Edges as Java's Edge.between lays them out: bends first, then the two node points.
INSTANTIATE_TEST_SUITE_P(
    Edges, VertexHint,
    testing::Values(HintCase{"straight_edge", {{0, 0}, {1, 0}}, 0, {{0, 1}}, 2},
                    HintCase{"one_bend", {{0.5, 0.5}, {0, 0}, {1, 0}}, 1, {{1, 0}, {0, 2}}, 4},
                    HintCase{"three_bends", {{0.2, 0}, {0.4, 0.3}, {0.6, 0}, {0, 0}, {1, 0}}, 3,
                             {{3, 0}, {0, 1}, {1, 2}, {2, 4}}, 8},
                    HintCase{"no_joins", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 2, {}, 4},
                    HintCase{"diagonal_counts", {{0, 0}, {1, 0}}, 0, {{0, 0}, {0, 1}}, 4},
                    HintCase{"star_of_four_ends", {{0.5, 0.5}, {0, 0}, {1, 0}, {0, 1}, {1, 1}}, 1,
                             {{0, 1}, {0, 2}, {0, 3}, {0, 4}}, 8},
                    HintCase{"empty", {}, 0, {}, 0}),
    [](const testing::TestParamInfo<HintCase>& info) { return info.param.name; });

TEST(VertexHint, readsOnlyTheFirstSizeRowsOfALargerRecord)
{
    EdgeData edge(2);
    // A chain of five points has four joins, and 2 * 4 = 8 exceeds the size of 5.
    fill(edge, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    ASSERT_EQ(8, edgeVertexHint(edge));
    edge.resize(2); // a shorter edge read into the same record: old bits stay beyond size
    // Row 1 still holds the join to point 2. Columns must stop at size as well as rows, or that
    // join would be counted too and give 4.
    EXPECT_EQ(2, edgeVertexHint(edge));
}

// An edge with one bend, (0.5, 0.5), between the node points (0, 0) and (1, 0); its
// pairs are the bend to each node. Near node (1, 0), and only there, the edge is that
// node's point, once for each segment that runs into it.
TEST(SegmentAtNode, keepsOnlyTheNodesPointWhereTheEdgeRunsIntoIt)
{
    EdgeData edge(3);
    fill(edge, {{0.5, 0.5}, {0, 0}, {1, 0}}, 1, {{0, 1}, {0, 2}});
    const SegmentVertex node{1, 0};
    SegmentVertex out[2];
    ASSERT_EQ(2, segmentAtNode(edge, 0, 2, node, out));
    expectVertex(1, 0, out[0], "first vertex on the node");
    expectVertex(1, 0, out[1], "second vertex on the node");
    EXPECT_EQ(0, segmentAtNode(edge, 0, 1, node, out)) << "the segment to the other node";

    // Its points in the other order, the node point first.
    EdgeData reversed(3);
    fill(reversed, {{0.5, 0.5}, {1, 0}, {0, 0}}, 1, {{0, 1}, {0, 2}});
    EXPECT_EQ(2, segmentAtNode(reversed, 0, 1, node, out));

    // A bend where a node lies is no point where the edge meets that node.
    EdgeData bendOnNode(3);
    fill(bendOnNode, {{1, 0}, {0, 0}, {2, 0}}, 1, {{0, 1}, {0, 2}});
    EXPECT_EQ(0, segmentAtNode(bendOnNode, 0, 1, node, out));
    EXPECT_EQ(0, segmentAtNode(bendOnNode, 0, 2, node, out));
}

// A buffer of 3 floats per hinted vertex, the least HL may reserve, holds what the edge
// emits: 7 floats a segment (token and two vertices) and, for nodes, 4 floats a point.
TEST(FeedbackVertexHint, leavesRoomForLinesAndPointsAtThreeFloatsAVertex)
{
    for (int64_t vertices : {1, 2, 3, 8, 11, 1000, 65536}) {
        const int64_t floats = 3 * int64_t{feedbackVertexHint(vertices)};
        EXPECT_GE(floats, 4 * vertices) << vertices << " vertices";
        EXPECT_GE(floats, 7 * (vertices / 2)) << vertices << " vertices";
    }
    EXPECT_EQ(0, feedbackVertexHint(0));
    EXPECT_EQ(3, feedbackVertexHint(2)) << "one segment: 9 floats for its 7";
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), feedbackVertexHint(int64_t{1} << 40));
}

} // namespace

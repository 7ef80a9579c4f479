/*
 * Checks which coordinates may enter the haptic scene and how elements left out are reported. The
 * usable functions judge a number, a node or an edge; LeftOutElements takes that verdict, hands it
 * back and writes a line to stderr the first time an element fails. Its memory is kept per kind
 * and depends on passDone() closing each pass.
 */
#include "LeftOutElements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();
using Kind = LeftOutElements::Kind;

} // namespace

TEST(UsableCoordinates, FiniteAndWithinTheBoundOnly)
{
    // The bound itself is accepted on both sides, 1e9 and -1e9, while 1.000001e9 is already too
    // large.
    const struct {
        double value;
        bool usable;
    } rows[] = {
        {0, true},          {-3.5, true},      {1e9, true},          {-1e9, true}, {1.000001e9, false},
        {-1e30, false},     {notANumber, false},      {infinity, false},         {-infinity, false},
        {std::numeric_limits<double>::max(), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.usable, usableCoordinate(row.value)) << row.value;
}

TEST(UsableCoordinates, AnEdgeNeedsEveryPointItHasAndItsAttractionPoint)
{
    EdgeData edge(3);
    // The arrays have room for three points but only two are in use.
    edge.resize(2);
    EXPECT_TRUE(usableEdge(edge));
    edge.xs[2] = notANumber; // beyond size: not one of its points
    EXPECT_TRUE(usableEdge(edge));
    edge.ys[1] = infinity;
    EXPECT_FALSE(usableEdge(edge));
    // Made usable again, so that only the attraction point can fail the next check.
    edge.ys[1] = 0;
    edge.attractPointY = notANumber;
    EXPECT_FALSE(usableEdge(edge));

    NodeData node;
    EXPECT_TRUE(usableNode(node));
    node.y = -infinity;
    EXPECT_FALSE(usableNode(node));
}

TEST(LeftOutElements, NamesAnElementOnceUntilItHasBeenUsableAgain)
{
    LeftOutElements leftOut("Lib");
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(leftOut.check(false, Kind::Node, 7, 3));
        EXPECT_TRUE(leftOut.check(true, Kind::Node, 8, 4));
        leftOut.passDone(Kind::Node);
        // An edge pass between node passes forgets no node.
        EXPECT_FALSE(leftOut.check(false, Kind::Edge, 7, 3));
        leftOut.passDone(Kind::Edge);
    }
    EXPECT_TRUE(leftOut.check(true, Kind::Node, 7, 3)); // usable again
    leftOut.passDone(Kind::Node);
    EXPECT_FALSE(leftOut.check(false, Kind::Node, 7, 3));
    leftOut.passDone(Kind::Node);
    // Node 7 was not checked since the previous passDone(), so this closes a pass without it.
    leftOut.passDone(Kind::Node); // absent from a pass: forgotten as well
    EXPECT_FALSE(leftOut.check(false, Kind::Node, 7, 3));
    const std::string node = "Lib: node 7 (haptic id 3) is left out of the haptic scene: its coordinates are not "
                             "finite or beyond 1e+09\n";
    const std::string edge = "Lib: edge 7 (haptic id 3) is left out of the haptic scene: its coordinates are not "
                             "finite or beyond 1e+09\n";
    // Node and edge are named in the first frame and not in the next two. The node is named again
    // after being usable, and once more after the pass it was absent from.
    EXPECT_EQ(node + edge + node + node, testing::internal::GetCapturedStderr());
}

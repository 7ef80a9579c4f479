// What the touch tracking makes of HL's touch and untouch events, in the orders HL may
// deliver them.

#include <gtest/gtest.h>

#include "TouchTracking.h"

namespace {

const HLuint none = noShape();

// An untouch delivered before its touch, with that many event checks begun between
// them: within one check the touch is for a contact already over; later it is taken.
TEST(TouchTracking, anUntouchBeforeItsTouchSwallowsTheTouchForOneCheckAtMost)
{
    const struct {
        int checksBetween;
        bool touchTaken;
    } rows[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const auto& row : rows) {
        TouchTracking touches;
        touches.beginEventCheck();
        bool announced = true;
        EXPECT_FALSE(touches.untouch(4, announced));
        EXPECT_FALSE(announced);
        for (int i = 0; i < row.checksBetween; ++i)
            touches.beginEventCheck();
        EXPECT_EQ(row.touchTaken, touches.deliverTouch(4)) << row.checksBetween << " checks between";
        EXPECT_EQ(row.touchTaken, touches.touchDelivered(4));
        // The swallowed touch is forgotten with its untouch: the next contact is taken.
        EXPECT_TRUE(touches.deliverTouch(4));
    }
}

TEST(TouchTracking, anUntouchEndsTheContactAndTellsWhetherItWasAnnounced)
{
    TouchTracking touches;
    ASSERT_TRUE(touches.deliverTouch(3));
    touches.touchEdge(3, 0xAAAA);
    touches.announce(3);
    ASSERT_TRUE(touches.deliverTouch(8));
    touches.touchNode(8, 0.5, -0.25);

    bool announced = false;
    EXPECT_TRUE(touches.untouch(8, announced));
    EXPECT_FALSE(announced) << "the node was not the element announced";
    EXPECT_EQ(8u, touches.lastTouchedNode()) << "the click handling asks HL whether it is still touched";
    EXPECT_TRUE(touches.nodeTouchPending());

    EXPECT_TRUE(touches.untouch(3, announced));
    EXPECT_TRUE(announced);
    EXPECT_EQ(none, touches.announcedElement());
    EXPECT_EQ(3u, touches.lastTouchedEdge());
    EXPECT_TRUE(touches.lastTouchedEdgeReleased());
    EXPECT_EQ(0xAAAA, touches.lastTouchedEdgeStipple());

    // A second untouch of the same contact has no touch left: it waits for one.
    EXPECT_FALSE(touches.untouch(3, announced));
    EXPECT_FALSE(announced);
}

TEST(TouchTracking, theDroppedElementCountsAsTouchedFromItsTouchUntilItsUntouch)
{
    TouchTracking touches;
    touches.dropped(6);
    touches.touchDropped(5);
    EXPECT_FALSE(touches.droppedElementTouched()) << "another element's touch";
    ASSERT_TRUE(touches.deliverTouch(6));
    touches.touchDropped(6);
    EXPECT_TRUE(touches.droppedElementTouched());
    bool announced = false;
    ASSERT_TRUE(touches.untouch(6, announced));
    EXPECT_EQ(none, touches.droppedElement());
    EXPECT_FALSE(touches.droppedElementTouched());
}

// A released id that HL hands out again: the new element starts with nothing of the old.
TEST(TouchTracking, aForgottenShapeLeavesNothingThatStandsForTheNextElementOfItsId)
{
    TouchTracking touches;
    ASSERT_TRUE(touches.deliverTouch(2));
    touches.touchNode(2, 0, 0);
    ASSERT_TRUE(touches.deliverTouch(3));
    touches.touchEdge(3, 0xFFFF);
    touches.announce(3);
    touches.dropped(3);
    touches.touchDropped(3);
    touches.deferEdgeTouch(3);
    touches.deferEdgeTouch(9);
    bool announced = false;
    ASSERT_FALSE(touches.untouch(4, announced)); // 4's untouch came before its touch

    touches.forget(2);
    touches.forget(3);
    touches.forget(4);
    EXPECT_EQ(none, touches.lastTouchedNode());
    EXPECT_FALSE(touches.nodeTouchPending());
    EXPECT_EQ(none, touches.lastTouchedEdge());
    EXPECT_FALSE(touches.lastTouchedEdgeReleased());
    EXPECT_EQ(none, touches.droppedElement());
    EXPECT_FALSE(touches.droppedElementTouched());
    EXPECT_EQ(std::vector<HLuint>{9}, touches.pendingEdgeTouches());
    EXPECT_TRUE(touches.deliverTouch(4)) << "the old element's early untouch must not swallow the new one's touch";
    EXPECT_TRUE(touches.takeEdgeForgotten()) << "the texture of the forgotten edge is to go";
    EXPECT_FALSE(touches.takeEdgeForgotten()) << "once";

    // The old contact still ends with its untouch, and its 'u'.
    EXPECT_TRUE(touches.untouch(3, announced));
    EXPECT_TRUE(announced);
}

TEST(TouchTracking, anEdgeAnnouncedOffANodeIsTheEdgeTouchedAndAnnounced)
{
    TouchTracking touches;
    touches.touchNode(2, 0.1, 0.2);
    EXPECT_EQ(0.1, touches.touchedNodePosition()[0]);
    EXPECT_EQ(0.2, touches.touchedNodePosition()[1]);
    EXPECT_EQ(0.0, touches.touchedNodePosition()[2]);
    touches.touchEdge(3, 0xF0F0);
    touches.leaveNode();
    touches.announceEdgeOffNode(3);
    EXPECT_FALSE(touches.nodeTouchPending());
    EXPECT_EQ(3u, touches.lastTouchedEdge());
    EXPECT_EQ(3u, touches.announcedElement());
    touches.edgeLeftDiagram();
    EXPECT_EQ(none, touches.lastTouchedEdge());
    EXPECT_FALSE(touches.takeEdgeForgotten()) << "an edge gone from the diagram is not a forgotten id";
}

} // namespace

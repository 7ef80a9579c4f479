// The carry of the selected element: its stages, the drop, the spring's ramp and the
// motion reports.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CarrySpring.h"

namespace {

// These values are exact in binary, so the tests can compare them with EXPECT_EQ. The z is not
// zero, so that flattening the anchor onto the plane shows.
const double pickUpProxy[3] = {0.25, -0.5, 0.125};

// A carry at the stage, reached by Java's, the frame's and the clicks' transitions.
CarrySpring carryAt(CarryStage stage)
{
    // The stages are reached in order, each by the transition that follows from the one before, so
    // a carry asked for at a late stage has passed through the earlier ones. Shape 7 stays
    // selected throughout.
    CarrySpring carry;
    carry.select(7);
    if (stage == CarryStage::idle)
        return carry;
    carry.request(pickUpProxy);
    if (stage == CarryStage::requested)
        return carry;
    carry.startHolding(1000);
    // The cancel has to come after startHolding: from the requested stage it changes nothing, as
    // the transition table below shows.
    if (stage == CarryStage::stopping)
        carry.cancel();
    return carry;
}

// The name is only for failure messages; apply runs the transition on the carry it is given.
struct Transition {
    std::string name;
    std::function<void(CarrySpring&)> apply;
};

TEST(CarrySpring, everyTransitionFromEveryStage)
{
    using S = CarryStage;
    const Transition request{"request", [](CarrySpring& c) { c.request(pickUpProxy); }};
    const Transition cancel{"cancel", [](CarrySpring& c) { c.cancel(); }};
    const Transition drop{"drop", [](CarrySpring& c) { c.drop(); }};
    // The fade takes the stage from stopping to idle at once, while the spring's level still has
    // to run down over later frames.
    const Transition fade{"fade out if stopping", [](CarrySpring& c) { c.fadeOutIfStopping(1000); }};
    const struct {
        S from;
        // Refers to one of the four locals above, which outlive the table.
        const Transition& transition;
        S to;
        bool pending;
    } rows[] = {
        {S::idle, request, S::requested, true},    {S::holding, request, S::requested, true},
        {S::stopping, request, S::requested, true},
        {S::idle, cancel, S::idle, false},         {S::requested, cancel, S::requested, true},
        {S::holding, cancel, S::stopping, false},  {S::stopping, cancel, S::stopping, false},
        {S::idle, drop, S::idle, false},           {S::requested, drop, S::requested, true},
        {S::holding, drop, S::stopping, false},    {S::stopping, drop, S::stopping, false},
        {S::idle, fade, S::idle, false},           {S::requested, fade, S::requested, true},
        {S::holding, fade, S::holding, true},      {S::stopping, fade, S::idle, false},
    };
    for (const auto& row : rows) {
        // A fresh carry for each row, so that no row depends on the one before it.
        CarrySpring carry = carryAt(row.from);
        ASSERT_EQ(row.from, carry.stage());
        row.transition.apply(carry);
        const std::string what = row.transition.name + " from " + std::to_string(static_cast<int>(row.from));
        EXPECT_EQ(row.to, carry.stage()) << what;
        EXPECT_EQ(row.pending, carry.pending()) << what;
        EXPECT_EQ(7u, carry.selected()) << what;
    }
}

TEST(CarrySpring, onlyAHeldElementIsDropped)
{
    for (CarryStage stage : {CarryStage::idle, CarryStage::requested, CarryStage::holding, CarryStage::stopping}) {
        CarrySpring carry = carryAt(stage);
        // The return value tells a real drop from a call that changed nothing, for instance while
        // the pick-up is still only requested.
        EXPECT_EQ(stage == CarryStage::holding, carry.drop()) << static_cast<int>(stage);
    }
}

TEST(CarrySpring, theSpringIsAnchoredOnTheDiagramPlaneWherePickedUp)
{
    CarrySpring carry = carryAt(CarryStage::requested);
    EXPECT_TRUE(carry.startDue());
    EXPECT_EQ(0.125, carry.pickUpPosition()[2]);
    carry.startHolding(1000);
    // The start is due once per request: startHolding uses it up.
    EXPECT_FALSE(carry.startDue());
    EXPECT_EQ(0.25, carry.anchor()[0]);
    EXPECT_EQ(-0.5, carry.anchor()[1]);
    EXPECT_EQ(0.0, carry.anchor()[2]);
}

TEST(CarrySpring, theSpringGrowsToFullStrengthAndFadesToNothingBeforeItStops)
{
    CarrySpring carry = carryAt(CarryStage::requested);
    EXPECT_FALSE(carry.levelMoving()) << "no spring before the frame starts it";
    double now = 1000;
    carry.startHolding(now);
    int frames = 0;
    double level = 0;
    // The limit of 100 frames ends the loop if the level never settles; the level check after it
    // then fails instead of the test hanging.
    while (carry.levelMoving() && frames < 100) {
        now += 10;
        level = carry.advance(now);
        ++frames;
    }
    EXPECT_EQ(1.0, level);
    EXPECT_GE(frames, 5);
    EXPECT_FALSE(carry.faded());

    carry.drop();
    // This must follow the drop, since a carry that is still holding ignores it.
    carry.fadeOutIfStopping(now);
    EXPECT_TRUE(carry.levelMoving());
    frames = 0;
    // Waits on faded() and not on levelMoving(), which stays true at level 0 until springStopped()
    // is called.
    while (!carry.faded() && frames < 100) {
        now += 10;
        level = carry.advance(now);
        ++frames;
    }
    EXPECT_EQ(0.0, level);
    EXPECT_GE(frames, 5);
    EXPECT_TRUE(carry.levelMoving()) << "the frame still has to stop the spring";
    carry.springStopped();
    EXPECT_FALSE(carry.levelMoving());
}

TEST(CarrySpring, everyFifthMotionWhileHoldingIsReportedAndTheCountCarriesOver)
{
    CarrySpring carry = carryAt(CarryStage::holding);
    int reports = 0;
    // Motions 5 and 10 are reported, and the 2 left over stay in the count.
    for (int i = 1; i <= 12; ++i) {
        const bool reported = carry.countMotion();
        EXPECT_EQ(i % 5 == 0, reported) << "motion " << i;
        reports += reported;
    }
    EXPECT_EQ(2, reports);
    carry.cancel();
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(carry.countMotion()) << "not holding";
    carry.request(pickUpProxy);
    carry.startHolding(2000);
    EXPECT_FALSE(carry.countMotion()); // 13
    EXPECT_FALSE(carry.countMotion()); // 14
    // A count restarted by the new request would stand at 3 here and report nothing.
    EXPECT_TRUE(carry.countMotion()) << "the fifteenth motion of all holds";
}

TEST(CarrySpring, aNodeDropSkipsTheEdgesOfOneFrame)
{
    CarrySpring carry = carryAt(CarryStage::holding);
    EXPECT_FALSE(carry.takeEdgeSkip());
    ASSERT_TRUE(carry.drop());
    carry.droppedNode();
    EXPECT_TRUE(carry.skipsEdgesNextFrame());
    // Taking the skip also clears it, so it covers a single frame; skipsEdgesNextFrame() above
    // only looks.
    EXPECT_TRUE(carry.takeEdgeSkip());
    EXPECT_FALSE(carry.skipsEdgesNextFrame());
    EXPECT_FALSE(carry.takeEdgeSkip());
}

TEST(CarrySpring, aForgottenShapeIsNoLongerTheSelection)
{
    CarrySpring carry = carryAt(CarryStage::idle);
    // Forgetting another shape must leave the selection alone.
    carry.forget(8);
    EXPECT_EQ(7u, carry.selected());
    carry.forget(7);
    EXPECT_EQ(noShape(), carry.selected());
}

} // namespace

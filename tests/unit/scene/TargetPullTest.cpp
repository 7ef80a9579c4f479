// The pull towards a target: its stages, and the force's ramp and aim.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "TargetPull.h"

namespace {

// A pull at the stage, reached by the frame's and Java's transitions, aiming at element 5.
TargetPull pullAt(PullStage stage)
{
    TargetPull pull;
    if (stage == PullStage::idle)
        return pull;
    // Each stage is reached through the ones before it: a stopping pull must have been confirmed
    // first, because an arrival straight from requested ends in idle.
    pull.request(5);
    if (stage == PullStage::requested)
        return pull;
    pull.confirmPulling();
    if (stage == PullStage::stopping)
        pull.arrive();
    return pull;
}

struct Transition {
    std::string name;
    std::function<void(TargetPull&)> apply;
};

TEST(TargetPull, everyTransitionFromEveryStage)
{
    using S = PullStage;
    // Element 9 differs from the 5 that pullAt aims at, but the rows compare the stage alone.
    const Transition request{"request", [](TargetPull& p) { p.request(9); }};
    const Transition missing{"target missing", [](TargetPull& p) { p.endForMissingTarget(); }};
    const Transition arrive{"arrive", [](TargetPull& p) { p.arrive(); }};
    const Transition fade{"fade out if stopping", [](TargetPull& p) { p.fadeOutIfStopping(0); }};
    const Transition confirm{"confirm pulling", [](TargetPull& p) { p.confirmPulling(); }};
    // The rows refer to the transitions above instead of copying them, so those must outlive the
    // table.
    const struct {
        S from;
        const Transition& transition;
        S to;
    } rows[] = {
        {S::idle, request, S::requested},      {S::requested, request, S::requested},
        {S::pulling, request, S::pulling},     {S::stopping, request, S::stopping},
        {S::idle, missing, S::idle},           {S::requested, missing, S::idle},
        {S::pulling, missing, S::stopping},    {S::stopping, missing, S::stopping},
        {S::requested, arrive, S::idle},       {S::pulling, arrive, S::stopping},
        {S::idle, fade, S::idle},              {S::requested, fade, S::requested},
        {S::pulling, fade, S::pulling},        {S::stopping, fade, S::idle},
        {S::idle, confirm, S::idle},           {S::requested, confirm, S::pulling},
        {S::pulling, confirm, S::pulling},     {S::stopping, confirm, S::stopping},
    };
    // A new pull for each row keeps one transition from affecting the next. The assertion before
    // the transition checks that pullAt really reached the starting stage.
    for (const auto& row : rows) {
        TargetPull pull = pullAt(row.from);
        ASSERT_EQ(row.from, pull.stage());
        row.transition.apply(pull);
        EXPECT_EQ(row.to, pull.stage()) << row.transition.name << " from " << static_cast<int>(row.from);
    }
}

TEST(TargetPull, onlyARequestedPullThatArrivesFindsItsTargetAlreadyTouched)
{
    // The arrival comes before confirmPulling, so the pull goes straight to idle and the flag
    // records that the target was touched from the start.
    TargetPull requested = pullAt(PullStage::requested);
    requested.arrive();
    EXPECT_TRUE(requested.targetAlreadyTouched());
    requested.request(6);
    EXPECT_FALSE(requested.targetAlreadyTouched()) << "a new request starts afresh";

    TargetPull running = pullAt(PullStage::pulling);
    running.arrive();
    EXPECT_FALSE(running.targetAlreadyTouched());
}

TEST(TargetPull, aimsAtThePointOfItsTargetOnlyWhilePulling)
{
    // The call for element 4 must be ignored. From the origin, (0.3, 0.4) is 0.5 away, so the unit
    // direction is (0.6, 0.8).
    TargetPull pull = pullAt(PullStage::requested);
    pull.placeTarget(4, 9, 9); // another element
    pull.placeTarget(5, 0.3, 0.4);
    const double device[3] = {0, 0, 0};
    pull.aimFrom(device, 0);
    EXPECT_DOUBLE_EQ(0.6, pull.direction()[0]);
    EXPECT_DOUBLE_EQ(0.8, pull.direction()[1]);
    EXPECT_DOUBLE_EQ(0.0, pull.direction()[2]);

    pull.arrive(); // idle: the point stays where it was
    // While idle, even the pull's own element must not move the point: with (5, 5) taken, the
    // direction would be about (0.707, 0.707) instead of (0.6, 0.8).
    pull.placeTarget(5, 5, 5);
    pull.request(5);
    pull.aimFrom(device, 0);
    EXPECT_DOUBLE_EQ(0.6, pull.direction()[0]);

    // The distance is zero here, and dividing by it would give NaN.
    const double onTarget[3] = {0.3, 0.4, 0};
    pull.aimFrom(onTarget, 0);
    EXPECT_EQ(0.0, pull.direction()[0]) << "a zero vector goes as it is";
    EXPECT_EQ(0.0, pull.direction()[1]);
    EXPECT_FALSE(std::isnan(pull.direction()[2]));
}

TEST(TargetPull, theForceGrowsWhilePullingAndFadesOutAfterTheStop)
{
    TargetPull pull = pullAt(PullStage::requested);
    const double device[3] = {1, 0, 0};
    double now = 1000;
    pull.aimFrom(device, now);
    EXPECT_EQ(0.0, pull.advance(now)) << "the first frame gives no force";
    pull.forceStarted(); // as the frame does, which starts the effect
    pull.confirmPulling();
    double level = 0;
    // The limit of 100 frames ends the test if the level never reaches 1; the check after the loop
    // then fails.
    for (int frame = 0; frame < 100 && level < 1; ++frame) {
        now += 10;
        pull.aimFrom(device, now);
        const double next = pull.advance(now);
        EXPECT_LE(next - level, largestRampStep + 1e-12);
        level = next;
    }
    EXPECT_EQ(1.0, level);

    // The missing target moves the pull from pulling to stopping, and only then does
    // fadeOutIfStopping act. The stage is idle afterwards, while advance still returns a falling
    // level.
    pull.endForMissingTarget();
    pull.fadeOutIfStopping(now);
    EXPECT_FALSE(pull.pulling());
    int frames = 0;
    while (level > 0 && frames < 100) {
        now += 10;
        level = pull.advance(now);
        ++frames;
    }
    EXPECT_EQ(0.0, level);
    // Fewer than five frames from 1 to 0 would need a step of at least 0.25.
    EXPECT_GE(frames, 5) << "the hand feels the force go, it does not drop";
}

} // namespace

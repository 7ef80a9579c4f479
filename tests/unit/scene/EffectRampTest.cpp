#include <gtest/gtest.h>

#include "EffectRamp.h"

// Frames `frameMs` apart from `startMs`, until the ramp settles; the levels, one a frame.
static std::vector<double> framesUntilSettled(EffectRamp& ramp, double startMs, double frameMs)
{
    std::vector<double> levels;
    for (double t = startMs + frameMs; !ramp.settled() && levels.size() < 1000; t += frameMs)
        levels.push_back(ramp.advance(t));
    return levels;
}

TEST(EffectRamp, FollowsTheTimeWhenFramesAreFast)
{
    EffectRamp ramp;
    ramp.restart(0);
    EXPECT_EQ(ramp.advance(0), 0) << "the frame that starts the ramp keeps the level";
    const std::vector<double> levels = framesUntilSettled(ramp, 0, 1);
    ASSERT_EQ(levels.size(), 100u) << "1 ms frames: 100 ms";
    EXPECT_NEAR(levels[49], 0.5, 1e-9);
    EXPECT_EQ(levels.back(), 1.0) << "exactly the full strength at the end";
}

TEST(EffectRamp, SlowFramesTakeSmallStepsAndMoreTime)
{
    // frame interval (ms) -> frames, each step at most largestRampStep of the whole
    const std::pair<double, size_t> cases[] = {{16.7, 6}, {25, 5}, {50, 5}, {400, 5}};
    for (const auto& [frameMs, frames] : cases) {
        EffectRamp ramp;
        ramp.restart(0);
        const std::vector<double> levels = framesUntilSettled(ramp, 0, frameMs);
        EXPECT_EQ(levels.size(), frames) << frameMs << " ms frames";
        double previous = 0;
        for (double level : levels) {
            EXPECT_LE(level - previous, largestRampStep + 1e-12) << frameMs << " ms frames";
            previous = level;
        }
    }
}

TEST(EffectRamp, TurnsBackFromWhereItIs)
{
    EffectRamp ramp;
    ramp.restart(0);
    ramp.advance(12.5);
    EXPECT_EQ(ramp.advance(25), 0.25);
    ramp.rampTo(0, 30);
    EXPECT_EQ(ramp.advance(37.5), 0.125) << "down from 0.25, counting from the last frame";
    const std::vector<double> levels = framesUntilSettled(ramp, 37.5, 12.5);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels.back(), 0.0);
}

TEST(EffectRamp, ASettledRampStartsCountingWhenAsked)
{
    EffectRamp ramp;
    ramp.restart(0);
    framesUntilSettled(ramp, 0, 10);
    // Long after, a fade-out is asked for: it starts from that frame, not from the last advance.
    ramp.rampTo(0, 5000);
    EXPECT_EQ(ramp.advance(5000), 1.0);
    EXPECT_NEAR(ramp.advance(5010), 0.9, 1e-9);
    ramp.rampTo(7, 5010);
    EXPECT_FALSE(ramp.settled());
    EXPECT_NEAR(ramp.advance(5020), 1.0, 1e-9) << "targets beyond 1 are 1";
}

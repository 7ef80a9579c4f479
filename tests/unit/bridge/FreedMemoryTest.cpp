#include <gtest/gtest.h>

#include "FreedMemory.h"

using namespace std::chrono_literals;
using Clock = FreedMemoryReturn::Clock;

// A trim costs milliseconds of a frame: never at the first frame, then at most
// once an interval, and once only after frames paused for several intervals.
TEST(FreedMemoryReturn, TrimsOnceAnIntervalFromTheFirstFrame)
{
    FreedMemoryReturn trim(60s);
    const Clock::time_point start{};
    struct Step {
        Clock::duration at;
        bool due;
    } steps[] = {
        {0s, false},           // the first frame starts the clock
        {59s, false},
        {60s, true},
        {60s + 10ms, false},
        {119s, false},
        {120s, true},
        {600s, true},          // after a pause of several intervals: one trim
        {601s, false},
        {659s, false},
        {660s, true},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.due, trim.due(start + step.at)) << "at " << std::chrono::duration<double>(step.at).count() << " s";
}

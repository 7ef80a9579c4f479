#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ClickTimer.h"

namespace {

// One step of a click sequence: a press, or a poll that must give `expected`.
struct Step {
    enum Kind { press, poll } kind;
    uint32_t at; // milliseconds
    int expected = 0;
};

struct Sequence {
    std::string name;
    bool pickUpPending;
    std::vector<Step> steps;
};

Step press(uint32_t at)
{
    return {Step::press, at};
}

Step poll(uint32_t at, int expected)
{
    return {Step::poll, at, expected};
}

class ClickSequence : public testing::TestWithParam<Sequence> {};

TEST_P(ClickSequence, resolvesAsExpected)
{
    const Sequence& sequence = GetParam();
    uint32_t clickTime = 0;
    bool doubleClick = false;
    for (const Step& step : sequence.steps) {
        if (step.kind == Step::press) {
            recordButton1Press(clickTime, doubleClick, step.at);
        } else {
            EXPECT_EQ(step.expected, resolveClick(clickTime, doubleClick, sequence.pickUpPending, step.at))
                << "poll at " << step.at << " ms";
        }
    }
}

// Times start well after 0: 0 means "no pending press".
INSTANTIATE_TEST_SUITE_P(
    Button1, ClickSequence,
    testing::Values(
        Sequence{"nothing_pressed", false, {poll(1000, 0), poll(5000, 0)}},
        Sequence{"two_presses_150ms_apart_double", false,
                 {press(1000), poll(1010, 0), press(1150), poll(1160, 2), poll(1400, 0)}},
        Sequence{"second_press_at_199ms_still_double", false, {press(1000), press(1199), poll(1199, 2)}},
        Sequence{"second_press_at_200ms_is_lost", false, {press(1000), press(1200), poll(1200, 1), poll(1300, 0)}},
        Sequence{"single_press_resolves_at_window_end", false,
                 {press(1000), poll(1001, 0), poll(1199, 0), poll(1200, 1), poll(1201, 0)}},
        Sequence{"late_first_poll_still_single", false, {press(1000), poll(3000, 1)}},
        // The second press is handled after the window but before the first was
        // polled: it changes nothing and is not remembered for a later click.
        Sequence{"press_after_window_before_poll_is_lost", false,
                 {press(1000), press(1250), poll(1260, 1), poll(1500, 0)}},
        Sequence{"pick_up_pending_resolves_at_once", true, {press(1000), poll(1000, 1), poll(1100, 0)}},
        Sequence{"pick_up_pending_still_sees_double", true, {press(1000), press(1050), poll(1050, 2)}},
        Sequence{"clicks_after_one_another", false,
                 {press(1000), poll(1200, 1), press(1300), press(1400), poll(1400, 2), press(2000), poll(2250, 1)}}),
    [](const testing::TestParamInfo<Sequence>& info) { return info.param.name; });

TEST(ElapsedMilliseconds, countsRealTimeWhileTheThreadSleeps)
{
    // clock() on Linux would stand still here: the thread uses no processor time.
    const uint32_t before = elapsedMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const uint32_t after = elapsedMilliseconds();
    EXPECT_GE(after - before, 250u);
    EXPECT_LT(after - before, 2000u);
}

TEST(ElapsedMilliseconds, aRealSinglePressResolvesAfterTheWindowOfRealTime)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2)); // past the clock's 0
    uint32_t clickTime = 0;
    bool doubleClick = false;
    recordButton1Press(clickTime, doubleClick, elapsedMilliseconds());
    ASSERT_NE(0u, clickTime);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A busy machine may keep this thread off the processor past the window: then the
    // "not yet" half has nothing to check.
    const uint32_t soon = elapsedMilliseconds();
    if (soon < clickTime + doubleClickWindowMs) {
        EXPECT_EQ(0, resolveClick(clickTime, doubleClick, false, soon));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(1, resolveClick(clickTime, doubleClick, false, elapsedMilliseconds()));
}

} // namespace

/*
 * Runs tables of steps against an AttractionSpring and checks after each step whether it pulls,
 * whether it is idle, and its target. The steps of a table share one object, so the state a row
 * expects depends on the rows before it. Besides pulling and idle there is a state in between:
 * ended but not yet cleared, with both flags false and the target still readable until takeEnd
 * reports the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AttractionSpring.h"

namespace {

// After each step: whether a spring pulls, whether there is no attraction at all, and
// the target.
struct Step {
    std::string what;
    std::function<void(AttractionSpring&)> apply;
    bool pulling;
    bool idle;
    // 0 while idle; an ended attraction keeps its target's id until takeEnd clears it.
    int target;
};

void expectSteps(const std::vector<Step>& steps)
{
    AttractionSpring attraction;
    for (const Step& step : steps) {
        step.apply(attraction);
        EXPECT_EQ(step.pulling, attraction.pulling()) << step.what;
        EXPECT_EQ(step.idle, attraction.idle()) << step.what;
        EXPECT_EQ(step.target, attraction.target()) << step.what;
    }
}

const auto touched = [](int id) { return [id](AttractionSpring& a) { a.noteTouched(id); }; };
const auto start = [](int id) { return [id](AttractionSpring& a) { a.start(id); }; };
const auto gone = [](AttractionSpring& a) { a.noteTargetGone(); };
// The return value is checked inside the step, as expectSteps sees just the state left behind.
const auto takeEnd = [](bool expected) {
    return [expected](AttractionSpring& a) { EXPECT_EQ(expected, a.takeEnd()); };
};

} // namespace

TEST(AttractionSpring, EndsWhenTheTargetIsTouchedOrGone)
{
    expectSteps({
        {"at first", takeEnd(false), false, true, 0},
        {"another element touched", touched(7), false, true, 0},
        {"started", start(3), true, false, 3},
        {"another element touched", touched(7), true, false, 3},
        {"nothing ended yet", takeEnd(false), true, false, 3},
        {"the target touched", touched(3), false, false, 3},
        {"touched again", touched(3), false, false, 3},
        {"cleared", takeEnd(true), false, true, 0},
        {"cleared once", takeEnd(false), false, true, 0},
    });
    // A lost target ends the pull as a touch does, with 5 kept until takeEnd. When idle, the loss
    // leaves no end to report.
    expectSteps({
        {"started", start(5), true, false, 5},
        {"the target not found", gone, false, false, 5},
        {"cleared", takeEnd(true), false, true, 0},
        {"gone with no attraction", gone, false, true, 0},
        {"nothing to clear", takeEnd(false), false, true, 0},
    });
    expectSteps({
        {"started", start(5), true, false, 5},
        {"another target", start(6), true, false, 6},
        {"the first target touched", touched(5), true, false, 6},
        {"the target touched", touched(6), false, false, 6},
        // A new request in the frame that clears the old one pulls afresh.
        {"cleared", takeEnd(true), false, true, 0},
        {"started again", start(6), true, false, 6},
    });
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChosenEdgeMode.h"
#include "GripButtons.h"

namespace {

using Press = GripButtons::Press;

struct Sequence {
    std::string name;
    std::vector<int> readings; // the device's button bits, frame by frame
    std::vector<Press> presses;
};

const char* nameOf(Press press)
{
    switch (press) {
    case Press::none:
        return "none";
    case Press::pick:
        return "pick";
    case Press::edgeMode:
        return "edgeMode";
    case Press::information:
        return "information";
    }
    return "?";
}

} // namespace

TEST(GripButtons, TakesOnePressAtATime)
{
    const Sequence sequences[] = {
        {"nothing pressed", {0, 0}, {Press::none, Press::none}},
        {"a held pick is one press", {1, 1, 1, 0, 1}, {Press::pick, Press::none, Press::none, Press::none, Press::pick}},
        {"edge mode goes before pick", {5, 5, 0}, {Press::edgeMode, Press::none, Press::none}},
        // The reading that ends a press starts none, even with another button down.
        {"a release starts nothing", {1, 4, 4}, {Press::pick, Press::none, Press::edgeMode}},
        {"the edge-mode bit alone ends its press", {5, 1, 1}, {Press::edgeMode, Press::none, Press::pick}},
        {"either information bit", {2, 0, 8, 0}, {Press::information, Press::none, Press::information, Press::none}},
        // Both information bits down, one let go while the other is held: still one press.
        {"information bits together", {10, 2, 2, 0, 8},
         {Press::information, Press::none, Press::none, Press::none, Press::information}},
        {"information held through a pick press", {8, 9, 1, 0, 1},
         {Press::information, Press::none, Press::none, Press::none, Press::pick}},
    };
    for (const Sequence& s : sequences) {
        GripButtons buttons;
        ASSERT_EQ(s.readings.size(), s.presses.size()) << s.name;
        for (std::size_t i = 0; i < s.readings.size(); ++i)
            EXPECT_STREQ(nameOf(s.presses[i]), nameOf(buttons.take(s.readings[i])))
                << s.name << ", reading " << i << " (" << s.readings[i] << ")";
    }
}

TEST(ChosenEdgeMode, StartsSoftAndAsksForOneRebuildPerToggle)
{
    ChosenEdgeMode chosen;
    EXPECT_EQ(EdgeMode::soft, chosen.mode());
    EXPECT_FALSE(chosen.takeChange());
    // 'g' reports 1 for firm, the first toggle's mode.
    EXPECT_EQ(1, commandValue(chosen.toggle()));
    EXPECT_EQ(EdgeMode::firm, chosen.mode());
    EXPECT_TRUE(chosen.takeChange());
    EXPECT_FALSE(chosen.takeChange());
    // Two toggles before a rebuild: one rebuild, for the mode they end in.
    EXPECT_EQ(0, commandValue(chosen.toggle()));
    EXPECT_EQ(1, commandValue(chosen.toggle()));
    EXPECT_TRUE(chosen.takeChange());
    EXPECT_FALSE(chosen.takeChange());
    EXPECT_EQ(EdgeMode::firm, chosen.mode());
}

// Paths of the click handling and the attraction request that touch neither HL nor the
// bridge. A frame starts the spring in the same display callback that serves the pick-up
// request, before any click is handled, so a drop click can only meet a spring that has
// not started (or is stopping) here, not through the device.

#include <gtest/gtest.h>

#include <HL/hl.h>

#include <string>
#include <vector>

#include "HapticScene.h"

namespace {

std::vector<std::string> sent;

void recordCommand(char cmd, int id, double, double, double, double)
{
    sent.push_back(std::string(1, cmd) + std::to_string(id));
}

class ClickState : public ::testing::Test {
protected:
    void SetUp() override
    {
        sent.clear();
        const HLuint none = static_cast<HLuint>(HL_OBJECT_ANY);
        scene.attractTarget = none;
        scene.lastTouchedNode = none;
        scene.lastTouchedEdge = none;
        scene.selectedElement = 7;
        scene.droppedElement = none;
        scene.announcedElement = none;
    }

    HapticScene scene{nullptr, nullptr, nullptr, recordCommand};
};

TEST_F(ClickState, ADropClickBeforeTheSpringRunsIsConsumedAndThePickUpStaysPending)
{
    for (PickUpState state : {PickUpState::requested, PickUpState::stopping}) {
        scene.pickUpState = state;
        scene.pickUpPending = true;
        scene.handleClick(false);
        EXPECT_EQ(state, scene.pickUpState);
        EXPECT_TRUE(scene.pickUpPending) << "pick-up state " << static_cast<int>(state);
        EXPECT_EQ(static_cast<HLuint>(HL_OBJECT_ANY), scene.droppedElement);
        EXPECT_FALSE(scene.skipEdgesOnce);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(ClickState, ADoubleClickBeforeAnyNodeWasTouchedReportsNothingAndCancelsOnlyAHold)
{
    scene.lastTouchedEdge = 12; // an edge, but no node yet
    scene.pickUpState = PickUpState::requested;
    scene.pickUpPending = true;
    scene.handleClick(true);
    EXPECT_EQ(PickUpState::requested, scene.pickUpState) << "a spring that has not started is left to start";
    EXPECT_TRUE(scene.pickUpPending);

    scene.pickUpState = PickUpState::holding;
    scene.handleClick(true);
    EXPECT_EQ(PickUpState::stopping, scene.pickUpState) << "holding: the next frame stops the spring";
    EXPECT_FALSE(scene.pickUpPending);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ClickState, AnAttractionRequestStartsFromIdleAndOnlyRetargetsOtherwise)
{
    const struct {
        AttractState from;
        AttractState to;
    } rows[] = {{AttractState::idle, AttractState::requested},
                {AttractState::requested, AttractState::requested},
                {AttractState::pulling, AttractState::pulling}};
    for (const auto& row : rows) {
        scene.attractState = row.from;
        scene.attractTarget = 5;
        scene.targetAlreadyTouched_ = true;
        scene.setAttractTo(9);
        EXPECT_EQ(row.to, scene.attractState) << "from " << static_cast<int>(row.from);
        EXPECT_EQ(9u, scene.attractTarget);
        EXPECT_FALSE(scene.targetAlreadyTouched());
    }
}

} // namespace

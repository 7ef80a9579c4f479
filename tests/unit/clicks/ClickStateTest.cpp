// Paths of the click handling and the attraction request that touch neither HL nor the
// bridge. A frame starts the spring in the same display callback that serves the pick-up
// request, before any click is handled, so a drop click can only meet a spring that has
// not started here, not through the device.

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

// The scene of a run after initDevice, before any touch; element 7 is the selection.
class ClickState : public ::testing::Test {
protected:
    void SetUp() override
    {
        sent.clear();
        scene.carry().select(7);
    }

    // Java asks to carry the selection.
    void requestCarry()
    {
        const double proxy[3] = {0.1, 0.2, 0};
        scene.carry().request(proxy);
    }

    HapticScene scene{nullptr, nullptr, nullptr, recordCommand};
};

// A click while the carry is requested and its spring has not started yet. (A carry
// that is stopping is no longer pending: the next click selects; CarrySpringTest has
// the drop in every stage.)
TEST_F(ClickState, ADropClickBeforeTheSpringRunsIsConsumedAndThePickUpStaysPending)
{
    requestCarry();
    const CarryStage state = scene.carry().stage();
    ASSERT_EQ(CarryStage::requested, state);
    scene.handleClick(false);
    EXPECT_EQ(state, scene.carry().stage());
    EXPECT_TRUE(scene.carry().pending()) << "pick-up state " << static_cast<int>(state);
    EXPECT_EQ(static_cast<HLuint>(HL_OBJECT_ANY), scene.touches().droppedElement());
    EXPECT_FALSE(scene.carry().skipsEdgesNextFrame());
    EXPECT_TRUE(sent.empty());
}

TEST_F(ClickState, ADoubleClickBeforeAnyNodeWasTouchedReportsNothingAndCancelsOnlyAHold)
{
    scene.touches().touchEdge(12, 0xFFFF); // an edge, but no node yet
    requestCarry();
    scene.handleClick(true);
    EXPECT_EQ(CarryStage::requested, scene.carry().stage()) << "a spring that has not started is left to start";
    EXPECT_TRUE(scene.carry().pending());

    scene.carry().startHolding(1000); // the frame starts the spring
    scene.handleClick(true);
    EXPECT_EQ(CarryStage::stopping, scene.carry().stage()) << "holding: the next frame stops the spring";
    EXPECT_FALSE(scene.carry().pending());
    EXPECT_TRUE(sent.empty());
}

TEST_F(ClickState, AnAttractionRequestStartsFromIdleAndOnlyRetargetsOtherwise)
{
    // Each row reaches its stage from a fresh scene aiming at element 5; the idle one
    // has just found the proxy on its target, which counts as already touched.
    const struct {
        void (*prepare)(TargetPull&);
        PullStage from;
        PullStage to;
    } rows[] = {{[](TargetPull& pull) { pull.request(5); pull.arrive(); }, PullStage::idle, PullStage::requested},
                {[](TargetPull& pull) { pull.request(5); }, PullStage::requested, PullStage::requested},
                {[](TargetPull& pull) { pull.request(5); pull.confirmPulling(); }, PullStage::pulling,
                 PullStage::pulling}};
    for (const auto& row : rows) {
        HapticScene scene{nullptr, nullptr, nullptr, recordCommand}; // shadows the fixture's: one per row
        row.prepare(scene.pull());
        ASSERT_EQ(row.from, scene.pull().stage());
        ASSERT_EQ(5u, scene.pull().target());
        scene.setAttractTo(9);
        EXPECT_EQ(row.to, scene.pull().stage()) << "from " << static_cast<int>(row.from);
        EXPECT_EQ(9u, scene.pull().target());
        EXPECT_FALSE(scene.targetAlreadyTouched());
    }
}

} // namespace

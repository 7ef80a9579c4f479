/*
 * Checks when EffectsHandOver passes a finished set of effects to the device, and that it calls
 * swapEffects before transferObjects. A set is built between beginSet and finishSet, then offered
 * by handOver, which either delivers it or keeps it for a later call. The current time is an
 * argument, so the tests step through a switch without sleeping. RecordingDevice takes the place
 * of the haptics device and notes each call.
 */
#include <gtest/gtest.h>

#include <HAPI/HapticSpring.h>

#include <chrono>
#include <string>
#include <vector>

#include "EffectsHandOver.h"
#include "FalconSettings.h"

namespace {

using Clock = EffectsHandOver::Clock;
using Effects = HAPI::HAPIHapticsDevice::HapticEffectVector;

// Records what the device was told, in order; keeps the effects it was given.
struct RecordingDevice {
    std::vector<std::string> calls;
    std::vector<std::size_t> setSizes;
    Effects rendered;

    void swapEffects(Effects& effects, double switchTime)
    {
        calls.push_back("swapEffects " + std::to_string(switchTime));
        // The size is noted before the swap, since afterwards the caller's vector holds the
        // effects rendered until now.
        setSizes.push_back(effects.size());
        effects.swap(rendered);
    }
    void transferObjects() { calls.push_back("transferObjects"); }
};

// Builds a complete set but does not offer it; the device sees nothing until handOver is called. A
// count of 0 still makes a finished set, which is handed over like the others.
void makeSet(EffectsHandOver& handOver, int effectCount)
{
    handOver.beginSet();
    for (int i = 0; i < effectCount; ++i)
        handOver.add(new HAPI::HapticSpring(HAPI::Vec3(0, 0, 0), FalconSettings::springStiffness));
    handOver.finishSet();
}

Clock::time_point at(Clock::time_point start, double seconds)
{
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

TEST(EffectsHandOver, SwapsThenTransfersOverTheSwitchTime)
{
    RecordingDevice device;
    EffectsHandOver handOver;
    const Clock::time_point start = Clock::now();
    handOver.handOver(device, start);
    EXPECT_TRUE(device.calls.empty()) << "no set made";
    makeSet(handOver, 2);
    handOver.handOver(device, start);
    const std::vector<std::string> expected{"swapEffects " + std::to_string(FalconSettings::effectSwitchTime),
                                            "transferObjects"};
    EXPECT_EQ(expected, device.calls);
    EXPECT_EQ(2u, device.rendered.size());
    handOver.handOver(device, at(start, 1));
    EXPECT_EQ(2u, device.calls.size()) << "a set is handed over once";
}

TEST(EffectsHandOver, ASetWaitsForTheRunningSwitchToEnd)
{
    // A switch occupies the device for its own duration plus the transfer allowance. The cases
    // below treat the end as inclusive: 1 ms before it the next set waits, exactly at it the set
    // goes through.
    const double switchEnds = FalconSettings::effectSwitchTime + FalconSettings::transferAllowance;
    struct Case {
        std::string name;
        int first, second; // effects in the first set and in the next
        double nextAt;     // seconds after the first hand-over
        bool handedOver;   // the next set at nextAt
    };
    const Case cases[] = {
        {"during the switch", 2, 2, switchEnds / 2, false},
        {"just before its end", 2, 0, switchEnds - 0.001, false},
        {"at its end", 2, 2, switchEnds, true},
        // From no effects to none, HAPI switches nothing: nothing to wait for.
        {"after an empty set on an empty device", 0, 2, 0, true},
        {"an empty set after effects", 2, 0, switchEnds, true},
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        EffectsHandOver handOver;
        const Clock::time_point start = Clock::now();
        makeSet(handOver, c.first);
        handOver.handOver(device, start);
        makeSet(handOver, c.second);
        handOver.handOver(device, at(start, c.nextAt));
        // The first set is delivered in every case, so one recorded size means that the second is
        // still waiting.
        EXPECT_EQ(c.handedOver ? 2u : 1u, device.setSizes.size()) << c.name;
    }
}

// A rebuild while a set waits outdates it: the device gets the latest set alone, once
// the switch before has ended.
TEST(EffectsHandOver, AWaitingSetIsReplacedByTheNextRebuild)
{
    // The sets have 1, 3 and 2 effects, so their sizes tell them apart. The 3 are held back at
    // 0.01 s, then replaced by the 2, which wait at 0.02 s; the last call makes no new set and
    // delivers the 2. This needs a switch that lasts longer than 0.02 s.
    const double switchEnds = FalconSettings::effectSwitchTime + FalconSettings::transferAllowance;
    RecordingDevice device;
    EffectsHandOver handOver;
    const Clock::time_point start = Clock::now();
    makeSet(handOver, 1);
    handOver.handOver(device, start);
    makeSet(handOver, 3);
    handOver.handOver(device, at(start, 0.01));
    makeSet(handOver, 2);
    handOver.handOver(device, at(start, 0.02));
    handOver.handOver(device, at(start, switchEnds));
    EXPECT_EQ((std::vector<std::size_t>{1, 2}), device.setSizes);
}

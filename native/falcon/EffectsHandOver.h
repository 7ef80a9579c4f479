#pragma once
#include <HAPI/HAPIForceEffect.h>
#include <HAPI/HAPIHapticsDevice.h>

#include <chrono>

#include "FalconSettings.h"

// The effects of the latest rebuild on their way to the device. The device blends from
// the effects it renders to the new ones over the switch time, from the loop that takes
// them: a spring switched on or let go, a constraint made firm or soft, an element
// removed or moved, and the first scene of a run (blended in from none) all reach their
// forces smoothly, and an unchanged scene blends into its own force without a step. A
// switch that starts while one runs cuts it short, dropping the rest of the older forces
// at once, so a new set waits until the running switch is over.
class EffectsHandOver {
public:
    using Clock = std::chrono::steady_clock;

    // A rebuild begins a set: one still waiting for the device is outdated by it.
    void beginSet() { next.clear(); }
    void add(HAPI::HAPIForceEffect* effect) { next.push_back(effect); }
    // The set is complete and waits for the device.
    void finishSet() { waiting = true; }

    // Gives the device the waiting set once the switch to the set before has ended;
    // every frame calls it. From then on the device is the only owner of the effects.
    template <class Device>
    void handOver(Device& device, Clock::time_point now)
    {
        if (!waiting || now < switchEnds)
            return;
        // No effects before and none now (an empty diagram): HAPI hands nothing over,
        // and no switch runs that a next set would have to wait for.
        const bool switching = !next.empty() || deviceHasEffects;
        deviceHasEffects = !next.empty();
        device.swapEffects(next, FalconSettings::effectSwitchTime);
        next.clear();
        device.transferObjects();
        waiting = false;
        if (switching)
            switchEnds = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                   FalconSettings::effectSwitchTime + FalconSettings::transferAllowance));
    }

private:
    HAPI::HAPIHapticsDevice::HapticEffectVector next;
    bool waiting = false;
    // Whether the set handed over last had any effects at all.
    bool deviceHasEffects = false;
    // When the device has ended the switch to the set handed over last.
    Clock::time_point switchEnds;
};

#pragma once
#include <HAPI/HAPIHapticsDevice.h>

#include <FalconSim/FalconSim.h>

namespace HAPI {

// The device base class reports to the simulated Falcon through these calls.
// Only a device that drives the simulated Falcon (itself, or as the inner device
// of an AnyHapticsDevice) is followed; the calls do nothing for any other.
struct SimulatorAccess {
    static void deviceStarted(HAPIHapticsDevice* device);
    static void deviceStopping(HAPIHapticsDevice* device);
    // From the haptics thread, at the end of each loop that started at loopStart
    // (steady-clock seconds) and spent `evaluation` seconds on the force effects.
    static void loopDone(HAPIHapticsDevice* device, double loopStart, double evaluation);
    static void noteButtonPoll(HAPIHapticsDevice* device);
    static void noteTransfer();
    static void noteAddEffect();
    // Runs in the haptics thread; fills up to max entries and returns the count.
    static int describeActiveEffects(HAPIHapticsDevice* device, FalconSimEffect* out, int max);
};

} // namespace HAPI

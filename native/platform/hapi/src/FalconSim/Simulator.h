#pragma once
#include <HAPI/HAPIHapticsDevice.h>

#include <FalconSim/FalconSim.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace HAPI {

// The one simulated Falcon of the process, shared by the devices of libHAPI
// and the control interface (so it lives in libHAPI, not in its users).
struct Simulator {
    static constexpr double workspaceHalfSize = 0.05; // metres

    // Hand position and buttons, the latest output force, the counters.
    std::mutex state_lock;
    std::condition_variable state_changed;
    Vec3 position;
    int buttons = 0;
    Vec3 output_force;
    long long ticks = 0;
    long long frames = 0;

    // Loop timing of the running device, under state_lock.
    double nominal_period = 1.0 / 1024;
    double last_loop_start = -1;
    FalconSimLoopStats stats{};
    double period_sum = 0;
    double evaluation_sum = 0;
    long long evaluations = 0;

    // The device that drives the simulated Falcon now. attach_lock is held
    // while the control interface reaches into that device, and while the device
    // detaches, so a device never goes away under a reader. The haptics thread
    // only reads `running` and never takes attach_lock.
    std::mutex attach_lock;
    HAPIHapticsDevice* device = nullptr;
    std::atomic<HAPIHapticsDevice*> running{nullptr};

    std::atomic<long long> transfers{0};
    std::atomic<long long> effects_added{0};

    void resetLoopStats(); // with state_lock held
};

// Never destroyed: a haptics thread may still run while the process exits.
Simulator& simulator();

} // namespace HAPI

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
    // The most the motors give, in newtons: the Falcon is rated at about 2 lbf.
    static constexpr double maxForce = 8.9;

    // Hand position and buttons, the latest output force, the counters.
    std::mutex state_lock;
    std::condition_variable state_changed;
    Vec3 position;
    int buttons = 0;
    Vec3 output_force;
    // What the device was handed, before its own clamp.
    long long non_finite_forces = 0;
    double largest_force = 0;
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

#pragma once
#include <HAPI/HAPIHapticsDevice.h>

#include <FalconSim/FalconSim.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

namespace FalconSim {

using HAPI::HAPIHapticsDevice;
using HAPI::Vec3;

// The one simulated Falcon of the process, shared by the device and the control
// interface (FalconSim.h).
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
    // The force trace (FalconSim.h): a ring of the latest samples, under state_lock.
    std::vector<FalconSimForceSample> trace = std::vector<FalconSimForceSample>(FALCON_SIM_TRACE_CAPACITY);
    std::size_t trace_next = 0;
    std::size_t trace_size = 0;
    long long ticks = 0;
    long long frames = 0;
    long long transfers_taken = 0;
    double last_transfer_posted = -1; // steady-clock seconds

    // Loop timing of the running device, under state_lock.
    double nominal_period = 1.0 / 1024;
    double last_loop_start = -1;
    FalconSimLoopStats stats{};
    double period_sum = 0;
    double evaluation_sum = 0;
    double processor_time_sum = 0;
    long long evaluations = 0;

    // The device whose haptics loop drives the simulated Falcon now: the application's
    // (an AnyHapticsDevice, usually), not the simulated Falcon inside it. attach_lock is
    // held while the control interface reaches into that device, and while it detaches,
    // so a device never goes away under a reader. The haptics thread only reads
    // `running` and never takes attach_lock.
    std::mutex attach_lock;
    HAPIHapticsDevice* device = nullptr;
    std::atomic<HAPIHapticsDevice*> running{nullptr};

    std::atomic<long long> transfers{0};
    std::atomic<long long> effects_added{0};
    // The effects active after the latest transfer (haptics thread only): an effect not
    // among them when a transfer has been taken is a new one.
    std::set<const void*> known_effects;

    void resetLoopStats(); // with state_lock held
    // With state_lock held.
    void recordForce(const Vec3& force, const Vec3& hand);
};

// Never destroyed: a haptics thread may still run while the process exits.
Simulator& simulator();

// What the simulated Falcon's own haptics thread (SimThread) and the device report.
// The application's device started its loop on the simulated Falcon's thread.
void deviceStarted(HAPIHapticsDevice* device, int frequency);
// Before the simulated Falcon's thread stops; nothing of the device is read after it.
void deviceStopping(HAPIHapticsDevice* device);
// From the haptics thread, after each loop that started at loopStart (steady-clock
// seconds) and took `duration` seconds, `processorTime` of them on a processor.
void loopDone(HAPIHapticsDevice* device, double loopStart, double duration, double processorTime);
// transferObjects handed the haptics thread the pending objects; it has taken them.
void transferPosted();
void transferTaken(HAPIHapticsDevice* device);
// A frame of the application: see FalconSim.h.
void frameDone();
// True on the simulated Falcon's haptics thread.
bool inHapticsLoop();

#ifdef VELTRA_FALCON_SCREEN_FRAMES
// Counts the pictures the process puts on the screen from now on: on the X display
// (once per process), or on Windows the buffer swaps of the modules loaded by now.
void watchScreenFrames();
#endif

} // namespace FalconSim

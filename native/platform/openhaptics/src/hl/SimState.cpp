#include "SimState.h"

#if defined(__GLIBC__)
#include <execinfo.h>
#include <unistd.h>
#endif
#if defined(_WIN32)
#include <windows.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "../core/DeviceModel.h"
#include "../hd/SimDevice.h"
#include "ProxyTracking.h"

namespace omnisim {

namespace {

// VELTRA_SIM_OMNI_HL chooses the readings the process starts with.
void readingsFromEnvironment(SimState& s) {
    const char* text = std::getenv("VELTRA_SIM_OMNI_HL");
    if (!text || !*text) return;
    if (!parseReadings(text, s.readings))
        std::fprintf(stderr, "simulated HL: VELTRA_SIM_OMNI_HL=%s has an unknown part; the rest before it applies\n",
                     text);
}

}  // namespace

SimState& sim() {
    static SimState* state = [] {
        SimState* s = new SimState();
        readingsFromEnvironment(*s);
        return s;
    }();
    return *state;
}

HlReadings readings() {
    SimState& s = sim();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.readings;
}

Vec3 deviceWorkspace() {
    double p[3];
    hdSimGetPosition(p);
    return Vec3::from(p);
}

Vec3 toWorldLocked(const SimState& s, const Vec3& workspace) {
    return s.view.workspaceToWorld.transformPoint(workspace);
}

Vec3 proxyWorkspaceLocked(const SimState& s) {
    return s.proxyValid ? s.proxy : deviceWorkspace();
}

HapticSnapshot hapticSnapshotLocked(const SimState& s, const FrameView& view) {
    HapticSnapshot h;
    h.deviceWorkspace = deviceWorkspace();
    h.proxyWorkspace = s.proxyValid ? s.proxy : h.deviceWorkspace;
    h.deviceWorld = view.workspaceToWorld.transformPoint(h.deviceWorkspace);
    h.proxyWorld = view.workspaceToWorld.transformPoint(h.proxyWorkspace);
    h.touchNormal = s.touchNormal;
    h.force = s.totalForce;
    h.penetration = s.penetration;
    h.touched = s.touched;
    h.buttons = hdSimGetButtons();
    return h;
}

void queueEventLocked(SimState& s, HLenum event, unsigned object) {
    // An application that never checks its events must not grow the queues without bound.
    constexpr size_t maxQueued = 10000;
    QueuedEvent e{event, object, hapticSnapshotLocked(s, s.view)};
    if (s.clientEvents.size() < maxQueued) s.clientEvents.push_back(e);
    if (s.collisionEvents.size() < maxQueued) s.collisionEvents.push_back(std::move(e));
}

void raise(HLenum code) {
    raiseDevice(code, HDErrorInfo{HD_SUCCESS, 0, hdSimDeviceHandle()});
}

namespace {
// VELTRA_SIM_OMNI_TRACE_ERRORS=1 prints where each HL error is raised, to find the call
// that raised it.
bool traceErrors() {
    static const bool on = [] {
        const char* v = std::getenv("VELTRA_SIM_OMNI_TRACE_ERRORS");
        return v && *v && *v != '0';
    }();
    return on;
}
}  // namespace

void raiseDevice(HLenum code, const HDErrorInfo& info) {
    if (traceErrors()) {
        std::fprintf(stderr, "simulated HL raises %s at:\n", code);
#if defined(__GLIBC__)
        void* frames[16];
        int n = backtrace(frames, 16);
        backtrace_symbols_fd(frames, n, STDERR_FILENO);
#else
        std::fputs("  (no backtrace on this platform)\n", stderr);
#endif
    }
    sim().errors.push(code, info);
}

namespace {

// Positions of the last few servo steps, for the velocity estimate.
struct PositionSample {
    Clock::time_point t;
    Vec3 p;
};
std::deque<PositionSample>& positionHistory() {
    static auto* h = new std::deque<PositionSample>();
    return *h;
}

// Velocity over the last 10 ms: long enough to smooth the 1 ms steps, short enough that a
// device that stops reads as still almost at once.
Vec3 estimateVelocity(Clock::time_point now, const Vec3& p) {
    constexpr auto window = std::chrono::milliseconds(10);
    auto& h = positionHistory();
    h.push_back({now, p});
    while (h.size() > 2 && now - h[1].t >= window) h.pop_front();
    double dt = std::chrono::duration<double>(now - h.front().t).count();
    if (dt <= 0) return Vec3();
    return (p - h.front().p) / dt;
}

// Windows' sleeps are as coarse as its timer, 15.6 ms unless a finer one is asked for:
// 1 ms, for as long as the servo loop runs.
struct FineTimer {
#if defined(_WIN32)
    FineTimer() { timeBeginPeriod(1); }
    ~FineTimer() { timeEndPeriod(1); }
#endif
};

void servoLoop() {
    [[maybe_unused]] const FineTimer fineTimer;
    SimState& s = sim();
    auto next = Clock::now();
    std::unique_lock<std::mutex> lock(s.mutex);
    while (!s.servoStop) {
        next += std::chrono::microseconds(1000);
        lock.unlock();
        std::this_thread::sleep_until(next);
        lock.lock();
        if (s.servoStop) break;
        auto now = Clock::now();
        // After a stall (a debugger, an overloaded machine) go on from now instead of
        // running the missed steps in a burst.
        if (now - next > std::chrono::milliseconds(50)) next = now;
        servoStepLocked(s, now);
    }
}

// Joins the servo thread when the library is unloaded or the process exits, so that it is
// never left running over a library that is going away.
struct ServoStopper {
    ~ServoStopper() {
        SimState& s = sim();
        std::thread t;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.servoStop = true;
            t = std::move(s.servo);
        }
        if (t.joinable()) t.join();
    }
} servoStopper;

}  // namespace

void servoStepLocked(SimState& s, Clock::time_point now) {
    if (s.glide.active) {
        double elapsed = std::chrono::duration<double, std::milli>(now - s.glide.start).count();
        double f = s.glide.durationMs > 0 ? elapsed / s.glide.durationMs : 1;
        if (f >= 1) {
            f = 1;
            s.glide.active = false;
        }
        double p[3];
        (s.glide.from + (s.glide.to - s.glide.from) * f).to(p);
        hdSimSetPosition(p);
    }
    trackProxyLocked(s);
    Vec3 device = deviceWorkspace();
    s.velocity = estimateVelocity(now, device);

    for (auto it = s.effects.begin(); it != s.effects.end();) {
        if (it->second.timed && now >= it->second.ends)
            it = s.effects.erase(it);
        else
            ++it;
    }
    Vec3 effects;
    for (const auto& e : s.effects) effects += effectForce(e.second.type, e.second.properties, device, s.velocity);
    s.effectsForce = effects;
    s.couplingForce = s.coupled && s.proxyValid
                          ? couplingForce(s.proxy, device, s.velocity, s.couplingStiffness, s.couplingDamping)
                          : Vec3();
    // The motors cannot give more than the nominal maximum: like HL's default
    // force clamping, the sum keeps its direction and is cut to that size. A sum
    // that is not a number moves nothing; it is counted for the tests.
    const Vec3 sum = s.effectsForce + s.couplingForce;
    if (std::isfinite(sum.x) && std::isfinite(sum.y) && std::isfinite(sum.z)) {
        s.totalForce = capped(sum, DeviceModel::maxForce);
        s.largestForce = std::max(s.largestForce, length(s.totalForce));
    } else {
        s.totalForce = Vec3();
        ++s.nonFiniteForces;
    }

    double v[3], f[3];
    s.velocity.to(v);
    s.totalForce.to(f);
    hdSimSetVelocity(v);
    hdSimSetForce(f);
    ++s.servoTicks;
    static const Clock::time_point epoch = now;
    s.forceTrace.record({s.servoTicks, std::chrono::duration<double, std::milli>(now - epoch).count(), s.totalForce});
}

void contextCreated() {
    SimState& s = sim();
    std::unique_lock<std::mutex> lock(s.mutex);
    // A thread that deleted the last context may still be waiting for the old servo thread
    // to end: starting the next one only after that keeps the stop it was told from being
    // taken back, so there is never more than one servo thread.
    s.servoJoined.wait(lock, [&s] { return !s.servoJoining; });
    ++s.contexts;
    if (!s.servo.joinable()) {
        s.servoStop = false;
        s.servo = std::thread(servoLoop);
    }
}

void contextDeleted() {
    SimState& s = sim();
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.contexts > 0) --s.contexts;
        if (s.contexts == 0) {
            // The shapes belong to the context's frames: none to track until a new one's.
            s.tracking.active = false;
            s.servoStop = true;
            if (s.servo.joinable()) {
                t = std::move(s.servo);
                s.servoJoining = true;
            }
        }
    }
    if (!t.joinable()) return;
    t.join();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.servoJoining = false;
    s.servoJoined.notify_all();
}

}  // namespace omnisim

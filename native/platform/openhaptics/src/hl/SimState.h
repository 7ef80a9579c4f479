// The servo side of the simulated Omni: what the last haptic frame left for the device
// (shapes, proxy, touches, running effects), the events waiting for the application, the
// HL error queue and the servo thread that computes the device's force at about 1 kHz.
// Everything here is guarded by `mutex`; the rendering thread publishes into it at
// hlEndFrame and the control interface reads it from any thread.
#pragma once

#include <HL/hl.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "../core/AttribState.h"
#include "../core/ErrorQueue.h"
#include "../core/ForceModel.h"
#include "../core/ForceTrace.h"
#include "../core/HlReadings.h"
#include "../core/Matrix4.h"
#include "../core/ProxyResolver.h"
#include "../core/ShapeModel.h"
#include "../core/TouchEvents.h"
#include "FrameShapes.h"
#include "HapticSnapshot.h"

namespace omnisim {

using Clock = std::chrono::steady_clock;

// The matrices of a frame, taken at hlBeginFrame.
struct FrameView {
    bool valid = false;
    Matrix4 modelview;   // world -> view
    Matrix4 projection;
    int viewport[4] = {0, 0, 0, 0};
    Matrix4 viewTouch, touchWorkspace;
    Matrix4 worldToWorkspace, workspaceToWorld;
};

struct QueuedEvent {
    HLenum event;
    unsigned object;  // a shape id, or HL_OBJECT_ANY
    HapticSnapshot cache;  // as it was when the event happened
};

struct RunningEffect {
    EffectType type;
    HLenum typeName;
    EffectProperties properties;
    bool timed = false;  // hlTriggerEffect: ends by itself at `ends`
    Clock::time_point ends;
};

// A move of the device spread over time, so that the servo loop sees a velocity.
struct Glide {
    bool active = false;
    Vec3 from, to;
    Clock::time_point start;
    double durationMs = 0;
};

struct SimState {
    std::mutex mutex;
    std::condition_variable frameEnded;

    // Last frame.
    std::shared_ptr<const FrameShapes> frame = std::make_shared<FrameShapes>();
    FrameView view;
    uint64_t frameCount = 0;

    // Proxy, workspace mm.
    bool proxyValid = false;
    Vec3 proxy;
    bool constrained = false;
    unsigned holder = 0;
    std::vector<unsigned> touched;
    Vec3 touchNormal;
    double penetration = 0;
    // Material of the shape holding or stopping the proxy, for the coupling spring.
    bool coupled = false;
    double couplingStiffness = 0, couplingDamping = 0;
    ContactHistory contacts;
    bool motionReference = false;
    Vec3 lastMotionProxy;
    // The proxy set by the application while HL_PROXY_RESOLUTION is off.
    bool proxyOverride = false;
    // What the servo steps resolve the proxy with, as the last frame left it.
    struct Tracking {
        bool active = false;  // a frame has handed over its shapes
        bool proxyResolution = true;
        EventState events;
        // Reused from step to step.
        std::vector<const CapturedShape*> shapes;
        ResolverScratch scratch;
        ResolvedProxy resolved;
    } tracking;

    // Effects as the servo loop runs them.
    std::map<unsigned, RunningEffect> effects;
    unsigned nextTriggeredEffect = 0x80000000u;

    // Servo loop output.
    Vec3 velocity;
    Vec3 effectsForce, couplingForce, totalForce;
    uint64_t servoTicks = 0;
    // Over all runs: steps whose force was not finite (the motors then give 0),
    // and the largest force given.
    uint64_t nonFiniteForces = 0;
    double largestForce = 0;
    // The force of each of the last 16 384 steps (16 s at 1 kHz), for the control interface.
    ForceTrace forceTrace{16384};
    Glide glide;

    // Events for hlCheckEvents (client thread) and for collision-thread callbacks, which
    // the simulator runs at the end of each frame.
    std::deque<QueuedEvent> clientEvents, collisionEvents;
    // Touches that the late-touch reading holds back to the next hlCheckEvents.
    std::deque<QueuedEvent> lateTouches;
    // While set (control interface), hlCheckEvents delivers nothing: a client thread that
    // falls behind the device.
    bool eventsHeld = false;

    // How HL behaves where its documents leave it open (HlReadings.h).
    HlReadings readings;
    // Device errors the control interface asked for, raised at the coming hlEndFrame calls.
    struct DeviceErrorBurst {
        int frames = 0;
        HDErrorInfo info{HD_SUCCESS, 0, 0};
    } deviceErrors;

    std::thread servo;
    bool servoStop = false;
    // A servo thread told to stop is being joined outside the lock; no new one starts
    // until servoJoined reports it has ended.
    bool servoJoining = false;
    std::condition_variable servoJoined;
    int contexts = 0;
    std::set<const void*> liveContexts;

    ErrorQueue errors;
};

// Never destroyed (the servo thread and the control interface may run during exit); the
// servo thread is stopped and joined when the library is unloaded.
SimState& sim();
// The readings in force, copied under the lock.
HlReadings readings();

// Caller holds sim().mutex.
// The haptic state now, mapped to world through `view`.
HapticSnapshot hapticSnapshotLocked(const SimState& s, const FrameView& view);
void queueEventLocked(SimState& s, HLenum event, unsigned object);
Vec3 toWorldLocked(const SimState& s, const Vec3& workspace);
Vec3 proxyWorkspaceLocked(const SimState& s);  // the device position before any resolution
Vec3 deviceWorkspace();

// Servo thread life cycle, tied to the number of HL contexts.
void contextCreated();
void contextDeleted();

// One servo step at time `now`; caller holds sim().mutex. Exposed for tests.
void servoStepLocked(SimState& s, Clock::time_point now);

void raise(HLenum code);
void raiseDevice(HLenum code, const HDErrorInfo& info);

}  // namespace omnisim

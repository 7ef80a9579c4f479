// The simulator's side of the simulated Falcon (what its device and thread report)
// and the control interface of FalconSim.h. The same code runs on the HAPI stand-in and
// on the real HAPI: it reaches the application's device only through HAPI's API.
#include <HAPI/HAPIProxyBasedRenderer.h>
#include <HAPI/HapticLineSet.h>
#include <HAPI/HapticPointSet.h>
#include <HAPI/HapticShapeConstraint.h>
#include <HAPI/HapticSpring.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "SimThread.h"
#include "SimulatedFalcon.h"
#include "Simulator.h"

#ifndef VELTRA_FALCON_SCREEN_FRAMES
#include "HandsOn.h"
#include "../HAPI/ButtonPolls.h"
#endif

namespace FalconSim {

// Created at the first call, which C++ makes thread-safe, and never deleted. A haptics thread that
// is still running while the process exits therefore does not meet a destroyed object.
Simulator& simulator()
{
    static Simulator* instance = new Simulator;
    return *instance;
}

// Call with state_lock held, since loopDone updates the same fields under it. The start time of -1
// marks that there is no earlier loop, so the gap across a reset is not counted as a period. Tick,
// frame and transfer counts are kept.
void Simulator::resetLoopStats()
{
    stats = FalconSimLoopStats{};
    stats.nominalPeriod = nominal_period;
    last_loop_start = -1;
    period_sum = 0;
    evaluation_sum = 0;
    processor_time_sum = 0;
    evaluations = 0;
}

namespace {

// Monotonic, so changes of the system clock do not disturb it. Its zero point is arbitrary: only
// differences between two readings mean anything.
double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// True while the calling thread runs a haptics loop.
thread_local bool in_haptics_loop = false;

// Each axis is limited on its own, so the workspace is a cube around the origin: a point at (2h,
// 0, 0) becomes (h, 0, 0).
Vec3 clampToWorkspace(double x, double y, double z)
{
    const double h = Simulator::workspaceHalfSize;
    return Vec3(std::clamp(x, -h, h), std::clamp(y, -h, h), std::clamp(z, -h, h));
}

// The protected parts of a shape constraint, which HAPI gives no getter for.
struct ConstraintParts : HAPI::HapticShapeConstraint {
    // Naming the member through the derived struct satisfies the rule for protected access, while
    // the resulting pointer to member belongs to the base and so applies to any constraint. No
    // ConstraintParts object is ever created. The constraint keeps its reference, so the returned
    // pointer is good only while the constraint lives.
    static HAPI::Collision::CollisionObject* shape(HAPI::HapticShapeConstraint* c)
    {
        return (c->*(&ConstraintParts::col_obj)).get();
    }
    static HAPI::HAPIFloat springConstant(HAPI::HapticShapeConstraint* c)
    {
        return c->*(&ConstraintParts::spring_constant);
    }
};

// Runs in the haptics thread; fills up to max entries and returns the count.
int describeActiveEffects(HAPIHapticsDevice* device, FalconSimEffect* out, int max)
{
    // Constraints have no fixed anchor; theirs is the shape's point nearest to this position, so
    // it moves with the device.
    const Vec3 p = device->getPosition();
    int n = 0;
    for (HAPI::HAPIForceEffect* effect : SimulatedFalcon::activeEffects(device)) {
        // Zeroed for each effect, so a field that does not apply, such as the shape size of a
        // spring, reads 0.
        FalconSimEffect e{};
        Vec3 anchor;
        if (HAPI::HapticSpring* spring = dynamic_cast<HAPI::HapticSpring*>(effect)) {
            e.type = FALCON_SIM_EFFECT_SPRING;
            e.springConstant = spring->getSpringConstant();
            // This is the anchor the spring was given, not the interpolated one it may still be
            // approaching.
            anchor = spring->getPosition();
        } else if (HAPI::HapticShapeConstraint* c = dynamic_cast<HAPI::HapticShapeConstraint*>(effect)) {
            e.springConstant = ConstraintParts::springConstant(c);
            HAPI::Collision::CollisionObject* shape = ConstraintParts::shape(c);
            if (HAPI::HapticLineSet* lines = dynamic_cast<HAPI::HapticLineSet*>(shape)) {
                e.type = FALCON_SIM_EFFECT_LINE_SET_CONSTRAINT;
                e.shapeSize = lines->nrLines();
            } else if (HAPI::HapticPointSet* points = dynamic_cast<HAPI::HapticPointSet*>(shape)) {
                e.type = FALCON_SIM_EFFECT_POINT_SET_CONSTRAINT;
                e.shapeSize = points->nrPoints();
            } else {
                e.type = FALCON_SIM_EFFECT_OTHER_CONSTRAINT;
            }
            // Needed only as out-parameters of closestPoint. For an empty line or point set that
            // call writes nothing, and the anchor stays as constructed.
            Vec3 normal, tex_coord;
            if (shape)
                shape->closestPoint(p, anchor, normal, tex_coord);
        } else {
            e.type = FALCON_SIM_EFFECT_OTHER;
        }
        e.anchor[0] = anchor.x;
        e.anchor[1] = anchor.y;
        e.anchor[2] = anchor.z;
        // Counting goes on after the buffer is full, so the caller learns the size it needs. With
        // max 2 and five effects, two are written and 5 is returned.
        if (n < max)
            out[n] = e;
        ++n;
    }
    return n;
}

} // namespace

// Writes into a ring: once the trace is full, the newest sample replaces the oldest. With four
// slots, the fifth sample lands in slot 0, leaving trace_next at 1 and trace_size at 4. Readers
// use these fields under state_lock, so the caller must hold it.
void Simulator::recordForce(const Vec3& force, const Vec3& hand)
{
    FalconSimForceSample& sample = trace[trace_next];
    sample.time = steadySeconds();
    sample.force[0] = force.x;
    sample.force[1] = force.y;
    sample.force[2] = force.z;
    sample.position[0] = hand.x;
    sample.position[1] = hand.y;
    sample.position[2] = hand.z;
    trace_next = (trace_next + 1) % trace.size();
    trace_size = std::min(trace_size + 1, trace.size());
}

// The flag is thread-local and set by loopDone, so other threads, such as the application's main
// thread, read their own copy, which stays false.
bool inHapticsLoop()
{
    return in_haptics_loop;
}

// Takes attach_lock before state_lock; code that needs both must keep this order or risk a
// deadlock.
void deviceStarted(HAPIHapticsDevice* device, int frequency)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> attach(sim.attach_lock);
    sim.device = device;
    {
        std::lock_guard<std::mutex> guard(sim.state_lock);
        // A frequency of 1000 gives 0.001 s. Zero or a negative value gives 0, which avoids a
        // division by zero.
        sim.nominal_period = frequency > 0 ? 1.0 / frequency : 0;
        sim.output_force = Vec3();
        sim.resetLoopStats();
    }
    // Set last, because loopDone ignores a device until it is the running one. The new device's
    // first loop thus finds the statistics already reset.
    sim.running = device;
#ifdef VELTRA_FALCON_SCREEN_FRAMES
    watchScreenFrames();
#endif
}

// The functions that use sim.device hold attach_lock for as long as they do, so this waits for
// them, and later ones find no device. A device other than the attached one leaves everything as
// it is.
void deviceStopping(HAPIHapticsDevice* device)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> attach(sim.attach_lock);
    if (device != nullptr && sim.device == device) {
        sim.device = nullptr;
        sim.running = nullptr;
    }
}

// Does the bookkeeping at the end of one haptics loop, called on the haptics thread; times are in
// seconds. Loops of a device that is not the running one are dropped before any count changes.
void loopDone(HAPIHapticsDevice* device, double loopStart, double duration, double processorTime)
{
    Simulator& sim = simulator();
    if (sim.running.load() != device)
        return;
    in_haptics_loop = true;
    std::lock_guard<std::mutex> guard(sim.state_lock);
    ++sim.ticks;
    FalconSimLoopStats& s = sim.stats;
    // A period runs from one loop start to the next, so the first loop after a reset has none.
    // After three loops there are two periods but three evaluations, which is why the means below
    // have different divisors.
    if (sim.last_loop_start >= 0) {
        const double period = loopStart - sim.last_loop_start;
        if (s.periods == 0 || period < s.minPeriod)
            s.minPeriod = period;
        if (period > s.maxPeriod)
            s.maxPeriod = period;
        // Half a millisecond either way, limits included: at a nominal 0.001 s, periods from about
        // 0.0005 to 0.0015 s count.
        if (std::abs(period - sim.nominal_period) <= 0.5e-3)
            ++s.periodsWithinHalfMs;
        ++s.periods;
        sim.period_sum += period;
        s.meanPeriod = sim.period_sum / s.periods;
    }
    sim.last_loop_start = loopStart;
    ++sim.evaluations;
    sim.evaluation_sum += duration;
    s.maxEvaluation = std::max(s.maxEvaluation, duration);
    s.meanEvaluation = sim.evaluation_sum / sim.evaluations;
    sim.processor_time_sum += processorTime;
    s.maxEvaluationProcessorTime = std::max(s.maxEvaluationProcessorTime, processorTime);
    s.meanEvaluationProcessorTime = sim.processor_time_sum / sim.evaluations;
    // Wakes the threads in waitForCount, which then compare the tick count with their target.
    sim.state_changed.notify_all();
}

void transferPosted()
{
    Simulator& sim = simulator();
    ++sim.transfers;
    std::lock_guard<std::mutex> guard(sim.state_lock);
    sim.last_transfer_posted = steadySeconds();
}

// Compares the active effects with those of the previous transfer by address and counts the
// newcomers: going from A, B to B, C adds one. An effect that left and came back counts again. The
// known set is used without state_lock, so calls must not overlap.
void transferTaken(HAPIHapticsDevice* device)
{
    Simulator& sim = simulator();
    if (device == nullptr)
        return;
    std::set<const void*> now;
    long long added = 0;
    for (HAPI::HAPIForceEffect* effect : SimulatedFalcon::activeEffects(device)) {
        now.insert(effect);
        if (sim.known_effects.count(effect) == 0)
            ++added;
    }
    sim.known_effects.swap(now);
    sim.effects_added += added;
    std::lock_guard<std::mutex> guard(sim.state_lock);
    // Raised only after the added effects are counted, so whoever waited for this transfer finds
    // them included in the effect count.
    ++sim.transfers_taken;
    sim.state_changed.notify_all();
}

void frameDone()
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    ++sim.frames;
    sim.state_changed.notify_all();
}

} // namespace FalconSim

#ifndef VELTRA_FALCON_SCREEN_FRAMES
// On the stand-in a frame is a button poll of the application's, outside the haptics
// loop, on the device that runs; the hands-on mode draws at the same moment.
void HAPI::noteButtonPoll(HAPIHapticsDevice* device)
{
    FalconSim::Simulator& sim = FalconSim::simulator();
    // Polls made from the haptics thread, or for a device that is not running, are not frames and
    // must not wake those waiting for one.
    if (FalconSim::inHapticsLoop() || sim.running.load() != device)
        return;
    FalconSim::frameDone();
    FalconSim::handsOnFrame();
}
#endif

using FalconSim::simulator;
using FalconSim::Simulator;

namespace {

// The member pointer selects the counter, which has to be one changed under state_lock with a
// notification. The target is relative to the call: at 40 ticks, n = 3 waits for 43. The wait
// releases the lock so that the counter can advance. Returns 1 when the target is reached, 0 on
// timeout, and 1 at once for n of zero or less.
int waitForCount(long long Simulator::*count, long long n, double timeoutSeconds)
{
    Simulator& sim = simulator();
    std::unique_lock<std::mutex> guard(sim.state_lock);
    const long long target = sim.*count + n;
    return sim.state_changed.wait_for(guard, std::chrono::duration<double>(timeoutSeconds),
                                      [&] { return sim.*count >= target; })
               ? 1
               : 0;
}

// Carries the arguments and the result through the callback's single void pointer. It lives on the
// caller's stack, which works because the callback is synchronous.
struct DescribeRequest {
    FalconSim::HAPIHapticsDevice* device;
    FalconSimEffect* out;
    int max;
    int count;
};

} // namespace

extern "C" {

void falconSimSetPosition(double x, double y, double z)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    sim.position = FalconSim::clampToWorkspace(x, y, z);
}

void falconSimGetPosition(double out[3])
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    out[0] = sim.position.x;
    out[1] = sim.position.y;
    out[2] = sim.position.z;
}

void falconSimSetButtons(int mask)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    // Keeps the lowest four bits, one per button: 0x13 is stored as 3.
    sim.buttons = mask & 0xf;
}

int falconSimGetButtons(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    return sim.buttons;
}

int falconSimIsRunning(void)
{
    return simulator().running.load() != nullptr;
}

long long falconSimTickCount(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    return sim.ticks;
}

long long falconSimFrameCount(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    return sim.frames;
}

int falconSimWaitTicks(long long n, double timeoutSeconds)
{
    return waitForCount(&Simulator::ticks, n, timeoutSeconds);
}

int falconSimWaitFrames(long long n, double timeoutSeconds)
{
    return waitForCount(&Simulator::frames, n, timeoutSeconds);
}

long long falconSimTransferCount(void)
{
    return simulator().transfers.load();
}

// Returns -1 when no transfer has been posted yet, so check the sign before using the result as a
// duration.
double falconSimSecondsSinceTransfer(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    return sim.last_transfer_posted < 0 ? -1 : FalconSim::steadySeconds() - sim.last_transfer_posted;
}

int falconSimWaitTransfersTaken(double timeoutSeconds)
{
    Simulator& sim = simulator();
    std::unique_lock<std::mutex> guard(sim.state_lock);
    // The goal is fixed here, once. With five posted and four taken, the wait ends at the fifth,
    // even if a sixth is posted meanwhile.
    const long long posted = sim.transfers.load();
    return sim.state_changed.wait_for(guard, std::chrono::duration<double>(timeoutSeconds),
                                      [&] { return sim.transfers_taken >= posted; })
               ? 1
               : 0;
}

long long falconSimAddEffectCount(void)
{
    return simulator().effects_added.load();
}

// Returns the full number of active effects, which may exceed max, or -1 without a device or
// thread. attach_lock is held across the callback so that the device cannot be detached meanwhile.
// state_lock is not taken, because loopDone needs it to finish a loop before the callback gets its
// turn.
int falconSimActiveEffects(FalconSimEffect* out, int max)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> attach(sim.attach_lock);
    if (!sim.device || !sim.device->getThread())
        return -1;
    // Read between two loops, in the haptics thread, which owns the active list.
    // The application's device owns the list; its loop runs on the simulated Falcon's thread.
    DescribeRequest request{sim.device, out, max, 0};
    // The lambda captures nothing, so it converts to the plain function pointer the thread
    // expects. CALLBACK_DONE makes it run once instead of again in the next loop.
    sim.device->getThread()->synchronousCallback(
        [](void* data) {
            DescribeRequest* r = static_cast<DescribeRequest*>(data);
            r->count = FalconSim::describeActiveEffects(r->device, r->out, r->max);
            return H3DUtil::PeriodicThreadBase::CALLBACK_DONE;
        },
        &request);
    return request.count;
}

int falconSimReportedPosition(double out[3])
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> attach(sim.attach_lock);
    if (!sim.device)
        return 0;
    const HAPI::Vec3 p = sim.device->getPosition();
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    return 1;
}

int falconSimProxyPosition(double out[3])
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> attach(sim.attach_lock);
    if (!sim.device)
        return 0;
    // The cast gives null both for a missing renderer and for one without a proxy, so one test
    // covers both. The output array is then left untouched.
    HAPI::HAPIProxyBasedRenderer* renderer =
        dynamic_cast<HAPI::HAPIProxyBasedRenderer*>(sim.device->getHapticsRenderer(0));
    if (!renderer)
        return 0;
    const HAPI::Vec3 p = renderer->getProxyPosition();
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    return 1;
}

void falconSimOutputForce(double out[3])
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    out[0] = sim.output_force.x;
    out[1] = sim.output_force.y;
    out[2] = sim.output_force.z;
}

long long falconSimNonFiniteForceCount(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    return sim.non_finite_forces;
}

double falconSimLargestForce(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    return sim.largest_force;
}

double falconSimHapticsRate(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> attach(sim.attach_lock);
    return sim.device ? sim.device->getHapticsRate() : 0;
}

// Copies the whole structure under the lock, so that its counts and means belong to the same loop.
void falconSimLoopStats(FalconSimLoopStats* out)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    *out = sim.stats;
}

void falconSimClearForceTrace(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    // The write position can stay where it is, since readers work out the oldest sample from it
    // and the size.
    sim.trace_size = 0;
}

int falconSimForceTrace(FalconSimForceSample* out, int max)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    // A negative max becomes 0 before the cast, which would otherwise turn it into a huge unsigned
    // number. If max is smaller than the trace, the oldest samples are returned and the newest
    // left out.
    const std::size_t n = std::min(sim.trace_size, static_cast<std::size_t>(std::max(max, 0)));
    // The capacity is added before subtracting, so the unsigned value cannot drop below zero. With
    // four slots, trace_next 1 and two samples, (1 + 4 - 2) % 4 = 3, and slots 3 and 0 are read in
    // that order.
    const std::size_t oldest = (sim.trace_next + sim.trace.size() - sim.trace_size) % sim.trace.size();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = sim.trace[(oldest + i) % sim.trace.size()];
    return static_cast<int>(n);
}

void falconSimResetLoopStats(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    sim.resetLoopStats();
}

} // extern "C"

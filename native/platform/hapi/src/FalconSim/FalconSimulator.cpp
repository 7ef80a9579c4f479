// The simulator's side of the device base class (SimulatorAccess) and the
// control interface of FalconSim.h.
#include <HAPI/AnyHapticsDevice.h>
#include <HAPI/HapticLineSet.h>
#include <HAPI/HapticPointSet.h>
#include <HAPI/HapticShapeConstraint.h>
#include <HAPI/HapticSpring.h>

#include <algorithm>
#include <chrono>

#include "SimulatedFalcon.h"
#include "HandsOn.h"
#include "SimulatorAccess.h"
#include "Simulator.h"

namespace HAPI {

// The local static is initialised once, even when several threads make the first call together.
Simulator& simulator()
{
    static Simulator* instance = new Simulator;
    return *instance;
}

// A last_loop_start of -1 marks that there is no earlier loop, so the time across a reset is not
// counted as a period. The nominal period is copied in after the clearing, which would otherwise
// wipe it. Ticks, frames and the largest force are kept.
void Simulator::resetLoopStats()
{
    stats = FalconSimLoopStats{};
    stats.nominalPeriod = nominal_period;
    last_loop_start = -1;
    period_sum = 0;
    evaluation_sum = 0;
    evaluations = 0;
}

namespace {

// True while the calling thread runs a haptics loop; button polls from there are not frames.
thread_local bool in_haptics_loop = false;

// Looks one level into an AnyHapticsDevice. If that has no inner device yet, the cast of a null
// pointer gives null and the answer is false.
bool drivesSimulatedFalcon(HAPIHapticsDevice* device)
{
    if (dynamic_cast<SimulatedFalcon*>(device))
        return true;
    AnyHapticsDevice* any = dynamic_cast<AnyHapticsDevice*>(device);
    return any && dynamic_cast<SimulatedFalcon*>(any->getActualHapticsDevice());
}

// Clamps each axis by itself, so the workspace is a cube: (0.08, 0, -0.2) becomes (0.05, 0,
// -0.05).
Vec3 clampToWorkspace(double x, double y, double z)
{
    const double h = Simulator::workspaceHalfSize;
    return Vec3(std::clamp(x, -h, h), std::clamp(y, -h, h), std::clamp(z, -h, h));
}

} // namespace

void SimulatorAccess::deviceStarted(HAPIHapticsDevice* device)
{
    if (!drivesSimulatedFalcon(device))
        return;
    Simulator& sim = simulator();
    // attach_lock is taken before state_lock. Keep that order: falconSimActiveEffects holds
    // attach_lock while it waits for the haptics thread, and that thread needs state_lock to
    // finish its loop.
    std::lock_guard<std::mutex> attach(sim.attach_lock);
    sim.device = device;
    {
        std::lock_guard<std::mutex> guard(sim.state_lock);
        const int frequency = device->getThread() ? device->getThread()->getThreadFrequency() : 0;
        // A frequency of 1000 gives 0.001 s; without a thread or a frequency the nominal period is
        // 0.
        sim.nominal_period = frequency > 0 ? 1.0 / frequency : 0;
        sim.output_force = Vec3();
        sim.resetLoopStats();
    }
    // Set last, because loopDone and noteButtonPoll check it without attach_lock: they ignore the
    // device until its statistics have been reset.
    sim.running = device;
}

// Waits on attach_lock until a reader has finished with the device, so it must return before the
// device is destroyed.
void SimulatorAccess::deviceStopping(HAPIHapticsDevice* device)
{
    Simulator& sim = simulator();
    if (sim.running.load() != device)
        return;
    std::lock_guard<std::mutex> attach(sim.attach_lock);
    // Checked again under the lock, since another device may have attached after the first check;
    // that one must stay attached.
    if (sim.device == device) {
        sim.device = nullptr;
        sim.running = nullptr;
    }
}

void SimulatorAccess::loopDone(HAPIHapticsDevice* device, double loopStart, double evaluation)
{
    Simulator& sim = simulator();
    if (sim.running.load() != device)
        return;
    // Marks this thread for good, so that button polls made by effects or callbacks in it are not
    // taken for frames.
    in_haptics_loop = true;
    std::lock_guard<std::mutex> guard(sim.state_lock);
    ++sim.ticks;
    FalconSimLoopStats& s = sim.stats;
    // The first loop after a reset has no predecessor and only sets the starting point. Starts at
    // 2.0000 and 2.0012 then give one period of 0.0012 s, which for a nominal 0.001 s is within
    // the half millisecond.
    if (sim.last_loop_start >= 0) {
        const double period = loopStart - sim.last_loop_start;
        // minPeriod starts at 0, which no real period would go below, so the first period is taken
        // as it is.
        if (s.periods == 0 || period < s.minPeriod)
            s.minPeriod = period;
        if (period > s.maxPeriod)
            s.maxPeriod = period;
        if (std::abs(period - sim.nominal_period) <= 0.5e-3)
            ++s.periodsWithinHalfMs;
        ++s.periods;
        sim.period_sum += period;
        s.meanPeriod = sim.period_sum / s.periods;
    }
    sim.last_loop_start = loopStart;
    // Counted apart from the periods: after a reset, three loops give three evaluations but only
    // two periods.
    ++sim.evaluations;
    sim.evaluation_sum += evaluation;
    s.maxEvaluation = std::max(s.maxEvaluation, evaluation);
    s.meanEvaluation = sim.evaluation_sum / sim.evaluations;
    // Wakes the threads in waitForCount; each checks its own target again.
    sim.state_changed.notify_all();
}

// Counts a frame for each button poll of the running device that comes from outside the haptics
// loop.
void SimulatorAccess::noteButtonPoll(HAPIHapticsDevice* device)
{
    Simulator& sim = simulator();
    if (in_haptics_loop || sim.running.load() != device)
        return;
    {
        std::lock_guard<std::mutex> guard(sim.state_lock);
        ++sim.frames;
        sim.state_changed.notify_all();
    }
    // Called after the lock is released: the hands-on code uses the control interface, which takes
    // state_lock itself, and a std::mutex locked twice by one thread would deadlock.
    handsOnFrame();
}

// Counts each call, whichever device made it; the counter is atomic and needs no lock.
void SimulatorAccess::noteTransfer()
{
    ++simulator().transfers;
}

void SimulatorAccess::noteAddEffect()
{
    ++simulator().effects_added;
}

// Must run in the haptics thread, as the active list may otherwise change during the walk.
int SimulatorAccess::describeActiveEffects(HAPIHapticsDevice* device, FalconSimEffect* out, int max)
{
    const Vec3 p = device->getPosition();
    int n = 0;
    for (const HAPIHapticsDevice::ActiveEffect& a : device->active_effects) {
        FalconSimEffect e{};
        Vec3 anchor;
        if (HapticSpring* spring = dynamic_cast<HapticSpring*>(a.effect.get())) {
            e.type = FALCON_SIM_EFFECT_SPRING;
            e.springConstant = spring->getSpringConstant();
            // The anchor the spring was given, not the interpolated point it may still be moving
            // from.
            anchor = spring->getPosition();
        } else if (HapticShapeConstraint* c = dynamic_cast<HapticShapeConstraint*>(a.effect.get())) {
            e.springConstant = c->getSpringConstant();
            Collision::CollisionObject* shape = c->getCollisionObject();
            if (HapticLineSet* lines = dynamic_cast<HapticLineSet*>(shape)) {
                e.type = FALCON_SIM_EFFECT_LINE_SET_CONSTRAINT;
                e.shapeSize = lines->nrLines();
            } else if (HapticPointSet* points = dynamic_cast<HapticPointSet*>(shape)) {
                e.type = FALCON_SIM_EFFECT_POINT_SET_CONSTRAINT;
                e.shapeSize = points->nrPoints();
            } else {
                e.type = FALCON_SIM_EFFECT_OTHER_CONSTRAINT;
            }
            Vec3 normal, tex_coord;
            // The anchor of a constraint is the point nearest to the device now, so it moves with
            // the grip. An empty point set leaves it at its initial value.
            if (shape)
                shape->closestPoint(p, anchor, normal, tex_coord);
        } else {
            e.type = FALCON_SIM_EFFECT_OTHER;
        }
        e.anchor[0] = anchor.x;
        e.anchor[1] = anchor.y;
        e.anchor[2] = anchor.z;
        // Counts on past max without writing, so 12 effects with a max of 8 fill 8 entries and
        // return 12, which tells the caller how much room to provide.
        if (n < max)
            out[n] = e;
        ++n;
    }
    return n;
}

} // namespace HAPI

using HAPI::simulator;
using HAPI::Simulator;

namespace {

// Waits until the given counter has grown by n; the counter must be one that is changed under
// state_lock and followed by a notify. Returns 1 when reached and 0 on timeout, which is also the
// outcome when no device runs.
int waitForCount(long long Simulator::*count, long long n, double timeoutSeconds)
{
    Simulator& sim = simulator();
    std::unique_lock<std::mutex> guard(sim.state_lock);
    // Relative to the count now: at 500 with an n of 2 the target is 502. The wait releases the
    // lock while it sleeps, so the haptics thread can raise the count.
    const long long target = sim.*count + n;
    return sim.state_changed.wait_for(guard, std::chrono::duration<double>(timeoutSeconds),
                                      [&] { return sim.*count >= target; })
               ? 1
               : 0;
}

// Carries the arguments and the result through the callback's single void pointer. It lives on the
// caller's stack, which works because the caller blocks until the callback is done.
struct DescribeRequest {
    HAPI::HAPIHapticsDevice* device;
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
    sim.position = HAPI::clampToWorkspace(x, y, z);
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
    // Keeps the four grip buttons: a mask of 0x1f is stored as 0xf.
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

long long falconSimAddEffectCount(void)
{
    return simulator().effects_added.load();
}

int falconSimActiveEffects(FalconSimEffect* out, int max)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> attach(sim.attach_lock);
    // -1 tells a missing device or thread from a device with no active effects, which gives 0.
    if (!sim.device || !sim.device->getThread())
        return -1;
    // Read between two loops, in the haptics thread, which owns the active list.
    DescribeRequest request{sim.device, out, max, 0};
    sim.device->getThread()->synchronousCallback(
        [](void* data) {
            DescribeRequest* r = static_cast<DescribeRequest*>(data);
            r->count = HAPI::SimulatorAccess::describeActiveEffects(r->device, r->out, r->max);
            return H3DUtil::PeriodicThreadBase::CALLBACK_DONE;
        },
        &request);
    return request.count;
}

// The force of the latest loop after the motor limit. It keeps its last value when the device
// stops and is cleared when one starts.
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

// Neither a device start nor falconSimResetLoopStats sets this back, so it covers the devices run
// so far.
double falconSimLargestForce(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    return sim.largest_force;
}

// Needs attach_lock rather than state_lock, because it calls into the device, which must not
// detach meanwhile.
double falconSimHapticsRate(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> attach(sim.attach_lock);
    return sim.device ? sim.device->getHapticsRate() : 0;
}

// Copied whole under the lock, so the means and counts belong to the same loop.
void falconSimLoopStats(FalconSimLoopStats* out)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    *out = sim.stats;
}

void falconSimResetLoopStats(void)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    sim.resetLoopStats();
}

} // extern "C"

#pragma once
#include <HL/hl.h>

#include "EffectRamp.h"
#include "ShapeQueries.h"

// The pull towards the element Java names: a constant force (HL_EFFECT_CONSTANT) from the
// device towards the target, grown from nothing and faded out again by its ramp. A request
// moves the stage to `requested`; the haptic frame starts the force, and stops it once the
// proxy is on the target or the target is gone.

// requested: the next frame starts the pull, unless the proxy is already on the target;
// pulling: the force runs; stopping: the next frame fades it out.
enum class PullStage { idle, requested, pulling, stopping };

// Requested or pulling: the frame steers towards the target.
constexpr bool pulling(PullStage stage)
{
    return stage == PullStage::requested || stage == PullStage::pulling;
}

// The pull's effect properties, in HL's effect units (normalised, 0..1; HL names no
// physical unit). The magnitude is the force's size, which the ramp scales.
constexpr double pullGain = 0.5;
constexpr double pullMagnitude = 0.5;

class TargetPull {
public:
    // Java asks for a pull towards `target`: a running or pending pull is only
    // retargeted; there is no cancel.
    void request(HLuint target);
    // The target is not in the diagram: a running force stops next frame, a pending
    // one never starts.
    void endForMissingTarget();
    // Java released the target's shape id: the pull names no element any more.
    void forgetTarget();

    // The frame drew `shape` with its attraction point at (x, y) on the diagram plane:
    // the point the pull aims at, while it pulls towards that shape.
    // (Inline: the frame asks for every node and edge.)
    void placeTarget(HLuint shape, double x, double y)
    {
        if (!pulling() || shape != target_)
            return;
        point_[0] = x;
        point_[1] = y;
        point_[2] = 0;
    }
    // The proxy is on the target: a running force stops next frame; a requested one
    // never starts, and the target counts as already touched.
    void arrive();

    // The frame's run of the force, in this order: a stop asked for fades out; while
    // pulling, the force aims from the device at the target and grows; `advance` gives
    // the frame's level; the frame then starts, updates or stops the effect and says so.
    void fadeOutIfStopping(double nowMs);
    void aimFrom(const double device[3], double nowMs);
    double advance(double nowMs);
    void forceStarted() { forceRunning_ = true; }
    void forceStopped() { forceRunning_ = false; }
    // The force runs from this frame on: a requested pull is pulling now.
    void confirmPulling();

    PullStage stage() const { return stage_; }
    bool pulling() const { return ::pulling(stage_); }
    HLuint target() const { return target_; }
    // The frame found the proxy already on a freshly requested target.
    bool targetAlreadyTouched() const { return targetAlreadyTouched_; }
    bool forceRunning() const { return forceRunning_; }
    // The unit vector from the device to the target point (a zero vector as it is).
    const double* direction() const { return direction_; }

private:
    PullStage stage_ = PullStage::idle;
    HLuint target_ = noShape();
    bool targetAlreadyTouched_ = false;
    double point_[3] = {0, 0, 0};
    // The force goes on running while it fades out, after the stage has gone idle,
    // with the direction it last had.
    EffectRamp ramp_;
    bool forceRunning_ = false;
    double direction_[3] = {0, 0, 0};
};

/*
 * Steps a pull through its stages and keeps its direction, while the ramp holds its strength; HL
 * effects are left to the caller.
 */
#include "TargetPull.h"

#include "Matrix.h"
#include "ShapeQueries.h"

void TargetPull::request(HLuint target)
{
    if (stage_ == PullStage::idle)
        stage_ = PullStage::requested;
    target_ = target;
    targetAlreadyTouched_ = false;
}

void TargetPull::endForMissingTarget()
{
    if (stage_ == PullStage::pulling)
        stage_ = PullStage::stopping;
    else if (stage_ == PullStage::requested)
        stage_ = PullStage::idle;
}

void TargetPull::forgetTarget()
{
    target_ = noShape();
}

void TargetPull::arrive()
{
    if (stage_ == PullStage::pulling) {
        stage_ = PullStage::stopping;
    } else {
        // No force runs yet for a requested pull, so it skips `stopping` and there is nothing to
        // fade.
        stage_ = PullStage::idle;
        targetAlreadyTouched_ = true;
    }
}

void TargetPull::fadeOutIfStopping(double nowMs)
{
    if (stage_ != PullStage::stopping)
        return;
    // Leaving `stopping` here makes each stop start its fade just once.
    stage_ = PullStage::idle;
    ramp_.rampTo(0, nowMs);
}

void TargetPull::aimFrom(const double device[3], double nowMs)
{
    Point3 d{point_[0] - device[0], point_[1] - device[1], point_[2] - device[2]};
    const double length = vectorLength(d);
    // An offset of (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0); dividing by zero would give
    // NaN.
    if (length != 0) { // a zero vector goes as it is
        d.x /= length;
        d.y /= length;
        d.z /= length;
    }
    direction_[0] = d.x;
    direction_[1] = d.y;
    direction_[2] = d.z;
    ramp_.rampTo(1, nowMs);
}

double TargetPull::advance(double nowMs)
{
    return ramp_.advance(nowMs);
}

void TargetPull::confirmPulling()
{
    if (stage_ == PullStage::requested)
        stage_ = PullStage::pulling;
}

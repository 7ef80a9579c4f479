/*
 * Keeps the state of a carry, while the frame works the spring itself. Requests, drops and cancels
 * only record what is wanted; a later frame call starts the hold or the fade. The spring outlives
 * the holding stage, so whether it runs is tracked separately.
 */
#include "CarrySpring.h"

void CarrySpring::select(HLuint element)
{
    selected_ = element;
}

void CarrySpring::request(const double proxy[3])
{
    stage_ = CarryStage::requested;
    pending_ = true;
    for (int i = 0; i < 3; ++i)
        pickUpPosition_[i] = proxy[i];
}

void CarrySpring::cancel()
{
    if (stage_ != CarryStage::holding)
        return;
    stage_ = CarryStage::stopping;
    pending_ = false;
}

bool CarrySpring::drop()
{
    if (stage_ != CarryStage::holding)
        return false; // the spring has not started, or is stopping: the click is consumed
    stage_ = CarryStage::stopping;
    pending_ = false;
    return true;
}

bool CarrySpring::takeEdgeSkip()
{
    const bool skip = skipEdgesOnce_;
    skipEdgesOnce_ = false;
    return skip;
}

void CarrySpring::forget(HLuint shape)
{
    if (selected_ == shape)
        selected_ = noShape();
}

bool CarrySpring::countMotion()
{
    if (stage_ != CarryStage::holding)
        return false;
    // Runs 1, 2, 3, 4, 0: the fifth motion reports.
    motionCount_ = (motionCount_ + 1) % motionsPerCarryReport;
    return motionCount_ == 0;
}

void CarrySpring::startHolding(double nowMs)
{
    anchor_[0] = pickUpPosition_[0];
    anchor_[1] = pickUpPosition_[1];
    anchor_[2] = 0;
    ramp_.restart(nowMs);
    springRunning_ = true;
    stage_ = CarryStage::holding;
}

void CarrySpring::fadeOutIfStopping(double nowMs)
{
    if (stage_ != CarryStage::stopping)
        return;
    // Leaving the stopping stage here makes the fade start once, not again at every frame.
    stage_ = CarryStage::idle;
    ramp_.rampTo(0, nowMs);
}

// Nothing running, or running at full strength: the frame leaves the spring as it is.
bool CarrySpring::levelMoving() const
{
    // Settled at level 0 still counts as moving, so the frame can see the finished fade and stop
    // the spring.
    return springRunning_ && !(ramp_.settled() && ramp_.level() > 0);
}

double CarrySpring::advance(double nowMs)
{
    return ramp_.advance(nowMs);
}

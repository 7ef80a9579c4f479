/*
 * Moves a level linearly towards its target by the time between frames.
 */
#include "EffectRamp.h"

#include <algorithm>

void EffectRamp::rampTo(double target, double nowMs)
{
    target = std::clamp(target, 0.0, 1.0);
    if (target == target_)
        return;
    if (settled())
        lastMs_ = nowMs; // a ramp under way goes on from its last frame
    target_ = target;
}

void EffectRamp::restart(double nowMs)
{
    level_ = 0;
    target_ = 1;
    lastMs_ = nowMs;
}

double EffectRamp::advance(double nowMs)
{
    // A clock that steps back counts as no time. After 10 ms the level moves by 0.1, after 50 ms
    // by 0.2 only.
    const double elapsed = std::max(0.0, nowMs - lastMs_);
    lastMs_ = nowMs;
    const double step = std::min(elapsed / rampMs, largestRampStep);
    if (level_ < target_)
        level_ = std::min(target_, level_ + step);
    else
        level_ = std::max(target_, level_ - step);
    return level_;
}

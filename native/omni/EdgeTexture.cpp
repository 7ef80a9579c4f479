/*
 * Blends friction properties linearly between two sets, by the ramp's level.
 */
#include "EdgeTexture.h"

bool EdgeTexture::startOnce()
{
    if (started_)
        return false;
    started_ = true;
    return true;
}

void EdgeTexture::aim(TextureProperties wanted, double nowMs)
{
    if (to_.magnitude == wanted.magnitude && to_.gain == wanted.gain)
        return;
    // Must come before the next two lines: now() reads to_ and the ramp's level.
    from_ = now();
    to_ = wanted;
    ramp_.restart(nowMs);
}

TextureProperties EdgeTexture::now() const
{
    const double level = ramp_.level();
    return {to_.magnitude * level + from_.magnitude * (1 - level), to_.gain * level + from_.gain * (1 - level)};
}

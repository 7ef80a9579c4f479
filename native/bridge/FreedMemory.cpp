#include "FreedMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

bool FreedMemoryReturn::due(Clock::time_point now)
{
    if (!started_) {
        started_ = true;
        next_ = now + interval_;
        return false;
    }
    if (now < next_)
        return false;
    // After a long pause (no frames) one trim, not one per interval missed.
    next_ = now + interval_;
    return true;
}

void FreedMemoryReturn::betweenFrames()
{
    if (!due(Clock::now()))
        return;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

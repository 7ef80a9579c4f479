#pragma once
#include <chrono>

// Hands the pages of freed memory back to the system now and then.
//
// The GL driver allocates and frees thousands of blocks in every frame
// (llvmpipe: 1,400 to 3,500 a frame here). glibc keeps the pages of freed
// blocks inside its arenas. So over hours the resident memory of the editor
// creeps up by a few MiB per 100,000 frames, although the live heap stays flat.
// malloc_trim gives those pages back. It costs some milliseconds, so it runs at
// most once an interval, between frames. Without glibc it does nothing.
class FreedMemoryReturn {
public:
    using Clock = std::chrono::steady_clock;

    explicit FreedMemoryReturn(Clock::duration interval) : interval_(interval) {}

    // Called between frames; trims when the interval has passed since the last
    // trim, or since the first call.
    void betweenFrames();

    // Whether a trim is due at now; if so, the next one is an interval later.
    bool due(Clock::time_point now);

private:
    Clock::duration interval_;
    Clock::time_point next_{};
    bool started_ = false;
};

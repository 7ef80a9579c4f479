/*
 * Paces samples by a deadline, heardBy, which play() advances by the length of each slice,
 * finish() waits for and drop() resets to now.
 */
#include "RealTimeSink.h"

#include <algorithm>

RealTimeSink::RealTimeSink(int sampleRate) : sampleRate(sampleRate) {}

bool RealTimeSink::play(const int16_t* samples, std::size_t count, Interruption& interruption) {
    // 10 ms slices: a purge silences the output within one slice.
    const std::size_t slice = std::max(1, sampleRate / 100);
    for (std::size_t done = 0; done < count;) {
        const SteadyTime now = std::chrono::steady_clock::now();
        // Without this reset, idle time would count as credit and the next slices would go out in
        // a burst.
        if (heardBy < now) heardBy = now;  // idle until now: this slice starts at once
        else if (!interruption.waitUntil(heardBy)) return false;
        if (interruption.requested()) return false;

        const std::size_t n = std::min(slice, count - done);
        emit(samples + done, n);
        taken += n;
        done += n;
        // At 22050 Hz a full slice is 220 samples and moves the deadline by about 9.98 ms.
        heardBy += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(double(n) / sampleRate));
    }
    return true;
}

bool RealTimeSink::finish(Interruption& interruption) {
    return interruption.waitUntil(heardBy);
}

void RealTimeSink::drop() {
    heardBy = std::chrono::steady_clock::now();
}

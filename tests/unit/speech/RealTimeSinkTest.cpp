// The clock of the outputs without a device: slices, order, interruption.
#include "RealTimeSink.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Takes the place of a device: emit receives the slices that play cuts, and keeps both their
// lengths and a copy of their samples.
class RecordingSink final : public RealTimeSink {
public:
    using RealTimeSink::RealTimeSink;
    std::vector<std::size_t> slices;
    std::vector<int16_t> samples;

protected:
    void emit(const int16_t* s, std::size_t n) override {
        slices.push_back(n);
        samples.insert(samples.end(), s, s + n);
    }
};

// Interrupted after a given number of checks, or never.
class CountingInterruption final : public Interruption {
public:
    explicit CountingInterruption(int checksAllowed = -1) : left(checksAllowed) {}
    // A negative count short-circuits and never fires. Starting from 3, three checks return false
    // and the fourth true; left is then -1, so later checks return false again.
    bool requested() override { return left >= 0 && left-- == 0; }
    bool waitUntil(SteadyTime deadline) override {
        if (requested()) return false;
        // Spinning instead of sleeping ends the wait close to the deadline.
        while (std::chrono::steady_clock::now() < deadline) {
        }
        return true;
    }

private:
    int left;
};

constexpr int rate = 22050;

std::vector<int16_t> ramp(std::size_t n) {
    std::vector<int16_t> v(n);
    // Neighbouring samples differ, so a lost, repeated or swapped slice shows up in a comparison.
    std::iota(v.begin(), v.end(), int16_t(0));
    return v;
}

}  // namespace

TEST(RealTimeSink, TakesEverySampleInOrderInTenMillisecondSlices) {
    RecordingSink sink(rate);
    CountingInterruption never;
    const auto in = ramp(1000);
    EXPECT_TRUE(sink.play(in.data(), in.size(), never));
    EXPECT_TRUE(sink.finish(never));
    EXPECT_EQ(in, sink.samples);
    // Ten milliseconds at 22050 Hz are 220.5 samples, cut to 220; four slices take 880 and the
    // last gets the remaining 120.
    EXPECT_EQ((std::vector<std::size_t>{220, 220, 220, 220, 120}), sink.slices);
    EXPECT_EQ(1000u, sink.position());
}

TEST(RealTimeSink, TakesAsLongAsTheSamplesLast) {
    RecordingSink sink(rate);
    CountingInterruption never;
    const auto in = ramp(rate / 5);  // 200 ms
    const auto t0 = std::chrono::steady_clock::now();
    sink.play(in.data(), in.size(), never);
    sink.finish(never);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Only a lower bound is checked, 5 ms under the nominal 200, because a busy machine may take
    // longer.
    EXPECT_GE(seconds, 0.195);
}

TEST(RealTimeSink, StopsTakingWhenInterrupted) {
    RecordingSink sink(rate);
    CountingInterruption afterTwoSlices(3);
    const auto in = ramp(2000);
    EXPECT_FALSE(sink.play(in.data(), in.size(), afterTwoSlices));
    EXPECT_LT(sink.samples.size(), in.size());
    EXPECT_TRUE(std::equal(sink.samples.begin(), sink.samples.end(), in.begin()));
    // A counter that has fired reports false from then on, so finish gets a fresh one that fires
    // at its first check.
    CountingInterruption now(0);
    EXPECT_FALSE(sink.finish(now));
}

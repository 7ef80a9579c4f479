// An output without a device of its own: it keeps a clock of when the samples taken so
// far will have been heard and takes the next ones only then, in short slices.
#pragma once

#include "AudioSink.h"

class RealTimeSink : public AudioSink {
public:
    explicit RealTimeSink(int sampleRate);
    bool play(const int16_t* samples, std::size_t count, Interruption& interruption) override;
    bool finish(Interruption& interruption) override;
    void drop() override;
    uint64_t position() const override { return taken; }

protected:
    // Receives each slice at the moment it starts to be heard.
    virtual void emit(const int16_t* samples, std::size_t count) = 0;

private:
    int sampleRate;
    uint64_t taken = 0;
    SteadyTime heardBy{};  // when everything taken so far has been heard
};

// Nothing to hear: speech completes silently, in real time.
class SilentSink final : public RealTimeSink {
public:
    using RealTimeSink::RealTimeSink;

protected:
    void emit(const int16_t*, std::size_t) override {}
};

// Where the voice's samples go. Every output takes samples at the pace they are heard,
// so speaking takes as long with a WAV file or no device at all as with a loudspeaker.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

using SteadyTime = std::chrono::steady_clock::time_point;

// Lets an output that waits for its device give up as soon as the voice drops the
// utterance being played.
class Interruption {
public:
    virtual bool requested() = 0;
    // Returns at the deadline with true, or as soon as an interruption is requested with false.
    virtual bool waitUntil(SteadyTime deadline) = 0;

protected:
    ~Interruption() = default;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Hands 16-bit mono samples to the output; returns about as fast as they are heard,
    // false when interrupted before all were taken.
    virtual bool play(const int16_t* samples, std::size_t count, Interruption& interruption) = 0;
    // Returns once everything taken has been heard, false when interrupted first.
    virtual bool finish(Interruption& interruption) = 0;
    // Silences what was taken and not yet heard.
    virtual void drop() = 0;
    // Samples taken since the output was opened (in a WAV file, the number it holds).
    virtual uint64_t position() const = 0;
};

// The WAV file named by SAYVOX_AUDIO_FILE when that is set (null when it cannot be
// written), else the default sound device, else an output that only keeps time.
AudioSink* openAudioOutput(int sampleRate);

// Speech to the default ALSA device (through PulseAudio or PipeWire where they run).
#pragma once

#include "AudioSink.h"

typedef struct _snd_pcm snd_pcm_t;

class AlsaSink final : public AudioSink {
public:
    // Null when there is no usable sound device.
    static AlsaSink* open(int sampleRate);
    ~AlsaSink() override;
    bool play(const int16_t* samples, std::size_t count, Interruption& interruption) override;
    bool finish(Interruption& interruption) override;
    void drop() override;
    uint64_t position() const override { return taken; }

private:
    AlsaSink(snd_pcm_t* pcm, int sampleRate);
    snd_pcm_t* pcm;
    int sampleRate;
    uint64_t taken = 0;
};

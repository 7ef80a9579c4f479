#include "AlsaSink.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>

namespace {

// Latency the device buffers: short enough that a purge is heard at once, long enough
// not to underrun while espeak-ng works on the next clause.
constexpr unsigned bufferMicroseconds = 100000;

// Probing for a device on a machine without one makes alsa-lib print to standard error.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool startAtFirstPeriod(snd_pcm_t* pcm) {
    snd_pcm_uframes_t bufferSize = 0, periodSize = 0;
    snd_pcm_sw_params_t* sw = nullptr;
    if (snd_pcm_get_params(pcm, &bufferSize, &periodSize) < 0 || snd_pcm_sw_params_malloc(&sw) < 0) return false;
    const bool ok = snd_pcm_sw_params_current(pcm, sw) >= 0 &&
                    snd_pcm_sw_params_set_start_threshold(pcm, sw, periodSize) >= 0 &&
                    snd_pcm_sw_params(pcm, sw) >= 0;
    snd_pcm_sw_params_free(sw);
    return ok;
}

}  // namespace

AlsaSink* AlsaSink::open(int sampleRate) {
    snd_lib_error_set_handler(ignoreAlsaError);
    snd_pcm_t* pcm = nullptr;
    // Non-blocking: a device that stalls must not keep a purge or a Release waiting.
    bool opened = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) >= 0;
    if (opened && (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, unsigned(sampleRate),
                                      1, bufferMicroseconds) < 0 ||
                   !startAtFirstPeriod(pcm))) {
        snd_pcm_close(pcm);
        opened = false;
    }
    snd_lib_error_set_handler(nullptr);  // the process' other ALSA users keep their messages
    return opened ? new AlsaSink(pcm, sampleRate) : nullptr;
}

AlsaSink::AlsaSink(snd_pcm_t* pcm, int sampleRate) : pcm(pcm), sampleRate(sampleRate) {}

AlsaSink::~AlsaSink() { snd_pcm_close(pcm); }

bool AlsaSink::play(const int16_t* samples, std::size_t count, Interruption& interruption) {
    // Small writes, each as soon as the device has room, with a purge noticed between them.
    const std::size_t slice = std::max(1, sampleRate / 100);
    const auto poll = std::chrono::milliseconds(5);
    while (count > 0) {
        if (interruption.requested()) return false;
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples, std::min(slice, count));
        if (written == -EAGAIN) {
            if (!interruption.waitUntil(std::chrono::steady_clock::now() + poll)) return false;
            continue;
        }
        if (written < 0) written = snd_pcm_recover(pcm, int(written), 1);
        if (written < 0) return true;  // the device failed: the rest of this text goes unheard
        samples += written;
        count -= std::size_t(written);
        taken += uint64_t(written);
    }
    return true;
}

bool AlsaSink::finish(Interruption& interruption) {
    if (snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm);  // less than a period was written
    for (;;) {
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_state(pcm) != SND_PCM_STATE_RUNNING || snd_pcm_delay(pcm, &delay) < 0 || delay <= 0) break;
        const auto wait = std::chrono::microseconds(std::min<long>(10000, long(delay) * 1000000L / sampleRate + 1));
        if (!interruption.waitUntil(std::chrono::steady_clock::now() + wait)) return false;
    }
    drop();  // leaves the device prepared for the next utterance rather than underrunning
    return true;
}

void AlsaSink::drop() {
    snd_pcm_drop(pcm);
    snd_pcm_prepare(pcm);
}

/*
 * Chooses at run time where speech goes, from the environment first and then the hardware, behind
 * one AudioSink interface.
 */
#include "AlsaSink.h"
#include "RealTimeSink.h"
#include "WavFileSink.h"

#include <cstdlib>

AudioSink* openAudioOutput(int sampleRate) {
    const char* file = std::getenv("SAYVOX_AUDIO_FILE");
    if (file != nullptr && *file != '\0') return WavFileSink::open(file, sampleRate);
    if (AudioSink* device = AlsaSink::open(sampleRate)) return device;
    return new SilentSink(sampleRate);
}

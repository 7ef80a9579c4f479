/*
 * Drives espeak-ng in synchronous mode and passes the samples it produces to an audio sink.
 * shared() starts the library, opens the output and runs a warm-up whose samples are discarded.
 * speak() then publishes the caller's Interruption in a member, and onSamples, called back from
 * within espeak_Synth, uses it to feed the sink and to tell espeak-ng when to stop. The outcome
 * returns to speak() in the interrupted flag; the speaking mutex keeps both members to one
 * utterance at a time.
 */
#include "SpeechEngine.h"

#include "CallLog.h"
#include "RateScale.h"

#include <espeak-ng/speak_lib.h>

#include <cstdio>

namespace {

SpeechEngine* engine = nullptr;

}  // namespace

// A failed start is remembered too: the static is initialised once, so later calls get the same
// null without a retry.
SpeechEngine* SpeechEngine::shared() {
    // Never destroyed: voice threads may still be speaking while the process exits.
    static SpeechEngine* const started = []() -> SpeechEngine* {
        const int sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (sampleRate <= 0 || espeak_SetVoiceByName("en") != EE_OK) {
            std::fprintf(stderr, "Sayvox: espeak-ng could not start\n");
            return nullptr;
        }
        AudioSink* output = openAudioOutput(sampleRate);
        if (output == nullptr) return nullptr;
        // Set before the callback is registered, because the static onSamples reaches the object
        // through this pointer, even during the warm-up.
        engine = new SpeechEngine(output);
        espeak_SetSynthCallback(&SpeechEngine::onSamples);
        // espeak-ng loads its voice data on the first synthesis (tens of milliseconds);
        // doing it now keeps that delay off the first text spoken.
        const char warmUp[] = "warm up";
        espeak_Synth(warmUp, sizeof warmUp, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        return engine;
    }();
    return started;
}

SpeechEngine::SpeechEngine(AudioSink* output) : output(output) {}

int SpeechEngine::onSamples(short* samples, int count, espeak_EVENT*) {
    constexpr int abort = 1;
    Interruption* interruption = engine->interruption;
    if (interruption == nullptr || samples == nullptr) return 0;  // warm-up, or the end of the text
    if (count > 0 && !engine->output->play(samples, std::size_t(count), *interruption)) engine->interrupted = true;
    if (!engine->interrupted && interruption->requested()) engine->interrupted = true;
    return engine->interrupted ? abort : 0;
}

void SpeechEngine::speak(unsigned long stream, const std::string& utf8, bool markup, long rate,
                         Interruption& interruption) {
    std::lock_guard<std::mutex> lock(speaking);
    logCall("audio begin stream=%lu position=%llu", stream, (unsigned long long)output->position());
    this->interruption = &interruption;
    interrupted = false;
    // Set anew for each utterance, since the parameter is global to espeak-ng and voices may
    // differ in rate.
    espeak_SetParameter(espeakRATE, wordsPerMinuteForRate(rate), 0);
    const unsigned flags = espeakCHARS_UTF8 | (markup ? espeakSSML : 0);
    espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
    if (!interrupted && !output->finish(interruption)) interrupted = true;
    if (interrupted) output->drop();
    this->interruption = nullptr;
    logCall("audio end stream=%lu position=%llu %s", stream, (unsigned long long)output->position(),
            interrupted ? "purged" : "spoken");
}

// espeak-ng and the audio output, one of each per process and shared by every voice:
// espeak-ng keeps global state, so utterances are synthesised and played one at a time.
#pragma once

#include "AudioSink.h"

#include <espeak-ng/speak_lib.h>

#include <mutex>
#include <string>

class SpeechEngine {
public:
    // Started on first use; null when espeak-ng or the audio output cannot start.
    static SpeechEngine* shared();

    // Synthesises and plays one utterance, streaming it to the output as espeak-ng
    // produces it; returns when it has been heard or as soon as it is interrupted.
    // 'rate' is the voice's (-10 ... 10); 'markup' hands the text to espeak-ng as SSML.
    void speak(unsigned long stream, const std::string& utf8, bool markup, long rate, Interruption& interruption);

private:
    SpeechEngine(AudioSink* output);
    static int onSamples(short* samples, int count, espeak_EVENT* events);

    AudioSink* output;
    std::mutex speaking;
    Interruption* interruption = nullptr;  // of the utterance being synthesised, null while warming up
    bool interrupted = false;
};

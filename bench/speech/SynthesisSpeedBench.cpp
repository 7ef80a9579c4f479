// espeak-ng's own speed, set up as the Linux voice uses it (synchronous synthesis into
// a callback, English voice): seconds of audio per second of work at the slowest,
// normal and fastest rates, and the time to the first block of samples.
#include <espeak-ng/speak_lib.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>

namespace {

using Clock = std::chrono::steady_clock;

int sampleRate = 0;
long samples = 0;
Clock::time_point firstBlock;

int countSamples(short* wav, int n, espeak_EVENT*) {
    if (wav != nullptr && n > 0) {
        if (samples == 0) firstBlock = Clock::now();
        samples += n;
    }
    return 0;
}

const char paragraph[] =
    "The diagram has twelve nodes and fifteen edges. Node one, the start, is connected to node two. "
    "Node two is a decision with three outgoing edges: yes, no, and maybe. The dotted edge leads to a "
    "comment that says: check the input before saving the file.";

void measure(const char* label, int wordsPerMinute, int repeats) {
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    double work = 0, audio = 0, first = 0;
    for (int i = 0; i < repeats; ++i) {
        samples = 0;
        const auto started = Clock::now();
        espeak_Synth(paragraph, sizeof paragraph, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        work += std::chrono::duration<double>(Clock::now() - started).count();
        first += std::chrono::duration<double, std::milli>(firstBlock - started).count();
        audio += double(samples) / sampleRate;
    }
    std::printf("%-5s %3d wpm: %5.2f s of audio in %6.2f ms, %5.0f x real time; first block after %.3f ms\n", label,
                wordsPerMinute, audio / repeats, work * 1000 / repeats, audio / work, first / repeats);
}

}  // namespace

int main() {
    const auto t0 = Clock::now();
    sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (sampleRate <= 0 || espeak_SetVoiceByName("en") != EE_OK) {
        std::fprintf(stderr, "espeak-ng could not start\n");
        return 1;
    }
    espeak_SetSynthCallback(countSamples);
    std::printf("espeak_Initialize + voice: %.1f ms, %d Hz\n",
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), sampleRate);

    // The first synthesis loads the voice's data; the Linux voice does it once when it starts.
    measure("first", espeakRATE_NORMAL, 1);
    for (int wpm : {espeakRATE_MINIMUM, espeakRATE_NORMAL, espeakRATE_MAXIMUM}) measure("warm", wpm, 10);
    return 0;
}

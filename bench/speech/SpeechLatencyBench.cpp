// How soon speech starts and stops, through Sayvox's natives in a real JVM, with the
// voice writing to a WAV file: the time from _speak returning to the first sample in
// the file, the time _speak and _shutUp take, and what is heard after _shutUp.
#include "NativeNarrator.h"

#include <jni.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double microsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// A file that does not exist yet counts as 0 bytes, so a caller can start polling before the first
// write.
off_t fileSize(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 ? s.st_size : 0;
}

// Sorts its own copy, so the caller's samples keep their order. There must be at least one value,
// since front, back and the quantiles index into it.
void report(const char* what, std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    // Nearest-rank quantile: the 0.5 rounds to the closest index. With 30 values, q = 0.9 gives
    // 0.9 * 29 + 0.5 = 26.6, so index 26.
    const auto at = [&](double q) { return micros[std::size_t(q * double(micros.size() - 1) + 0.5)]; };
    std::printf("%-38s min %8.1f  median %8.1f  p90 %8.1f  max %8.1f us  (n=%zu)\n", what, micros.front(), at(0.5),
                at(0.9), micros.back(), micros.size());
}

// The floor under the first-sample time: the voice speaks on a thread of its own, which
// must wake up after each idle pause, while this thread spins as it does on the file.
std::vector<double> threadWakeUps(int trials) {
    std::mutex mutex;
    std::condition_variable changed;
    bool request = false, done = false;
    // The sleeper's wake-up time in clock ticks; 0 means it has not woken yet in this trial.
    std::atomic<Clock::rep> woke{0};
    std::thread sleeper([&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // The predicate is tested before waiting, so a request made while the sleeper was
            // still storing its last time is not lost.
            changed.wait(lock, [&] { return request || done; });
            if (done) return;
            request = false;
            woke = Clock::now().time_since_epoch().count();
        }
    });
    std::vector<double> micros;
    for (int i = 0; i < trials; ++i) {
        // Gives the sleeper time to go back to an idle wait, so that a real wake-up is timed.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Must come before the request: a time left from the previous trial would end the spin
        // below at once.
        woke = 0;
        const auto sent = Clock::now();
        {
            std::lock_guard<std::mutex> lock(mutex);
            request = true;
        }
        changed.notify_all();
        // Spins instead of blocking, so this thread adds no wake-up of its own to the figure.
        while (woke.load() == 0) {
        }
        micros.push_back(microsBetween(sent, Clock::time_point(Clock::duration(woke.load()))));
    }
    {
        // Set under the mutex, so the sleeper cannot test the predicate, miss the change and then
        // wait for good; join would hang.
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    changed.notify_all();
    sleeper.join();
    return micros;
}

const char* const phrases[] = {
    "Node three, connected to four edges.", "Edge from start to decision.", "Diagram saved.",
    "Selected: process step two.", "Nothing under the cursor.", "Dotted edge, two points.",
};

}  // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::atoi(argv[1]) : 30;
    const std::string audio = std::string(P_tmpdir) + "/sayvox-bench-" + std::to_string(getpid()) + ".wav";
    // Set before _init, which starts the audio file. The process id in the name keeps runs at the
    // same time from sharing a file.
    setenv("SAYVOX_AUDIO_FILE", audio.c_str(), 1);

    JavaVM* jvm = nullptr;
    JNIEnv* env = nullptr;
    JavaVMInitArgs vmArgs{};
    vmArgs.version = JNI_VERSION_1_8;
    if (JNI_CreateJavaVM(&jvm, reinterpret_cast<void**>(&env), &vmArgs) != JNI_OK) {
        std::fprintf(stderr, "cannot create a JVM\n");
        return 1;
    }
    jclass objectClass = env->FindClass("java/lang/Object");
    // AllocObject makes the instance without running a constructor; it only fills the receiver
    // argument of the natives.
    jobject narrator = env->AllocObject(objectClass);  // the natives never look at it

    auto t0 = Clock::now();
    if (!Java_veltra_speech_NativeNarrator__1init(env, narrator)) {
        std::fprintf(stderr, "_init returned false\n");
        return 1;
    }
    std::printf("_init (starts espeak-ng and the audio file): %.1f ms\n", microsBetween(t0, Clock::now()) / 1000);

    std::vector<double> speakCall, firstSample, shutUpCall, heardAfterShutUp;
    for (int i = 0; i < trials; ++i) {
        jstring text = env->NewStringUTF(phrases[i % (sizeof phrases / sizeof *phrases)]);
        // Taken before the call, because samples may reach the file before _speak returns; growth
        // from that point on still counts as the first sample.
        const off_t before = fileSize(audio);
        const auto called = Clock::now();
        Java_veltra_speech_NativeNarrator__1speak(env, narrator, text);
        const auto returned = Clock::now();
        Clock::time_point first{};
        // Polls without sleeping, so the resolution is that of one stat call. The limit of 2 s
        // ends the run if the file never grows.
        while (fileSize(audio) == before) {
            if (Clock::now() - returned > std::chrono::seconds(2)) {
                std::fprintf(stderr, "no audio within 2 s of _speak\n");
                return 1;
            }
        }
        first = Clock::now();
        speakCall.push_back(microsBetween(called, returned));
        firstSample.push_back(microsBetween(returned, first));

        // Lets the phrase get under way, so that _shutUp has speech to cut.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const auto stopping = Clock::now();
        Java_veltra_speech_NativeNarrator__1shutUp(env, narrator);
        shutUpCall.push_back(microsBetween(stopping, Clock::now()));
        // Read straight after _shutUp returns; growth during the following 50 ms is audio that
        // came too late.
        const off_t stoppedAt = fileSize(audio);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Bytes to microseconds of audio, at 2 bytes a sample and 22.050 samples a millisecond:
        // 4410 bytes are 2205 samples, or 100 ms, stored as 100,000 for report.
        heardAfterShutUp.push_back(double(fileSize(audio) - stoppedAt) / 2 / 22.050 * 1000);
        env->DeleteLocalRef(text);
    }

    // Whole texts: how long speakWholeText blocks against the audio it produced.
    double blocked = 0, heard = 0;
    for (int i = 0; i < 3; ++i) {
        jstring text = env->NewStringUTF(phrases[i]);
        const off_t before = fileSize(audio);
        const auto called = Clock::now();
        Java_veltra_speech_NativeNarrator__1speakWholeText(env, narrator, text);
        blocked += microsBetween(called, Clock::now());
        // In microseconds like blocked, so the two divide directly into the real-time factor
        // printed at the end.
        heard += double(fileSize(audio) - before) / 2 / 22.050 * 1000;
        env->DeleteLocalRef(text);
    }

    std::printf("\n%d texts, each cut by _shutUp after 150 ms:\n", trials);
    report("_speak call", speakCall);
    report("_speak return -> first sample in file", firstSample);
    report("_shutUp call (returns once silent)", shutUpCall);
    report("audio written after _shutUp returned", heardAfterShutUp);
    report("bare thread wake-up (same conditions)", threadWakeUps(trials));
    std::printf("_speakWholeText blocked %.0f ms for %.0f ms of audio (real time x %.3f)\n", blocked / 1000, heard / 1000,
                blocked / heard);

    // Comes before DestroyJavaVM, since the native still takes env, and the file is removed last.
    Java_veltra_speech_NativeNarrator__1dispose(env, narrator);
    jvm->DestroyJavaVM();
    unlink(audio.c_str());
    return 0;
}

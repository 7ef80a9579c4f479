// The SpVoice object: a queue of texts spoken in turn by a thread of its own, so that
// an asynchronous Speak returns at once and a synchronous one waits for its turn to end.
#pragma once

#include <sapi.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class SpeechEngine;

class SpVoice final : public ISpVoice {
public:
    explicit SpVoice(SpeechEngine& engine);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) override;
    HRESULT SetRate(LONG rate) override;

private:
    struct Utterance {
        ULONG stream = 0;
        std::string utf8;  // empty for a stop request, which only marks a place in the queue
        bool markup = false;
        LONG rate = 0;
    };
    class PurgeWatch;

    ~SpVoice();
    void purge();
    bool isOver(ULONG stream) const;
    void speakQueued();

    SpeechEngine& engine;
    std::atomic<ULONG> references{1};
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Utterance> waiting;
    unsigned long purges = 0;  // an utterance stops as soon as this changes
    ULONG lastStream = 0;      // numbers go up in queue order
    ULONG speaking = 0;        // the stream being spoken, 0 when none
    ULONG lastDone = 0;        // spoken or stopped: every stream up to here
    ULONG droppedThrough = 0;  // purged from the queue: every stream up to here but the one speaking
    LONG rate = 0;
    bool closing = false;
    std::thread speaker;
};

#include "SpVoice.h"

#include "CallLog.h"
#include "SpeechEngine.h"
#include "Utf16.h"

#include <new>

namespace {

constexpr DWORD knownFlags = SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_FILENAME | SPF_IS_XML | SPF_IS_NOT_XML |
                             SPF_PERSIST_XML | SPF_NLP_SPEAK_PUNC | SPF_PARSE_SAPI | SPF_PARSE_SSML;

// Markup goes to espeak-ng as SSML, its nearest kin of the voice's XML.
bool isMarkup(LPCWSTR text, DWORD flags) {
    if (flags & SPF_IS_NOT_XML) return false;
    if (flags & (SPF_IS_XML | SPF_PARSE_SSML)) return true;
    return text[0] == u'<';
}

}  // namespace

// The interruption of one utterance: any purge after it was taken from the queue.
class SpVoice::PurgeWatch final : public Interruption {
public:
    explicit PurgeWatch(SpVoice& voice) : voice(voice), purgesAtStart(voice.purges) {}

    bool requested() override {
        std::lock_guard<std::mutex> lock(voice.mutex);
        return purged();
    }

    bool waitUntil(SteadyTime deadline) override {
        std::unique_lock<std::mutex> lock(voice.mutex);
        return !voice.changed.wait_until(lock, deadline, [this] { return purged(); });
    }

private:
    bool purged() const { return voice.purges != purgesAtStart; }
    SpVoice& voice;
    const unsigned long purgesAtStart;  // read under the voice's mutex by the constructor's caller
};

SpVoice::SpVoice(SpeechEngine& engine) : engine(engine), speaker(&SpVoice::speakQueued, this) {}

SpVoice::~SpVoice() = default;

HRESULT SpVoice::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (riid != IID_IUnknown && riid != IID_ISpVoice) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<ISpVoice*>(this);
    return S_OK;
}

ULONG SpVoice::AddRef() { return ++references; }

ULONG SpVoice::Release() {
    const ULONG left = --references;
    logCall("Release refs=%u", unsigned(left));
    if (left != 0) return left;
    {
        std::lock_guard<std::mutex> lock(mutex);
        closing = true;
        purge();
    }
    speaker.join();
    delete this;
    return 0;
}

HRESULT SpVoice::Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) {
    if (callLogEnabled()) logCall("Speak flags=0x%08x text=%s", unsigned(flags), hexUnits(text).c_str());
    if ((flags & ~knownFlags) != 0 || ((flags & SPF_IS_XML) && (flags & SPF_IS_NOT_XML))) return E_INVALIDARG;
    if (flags & SPF_IS_FILENAME) return E_NOTIMPL;
    const bool purgeFirst = (flags & SPF_PURGEBEFORESPEAK) != 0;
    if (text == nullptr && !purgeFirst) return E_INVALIDARG;

    // The caller may free its text as soon as we return, while speech goes on.
    Utterance utterance;
    try {
        utterance = {0, text != nullptr ? utf16ToUtf8(text) : std::string(), text != nullptr && isMarkup(text, flags), 0};
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;  // COM methods report, never throw
    }

    std::unique_lock<std::mutex> lock(mutex);
    if (purgeFirst) purge();
    if (text == nullptr && (flags & SPF_ASYNC)) return S_OK;
    // A synchronous stop also queues its (empty) turn, so that it returns only once the
    // utterance it stopped has gone quiet.
    utterance.stream = ++lastStream;
    utterance.rate = rate;
    const ULONG stream = utterance.stream;
    try {
        waiting.push_back(std::move(utterance));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (text != nullptr) logCall("Speak queued stream=%u", unsigned(stream));
    if (streamNumber != nullptr) *streamNumber = stream;
    if (flags & SPF_ASYNC) {
        // Unlocked first, so that the speaker thread, once woken, need not wait for us.
        lock.unlock();
        changed.notify_all();
    } else {
        changed.notify_all();
        changed.wait(lock, [&] { return isOver(stream); });
    }
    return S_OK;
}

HRESULT SpVoice::SetRate(LONG newRate) {
    logCall("SetRate rate=%d", int(newRate));
    std::lock_guard<std::mutex> lock(mutex);
    rate = newRate;
    return S_OK;
}

// Called with the mutex held.
void SpVoice::purge() {
    ++purges;
    if (!waiting.empty()) droppedThrough = waiting.back().stream;
    waiting.clear();
    changed.notify_all();
}

// Called with the mutex held.
bool SpVoice::isOver(ULONG stream) const {
    return lastDone >= stream || (stream <= droppedThrough && stream != speaking);
}

void SpVoice::speakQueued() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return closing || !waiting.empty(); });
        if (closing) return;
        Utterance utterance = std::move(waiting.front());
        waiting.pop_front();
        PurgeWatch watch(*this);
        speaking = utterance.stream;
        lock.unlock();
        if (!utterance.utf8.empty()) engine.speak(utterance.stream, utterance.utf8, utterance.markup, utterance.rate, watch);
        lock.lock();
        speaking = 0;
        lastDone = utterance.stream;
        changed.notify_all();
    }
}

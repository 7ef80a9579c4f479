// The Linux voice behind the COM names, as the speech library and the Speech API's
// other users rely on it. Audio goes to a WAV file; the call log tells what each
// utterance did.
#include <objbase.h>
#include <sapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The process id keeps test runs that go on at the same time from writing to each other's files.
std::string temporaryPath(const char* name) {
    return std::string(P_tmpdir) + "/sayvox-voice-test-" + std::to_string(getpid()) + "-" + name;
}

// The voice reads both variables once, when first used.
const std::string audioFile = temporaryPath("speech.wav");
const std::string callLogFile = temporaryPath("calls.log");
// Runs during static initialisation, before any test can create a voice. Objects in one source
// file are initialised in the order of their definition, so both paths must stay above this line.
const bool environmentSet = [] {
    setenv("SAYVOX_AUDIO_FILE", audioFile.c_str(), 1);
    setenv("SAYVOX_CALL_LOG", callLogFile.c_str(), 1);
    return true;
}();

// The voice keeps both files open to the end; unlinking them at exit is enough.
const struct RemoveFilesAtExit {
    // Static objects are destroyed in reverse order, so the path strings defined earlier are still
    // alive here. On Linux a file can be unlinked while it is open.
    ~RemoveFilesAtExit() {
        unlink(audioFile.c_str());
        unlink(callLogFile.c_str());
    }
} removeFilesAtExit;

constexpr int samplesPerSecond = 22050;

// Takes the data size from bytes 40 to 43 of the WAV header, low byte first, and halves it for
// 16-bit mono samples. If the file cannot be opened the zeroed buffer gives 0.
uint32_t samplesInFile() {
    std::ifstream in(audioFile, std::ios::binary);
    unsigned char h[44] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    return (uint32_t(h[40]) | uint32_t(h[41]) << 8 | uint32_t(h[42]) << 16 | uint32_t(h[43]) << 24) / 2;
}

// Positions count samples. The defaults mark an utterance that was not found: stream 0, not
// spoken, and a length of 0 because begin and end are both -1.
struct Utterance {
    ULONG stream = 0;
    long begin = -1, end = -1;
    bool spoken = false;
    long length() const { return end - begin; }
};

// The utterances the log records from a byte offset on, in the order they ended.
// Stream numbers are per voice: within one voice they name one utterance each.
std::vector<Utterance> utterancesSince(std::streamoff offset) {
    std::vector<Utterance> found;
    // Begin and end are separate log lines, so the begin position waits here under its stream
    // number until the end line turns up.
    std::map<ULONG, long> begins;
    std::ifstream in(callLogFile);
    in.seekg(offset);
    std::string line;
    while (std::getline(in, line)) {
        unsigned long stream = 0, position = 0;
        char outcome[16] = "";
        // sscanf returns how many values it converted, so a line of another kind fails both tests
        // and is skipped. In the second pattern %15s leaves room for the terminator in outcome.
        if (std::sscanf(line.c_str(), "audio begin stream=%lu position=%lu", &stream, &position) == 2)
            begins[ULONG(stream)] = long(position);
        else if (std::sscanf(line.c_str(), "audio end stream=%lu position=%lu %15s", &stream, &position, outcome) == 3)
            found.push_back({ULONG(stream), begins[ULONG(stream)], long(position), std::string(outcome) == "spoken"});
    }
    // An utterance that has begun but not yet ended is not in the result.
    return found;
}

std::streamoff logSize() {
    // Opening with ate puts the read position at the end, so tellg gives the size. A log that does
    // not exist yet counts as empty.
    std::ifstream in(callLogFile, std::ios::ate);
    return in ? std::streamoff(in.tellg()) : 0;
}

long millisSince(Clock::time_point t0) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

// Has to last well beyond the 300 ms that the tests sleep, so that it is still being spoken when
// they interrupt it.
const char16_t* const longText = u"The quick brown fox jumps over the lazy dog, then runs far away into the forest.";

// Gives each test its own voice and its own view of the shared call log. Stream numbers are per
// voice and can recur from test to test, so lookups start at logStart, the size of the log when
// the test began.
class Voice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(environmentSet);
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&voice)));
        logStart = logSize();
    }
    void TearDown() override {
        // voice is null if SetUp failed before creating it or if a test has already released it.
        // The release comes before CoUninitialize, while COM is still initialised on this thread.
        if (voice != nullptr) voice->Release();
        CoUninitialize();
    }

    // Speaks a text to its end and returns its utterance.
    Utterance spoken(const char16_t* text, DWORD flags = SPF_IS_NOT_XML) {
        ULONG stream = 0;
        // Without SPF_ASYNC in flags the call returns after the text has ended, so its end line
        // can be looked up straight away.
        EXPECT_EQ(S_OK, voice->Speak(text, flags, &stream));
        return utterance(stream);
    }

    // This voice's utterance of a stream; stream 0 when it made no sound.
    Utterance utterance(ULONG stream) const {
        for (const Utterance& u : utterancesSince(logStart))
            if (u.stream == stream) return u;
        return {};
    }

    ISpVoice* voice = nullptr;
    std::streamoff logStart = 0;
};

}  // namespace

TEST(Com, CountsInitialisationPerThread) {
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    EXPECT_EQ(S_FALSE, CoInitialize(nullptr));
    HRESULT other = E_FAIL;
    std::thread([&] {
        other = CoInitialize(nullptr);
        CoUninitialize();
    }).join();
    EXPECT_EQ(S_OK, other) << "another thread starts its own count";
    // S_FALSE is a success code and counts as an initialisation, so two calls on this thread need
    // two releases; the other thread has undone its own.
    CoUninitialize();
    CoUninitialize();
    // Starts as a non-null pointer so that the check below proves the failing call cleared it.
    void* object = &other;
    EXPECT_EQ(CO_E_NOTINITIALIZED, CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, &object));
    EXPECT_EQ(nullptr, object);
}

TEST(Com, CreatesOnlyTheVoice) {
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    // Used first as a class that is not registered and later as an interface that the voice does
    // not have.
    const CLSID other = {0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x97}};
    void* object = nullptr;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(other, nullptr, CLSCTX_ALL, IID_ISpVoice, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(E_POINTER, CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, nullptr));
    EXPECT_EQ(E_NOINTERFACE, CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, other, &object));

    IUnknown* unknown = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    // The plain IUnknown pointer stands in as an outer object, which is enough to ask for
    // aggregation.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, CoCreateInstance(CLSID_SpVoice, unknown, CLSCTX_ALL, IID_ISpVoice, &object));
    ISpVoice* voice = nullptr;
    ASSERT_EQ(S_OK, unknown->QueryInterface(IID_ISpVoice, reinterpret_cast<void**>(&voice)));
    // Creation and QueryInterface each took a reference on the same object, so the first release
    // leaves 1 and the second ends it.
    EXPECT_EQ(1u, unknown->Release());
    EXPECT_EQ(0u, voice->Release());
    CoUninitialize();
}

// A null text is refused with or without SPF_ASYNC; the purge tests show the flag that makes it
// acceptable. Two XML flags that contradict each other are an error too, and a file name is turned
// down rather than read out as text.
TEST_F(Voice, RejectsWhatItCannotSpeak) {
    EXPECT_EQ(E_INVALIDARG, voice->Speak(nullptr, SPF_DEFAULT, nullptr));
    EXPECT_EQ(E_INVALIDARG, voice->Speak(nullptr, SPF_ASYNC, nullptr));
    EXPECT_EQ(E_INVALIDARG, voice->Speak(u"x", 0x200, nullptr));
    EXPECT_EQ(E_INVALIDARG, voice->Speak(u"x", SPF_IS_XML | SPF_IS_NOT_XML, nullptr));
    EXPECT_EQ(E_NOTIMPL, voice->Speak(u"speech.txt", SPF_IS_FILENAME, nullptr));
}

TEST_F(Voice, SynchronousSpeakReturnsWhenTheTextHasBeenHeard) {
    const auto t0 = Clock::now();
    const Utterance u = spoken(u"One, two, three.");
    const long took = millisSince(t0);
    EXPECT_TRUE(u.spoken);
    EXPECT_EQ(long(samplesInFile()), u.end) << "the file holds it all on return";
    // Multiplying before dividing keeps the milliseconds in integer arithmetic: 22050 samples give
    // 1000 ms, of which nine tenths, 900 ms, must have passed.
    EXPECT_GE(took, u.length() * 1000 / samplesPerSecond * 9 / 10) << "as long as hearing it takes";
}

TEST_F(Voice, AsynchronousTextsWithoutPurgeAreSpokenInTurn) {
    ULONG first = 0, second = 0;
    const auto t0 = Clock::now();
    EXPECT_EQ(S_OK, voice->Speak(u"One.", SPF_ASYNC, &first));
    EXPECT_EQ(S_OK, voice->Speak(u"Two.", SPF_ASYNC, &second));
    EXPECT_LT(millisSince(t0), 100) << "both queued at once";
    // This synchronous text waits its turn behind the other two, so all three have their end lines
    // in the log once it returns.
    const Utterance third = spoken(u"Three.");
    EXPECT_TRUE(utterance(first).spoken && utterance(second).spoken && third.spoken);
    // Equal positions mean that no sample lies between the texts and none is shared.
    EXPECT_EQ(utterance(first).end, utterance(second).begin);
    EXPECT_EQ(utterance(second).end, third.begin);
}

TEST_F(Voice, PurgeWithoutTextDropsWhatIsSpokenAndWhatWaits) {
    ULONG speaking = 0, waiting = 0;
    voice->Speak(longText, SPF_ASYNC, &speaking);
    voice->Speak(u"Waiting.", SPF_ASYNC, &waiting);
    // Gives the first text time to begin, so the purge meets one text being spoken and one still
    // waiting.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(S_OK, voice->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr));
    const uint32_t atReturn = samplesInFile();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(atReturn, samplesInFile()) << "silent once the purge returned";
    // An utterance missing from the log would also have spoken false, so this first makes sure
    // that the interrupted one was recorded.
    EXPECT_EQ(speaking, utterance(speaking).stream);
    EXPECT_FALSE(utterance(speaking).spoken);
    EXPECT_EQ(0u, utterance(waiting).stream) << "the waiting text never began";
}

TEST_F(Voice, SynchronousSpeakDroppedFromTheQueueReturns) {
    long waitedMillis = -1;
    // The synchronous call blocks until its text is spoken or dropped, so it needs its own thread
    // while this one issues the purge.
    std::thread caller([&] {
        voice->Speak(longText, SPF_ASYNC, nullptr);
        const auto t0 = Clock::now();
        voice->Speak(u"Never heard.", SPF_DEFAULT, nullptr);
        waitedMillis = millisSince(t0);
    });
    std::this_thread::sleep_for(300ms);
    voice->Speak(nullptr, SPF_PURGEBEFORESPEAK | SPF_ASYNC, nullptr);
    caller.join();
    // The caller's clock starts a little after this thread's sleep does, hence 250 and not 300.
    EXPECT_GE(waitedMillis, 250);
    EXPECT_LT(waitedMillis, 1500) << "released by the purge, not after the long text";
}

TEST_F(Voice, CopiesTheTextBeforeReturning) {
    const std::u16string text = u"One two three four five.";
    const Utterance reference = spoken(text.c_str());
    auto* buffer = new char16_t[text.size() + 1];
    std::copy(text.c_str(), text.c_str() + text.size() + 1, buffer);
    ULONG stream = 0;
    voice->Speak(buffer, SPF_ASYNC, &stream);
    // Blanking and freeing the buffer right after the call shows up a voice that reads the text
    // later: it would speak less than the reference or nothing.
    std::fill(buffer, buffer + text.size(), u'\0');
    delete[] buffer;
    spoken(u"", SPF_DEFAULT);  // returns after the text before it
    const Utterance copy = utterance(stream);
    EXPECT_TRUE(copy.spoken);
    // Lengths are compared within 5 percent, not exactly.
    EXPECT_NEAR(reference.length(), copy.length(), reference.length() * 0.05);
}

TEST_F(Voice, SpeaksMarkupAsTextOnlyWhenToldItIsNotXml) {
    const char16_t* markup = u"<emphasis>yes</emphasis>";
    // The length of the audio tells how the markup was taken, since tags that are read out add
    // words to the single one between them.
    const long asText = spoken(markup, SPF_IS_NOT_XML).length();
    const long asXml = spoken(markup, SPF_IS_XML).length();
    const long byFirstCharacter = spoken(markup, SPF_DEFAULT).length();
    EXPECT_GT(asText, 2 * asXml) << "the tags were read out";
    EXPECT_NEAR(asXml, byFirstCharacter, asXml * 0.05) << "text starting with '<' is markup by default";
}

TEST_F(Voice, RateAppliesToLaterTextsAndIsHeldAtItsEnds) {
    const char16_t* text = u"Rate test, one two three.";
    std::map<LONG, long> length;
    // 40 and -40 lie outside the range. SetRate still succeeds, and the last two checks expect
    // them to sound like 10 and -10.
    for (LONG rate : {-10, 0, 10, 40, -40}) {
        EXPECT_EQ(S_OK, voice->SetRate(rate));
        length[rate] = spoken(text).length();
    }
    EXPECT_GT(length[-10], length[0]);
    EXPECT_GT(length[0], length[10]);
    EXPECT_NEAR(length[10], length[40], length[10] * 0.05);
    EXPECT_NEAR(length[-10], length[-40], length[-10] * 0.05);
}

TEST_F(Voice, SpeaksTextWithSurrogates) {
    // 0xD800 is a high surrogate followed by a space instead of its partner; the text must still
    // be spoken to its end.
    const char16_t lone[] = {u'a', 0xD800, u' ', u'b', 0};
    EXPECT_TRUE(spoken(u"a \U0001D11E b").spoken);
    EXPECT_TRUE(spoken(lone).spoken);
}

TEST_F(Voice, ReleaseWhileSpeakingStopsAtOnce) {
    voice->Speak(longText, SPF_ASYNC, nullptr);
    std::this_thread::sleep_for(300ms);
    const auto t0 = Clock::now();
    EXPECT_EQ(0u, voice->Release());
    // Keeps TearDown from releasing the voice a second time.
    voice = nullptr;
    EXPECT_LT(millisSince(t0), 500);
    const uint32_t atReturn = samplesInFile();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(atReturn, samplesInFile());
}

TEST_F(Voice, TwoVoicesTakeTurns) {
    ISpVoice* other = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&other)));
    // Positions run on across voices and tests, so the first utterance should begin at the count
    // the file already holds.
    const long start = long(samplesInFile());
    voice->Speak(u"First voice.", SPF_ASYNC, nullptr);
    other->Speak(u"Second voice.", SPF_DEFAULT, nullptr);
    // Returns once the first voice is through with its own queue; the call on the other voice has
    // already waited for the second text. Both end lines are then in the log.
    spoken(u"", SPF_DEFAULT);
    other->Release();
    // The whole list is read instead of looking up streams, because the two voices may use the
    // same stream number.
    const std::vector<Utterance> both = utterancesSince(logStart);
    // The empty text must not add an utterance of its own.
    ASSERT_EQ(2u, both.size());
    EXPECT_TRUE(both[0].spoken && both[1].spoken);
    EXPECT_EQ(start, both[0].begin);
    EXPECT_EQ(both[0].end, both[1].begin) << "one after the other";
    EXPECT_EQ(long(samplesInFile()), both[1].end);
}

// Sayvox: Java's narrator over one process-wide Speech API voice. The same source
// builds for Windows (COM and SAPI) and for Linux (the stand-in in native/platform/sapi).
#include "NativeNarrator.h"

#include <objbase.h>
#include <sapi.h>

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Created by _init, released by _dispose; null when there is none.
ISpVoice* voice = nullptr;

// Whatever is spoken or waiting is dropped, and markup characters are spoken as text.
constexpr DWORD speakFlags = SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML;
constexpr DWORD speakWholeTextFlags = SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML;
constexpr DWORD shutUpFlags = SPF_PURGEBEFORESPEAK;
static_assert(speakFlags == 19 && speakWholeTextFlags == 18 && shutUpFlags == 2, "speak flags");

// Java's rates run from 0 to 20, the voice's from -10 to 10.
constexpr jint javaSlowestRate = 0;
constexpr jint javaFastestRate = 20;
constexpr jint javaNormalRate = 10;

void releaseVoice() {
    voice->Release();
    voice = nullptr;
}

// Java strings carry no terminator; Speak wants one. Speak copies the text before it
// returns, so the buffer and the Java characters are let go as soon as it has.
// A NUL inside the text would end it there for the voice, and the rest would be
// lost without a word: each one is spoken as a space instead.
void speakText(JNIEnv* env, jstring text, DWORD flags) {
    if (voice == nullptr || text == nullptr) return;
    const jsize n = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (chars == nullptr) return;
    std::unique_ptr<WCHAR[]> buffer(new (std::nothrow) WCHAR[std::size_t(n) + 1]);
    if (buffer != nullptr) {
        std::replace_copy(chars, chars + n, buffer.get(), jchar(0), jchar(' '));
        buffer[n] = 0;
        voice->Speak(buffer.get(), flags, nullptr);
    }
    env->ReleaseStringChars(text, chars);
}

}  // namespace

// A second _init releases the voice of the first rather than losing it; COM's count on
// the calling thread simply goes up again (S_FALSE), as for any thread that already had COM.
JNIEXPORT jboolean JNICALL Java_veltra_speech_NativeNarrator__1init(JNIEnv*, jobject) {
    if (voice != nullptr) releaseVoice();
    if (FAILED(CoInitialize(nullptr))) return JNI_FALSE;
    ISpVoice* created = nullptr;
    const HRESULT hr = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                        reinterpret_cast<void**>(&created));
    if (FAILED(hr)) return JNI_FALSE;  // COM stays initialised on this thread
    voice = created;
    return JNI_TRUE;
}

// Without a voice (never created, or already disposed of) there is nothing to release,
// and COM is left alone: uninitialising it again would take it from under whoever else
// initialised it on this thread.
JNIEXPORT void JNICALL Java_veltra_speech_NativeNarrator__1dispose(JNIEnv*, jobject) {
    if (voice == nullptr) return;
    releaseVoice();
    CoUninitialize();
}

JNIEXPORT void JNICALL Java_veltra_speech_NativeNarrator__1speak(JNIEnv* env, jobject, jstring text) {
    speakText(env, text, speakFlags);
}

JNIEXPORT void JNICALL Java_veltra_speech_NativeNarrator__1speakWholeText(JNIEnv* env, jobject, jstring text) {
    speakText(env, text, speakWholeTextFlags);
}

// Values outside 0 ... 20 are held at its ends before the shift, which therefore
// cannot overflow: the most negative int is the slowest rate, not the fastest.
JNIEXPORT void JNICALL Java_veltra_speech_NativeNarrator__1setRate(JNIEnv*, jobject, jint rate) {
    if (voice == nullptr) return;
    voice->SetRate(std::clamp(rate, javaSlowestRate, javaFastestRate) - javaNormalRate);
}

JNIEXPORT void JNICALL Java_veltra_speech_NativeNarrator__1shutUp(JNIEnv*, jobject) {
    if (voice == nullptr) return;
    voice->Speak(nullptr, shutUpFlags, nullptr);
}

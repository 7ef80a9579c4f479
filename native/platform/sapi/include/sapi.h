// The Speech API voice on Linux, spoken by espeak-ng. Only what the speech library
// calls is declared; ISpVoice derives from IUnknown directly (on Windows it does so
// through the event and notification source interfaces, which nothing here uses).
#pragma once

#include <objbase.h>

enum SPEAKFLAGS {
    SPF_DEFAULT = 0,             // synchronous; markup parsed when the text starts with '<'
    SPF_ASYNC = 1 << 0,          // return once the text is queued
    SPF_PURGEBEFORESPEAK = 1 << 1,  // drop what is being spoken and what waits first
    SPF_IS_FILENAME = 1 << 2,    // not supported here: E_NOTIMPL
    SPF_IS_XML = 1 << 3,
    SPF_IS_NOT_XML = 1 << 4,     // markup characters are spoken as text
    SPF_PERSIST_XML = 1 << 5,
    SPF_NLP_SPEAK_PUNC = 1 << 6,
    SPF_PARSE_SAPI = 1 << 7,
    SPF_PARSE_SSML = 1 << 8,
};

// {96749377-3391-11D2-9EE3-00C04F797396}
extern const CLSID CLSID_SpVoice;
// {6C44DF74-72B9-4992-A1EC-EF996E0422D4}
extern const IID IID_ISpVoice;

class ISpVoice : public IUnknown {
public:
    // Copies the NUL-terminated UTF-16 text before it returns. A null text with
    // SPF_PURGEBEFORESPEAK only stops the voice. The stream number, when asked for,
    // is that of the queued text.
    virtual HRESULT Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) = 0;
    // -10 (slowest) to 10 (fastest), 0 normal; values beyond are held at the ends.
    // Takes effect for texts queued after the call.
    virtual HRESULT SetRate(LONG rate) = 0;

protected:
    ~ISpVoice() = default;
};

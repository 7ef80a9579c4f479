// COM's part of the stand-in: the per-thread initialisation count and the creation of
// the speech voice, the one class registered here.
#include <objbase.h>
#include <sapi.h>

#include "CallLog.h"
#include "SpVoice.h"
#include "SpeechEngine.h"

#include <cstring>
#include <exception>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const CLSID CLSID_SpVoice = {0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};
const IID IID_ISpVoice = {0x6C44DF74, 0x72B9, 0x4992, {0xA1, 0xEC, 0xEF, 0x99, 0x6E, 0x04, 0x22, 0xD4}};

namespace {

// One count per thread, so initialising COM on one thread does not let another create a voice.
thread_local unsigned comInitialisations = 0;

}  // namespace

bool IsEqualGUID(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

HRESULT CoInitialize(LPVOID) {
    // The old count decides: 0 gives S_OK, 1 or more S_FALSE, and both add to the count.
    const HRESULT hr = comInitialisations++ == 0 ? S_OK : S_FALSE;
    logCall("CoInitialize hr=0x%08x", unsigned(hr));
    return hr;
}

void CoUninitialize() {
    logCall("CoUninitialize");
    // Without the test a surplus call would wrap the unsigned count, and CoCreateInstance would
    // take the thread for initialised.
    if (comInitialisations > 0) --comInitialisations;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID riid, LPVOID* object) {
    // The lambda gives every outcome a single exit, so each result is logged once.
    const HRESULT hr = [&]() -> HRESULT {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (comInitialisations == 0) return CO_E_NOTINITIALIZED;
        if (clsid != CLSID_SpVoice) return REGDB_E_CLASSNOTREG;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        if (riid != IID_ISpVoice && riid != IID_IUnknown) return E_NOINTERFACE;
        // Fetched only after all arguments have passed, so a refused request never reaches the
        // engine.
        SpeechEngine* engine = SpeechEngine::shared();
        if (engine == nullptr) return E_FAIL;
        // Callers expect an HRESULT, so standard exceptions from the constructor are turned into
        // one here.
        try {
            *object = static_cast<ISpVoice*>(new SpVoice(*engine));
        } catch (const std::exception&) {  // no memory, or no thread to speak on
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }();
    logCall("CoCreateInstance hr=0x%08x", unsigned(hr));
    return hr;
}

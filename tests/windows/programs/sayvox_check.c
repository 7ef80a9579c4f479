/* Calls the six natives of Sayvox.dll in a Java caller's order, as the JVM would, and
   checks what the library does with JNI, COM and the voice:
   - a fake JNIEnv in which every function the library does not use traps with its name,
     and the used ones count that each GetStringChars is released;
   - the library's COM imports (CoInitialize, CoCreateInstance, CoUninitialize) and the
     voice's Speak, SetRate and Release are intercepted and logged, then passed on to
     the real ones, so the log holds exactly what each native handed over;
   - on 32-bit Windows, that each native takes its own arguments off the stack.
   Checks that need a voice that really speaks are skipped under Wine, whose voice
   methods are stubs, and fail on Windows.

   sayvox_check <Sayvox.dll>    ends with "N passed, N failed, N skipped" */
#define COBJMACROS
#include <windows.h>
#include <objbase.h>
#include <sapi.h>

#include <jni.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static int passed, failed, skipped;
static int underWine;

static void report(int ok, const char* what)
{
    printf("%s  %s\n", ok ? "ok    " : "FAILED", what);
    ok ? ++passed : ++failed;
}

static void summary(void)
{
    printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
    fflush(stdout);
}

/* A check of what the voice itself did: Wine's voice does nothing, so there it is skipped. */
static void reportVoice(int ok, const char* what, HRESULT hr)
{
    if (!ok && underWine) {
        printf("skipped %s (Wine's voice answered 0x%08lx)\n", what, (unsigned long)hr);
        ++skipped;
        return;
    }
    report(ok, what);
}

/* ---- The call log: what the library handed to COM and to the voice ---- */

enum { maxLog = 16, maxEntry = 256 };
static char callLog[maxLog][maxEntry];
static int logged;

static void logCall(const char* entry)
{
    if (logged < maxLog)
        snprintf(callLog[logged], maxEntry, "%s", entry);
    ++logged;
}

/* UTF-16 as ASCII, with \uXXXX for every other code unit, so that the log shows each unit. */
static void describeText(char* out, size_t size, const WCHAR* text)
{
    if (text == NULL) {
        snprintf(out, size, "NULL");
        return;
    }
    size_t n = 0;
    n += snprintf(out + n, size - n, "\"");
    for (; *text && n + 8 < size; ++text)
        n += (*text >= 0x20 && *text < 0x7f) ? snprintf(out + n, size - n, "%c", (char)*text)
                                             : snprintf(out + n, size - n, "\\u%04X", (unsigned)*text);
    snprintf(out + n, size - n, "\"");
}

/* ---- The voice's methods, intercepted on the voice the library created ---- */

static ISpVoiceVtbl realVoice;  /* the methods of the voice that COM created */
static ISpVoiceVtbl loggingVoice;
static HRESULT lastSpeak, lastSetRate;
static ULONG lastRelease = 0xffffffff;

static HRESULT STDMETHODCALLTYPE loggingSpeak(ISpVoice* voice, LPCWSTR text, DWORD flags, ULONG* streamNumber)
{
    char entry[maxEntry], described[maxEntry - 32];
    describeText(described, sizeof described, text);
    snprintf(entry, sizeof entry, "Speak(%s, %lu, %s)", described, (unsigned long)flags, streamNumber ? "&stream" : "NULL");
    logCall(entry);
    return lastSpeak = realVoice.Speak(voice, text, flags, streamNumber);
}

static HRESULT STDMETHODCALLTYPE loggingSetRate(ISpVoice* voice, LONG rate)
{
    char entry[maxEntry];
    snprintf(entry, sizeof entry, "SetRate(%ld)", (long)rate);
    logCall(entry);
    return lastSetRate = realVoice.SetRate(voice, rate);
}

static ULONG STDMETHODCALLTYPE loggingRelease(ISpVoice* voice)
{
    logCall("Release()");
    return lastRelease = realVoice.Release(voice);
}

/* ---- The library's COM imports ---- */

static ISpVoice* createdVoice;
static HRESULT lastCoInitialize;

static HRESULT WINAPI loggingCoInitialize(LPVOID reserved)
{
    logCall(reserved == NULL ? "CoInitialize(NULL)" : "CoInitialize(reserved)");
    return lastCoInitialize = CoInitialize(reserved);
}

static void describeGuid(char* out, size_t size, REFGUID id, REFGUID known, const char* knownName)
{
    if (IsEqualGUID(id, known)) {
        snprintf(out, size, "%s", knownName);
        return;
    }
    snprintf(out, size, "{%08lX-%04X-%04X-...}", (unsigned long)id->Data1, id->Data2, id->Data3);
}

static HRESULT WINAPI loggingCoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object)
{
    char entry[maxEntry], c[64], i[64];
    describeGuid(c, sizeof c, clsid, &CLSID_SpVoice, "CLSID_SpVoice");
    describeGuid(i, sizeof i, iid, &IID_ISpVoice, "IID_ISpVoice");
    snprintf(entry, sizeof entry, "CoCreateInstance(%s, %s, %lu, %s)", c, outer ? "outer" : "NULL", (unsigned long)context, i);
    logCall(entry);
    const HRESULT hr = CoCreateInstance(clsid, outer, context, iid, object);
    if (SUCCEEDED(hr) && IsEqualGUID(iid, &IID_ISpVoice)) {
        /* This one object gets a table of its own: the real methods, three of them logged. */
        ISpVoice* voice = (ISpVoice*)*object;
        realVoice = *voice->lpVtbl;
        loggingVoice = realVoice;
        loggingVoice.Speak = loggingSpeak;
        loggingVoice.SetRate = loggingSetRate;
        loggingVoice.Release = loggingRelease;
        voice->lpVtbl = &loggingVoice;
        createdVoice = voice;
    }
    return hr;
}

static void WINAPI loggingCoUninitialize(void)
{
    logCall("CoUninitialize()");
    CoUninitialize();
}

/* Points the library's import table entries for ole32's functions at the logging ones. */
static int interceptImports(HMODULE library)
{
    const BYTE* base = (const BYTE*)library;
    const IMAGE_NT_HEADERS* nt = (const IMAGE_NT_HEADERS*)(base + ((const IMAGE_DOS_HEADER*)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY* dir = &nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    static const struct { const char* name; void* replacement; } hooks[] = {
        {"CoInitialize", (void*)loggingCoInitialize},
        {"CoCreateInstance", (void*)loggingCoCreateInstance},
        {"CoUninitialize", (void*)loggingCoUninitialize},
    };
    int found = 0;
    for (const IMAGE_IMPORT_DESCRIPTOR* d = (const IMAGE_IMPORT_DESCRIPTOR*)(base + dir->VirtualAddress); d->Name != 0; ++d) {
        if (_stricmp((const char*)(base + d->Name), "ole32.dll") != 0)
            continue;
        const IMAGE_THUNK_DATA* names = (const IMAGE_THUNK_DATA*)(base + d->OriginalFirstThunk);
        IMAGE_THUNK_DATA* addresses = (IMAGE_THUNK_DATA*)(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const char* name = (const char*)((const IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData))->Name;
            for (size_t h = 0; h < sizeof hooks / sizeof hooks[0]; ++h) {
                if (strcmp(name, hooks[h].name) != 0)
                    continue;
                DWORD old;
                VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE, &old);
                addresses->u1.Function = (ULONG_PTR)hooks[h].replacement;
                VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, old, &old);
                ++found;
            }
        }
    }
    return found;
}

/* ---- The fake JNIEnv ---- */

struct FakeString {
    const WCHAR* chars;
    jsize length;
};

static int stringCharsHeld, copyFlagAsked;

static jsize JNICALL fakeGetStringLength(JNIEnv* env, jstring s)
{
    (void)env;
    return ((struct FakeString*)s)->length;
}

/* Always a copy, as a JVM may make one, and no terminator after the characters. */
static const jchar* JNICALL fakeGetStringChars(JNIEnv* env, jstring s, jboolean* isCopy)
{
    (void)env;
    const struct FakeString* f = (const struct FakeString*)s;
    jchar* copy = malloc(sizeof(jchar) * (f->length + 1));
    memcpy(copy, f->chars, sizeof(jchar) * f->length);
    copy[f->length] = 'X';
    if (isCopy != NULL) {
        *isCopy = JNI_TRUE;
        ++copyFlagAsked;
    }
    ++stringCharsHeld;
    return copy;
}

static void JNICALL fakeReleaseStringChars(JNIEnv* env, jstring s, const jchar* chars)
{
    (void)env;
    (void)s;
    --stringCharsHeld;
    free((void*)chars);
}

/* One trap per function of the table, each knowing its own name (jni_slots.h lists them). */
static void trapped(const char* name)
{
    printf("FAILED  the library called JNIEnv's %s, which it has no use for\n", name);
    ++failed;
    summary();
    ExitProcess(1);
}
#define JNI_SLOT(name) static void trap_##name(void) { trapped(#name); }
#include "jni_slots.h"
#undef JNI_SLOT

static struct JNINativeInterface_ functions;
static JNIEnv env = &functions;

static void setUpEnv(void)
{
#define JNI_SLOT(name) functions.name = (__typeof__(functions.name))(void*)trap_##name;
#include "jni_slots.h"
#undef JNI_SLOT
    functions.GetStringLength = fakeGetStringLength;
    functions.GetStringChars = fakeGetStringChars;
    functions.ReleaseStringChars = fakeReleaseStringChars;
}

/* ---- Calling a native as the JVM does ---- */

#if defined(__i386__)
/* cdecl: calls fn with n 32-bit arguments pushed as a stdcall caller pushes them, stores
   its result and returns the number of bytes the callee took off the stack. */
uint32_t callCountingPops(const void* fn, const uint32_t* args, int n, uint32_t* result);
__asm__(".text\n"
        ".globl _callCountingPops\n"
        "_callCountingPops:\n"
        "  pushl %ebp\n"
        "  movl %esp, %ebp\n"
        "  pushl %esi\n"
        "  pushl %ebx\n"
        "  movl 12(%ebp), %esi\n"
        "  movl 16(%ebp), %ecx\n"
        "  movl %esp, %ebx\n"
        "1:\n"
        "  testl %ecx, %ecx\n"
        "  jz 2f\n"
        "  decl %ecx\n"
        "  pushl (%esi,%ecx,4)\n"
        "  jmp 1b\n"
        "2:\n"
        "  call *8(%ebp)\n"
        "  movl 20(%ebp), %ecx\n"
        "  movl %eax, (%ecx)\n"
        "  movl %esp, %eax\n"
        "  subl %ebx, %eax\n"
        "  movl 16(%ebp), %ecx\n"
        "  leal (%eax,%ecx,4), %eax\n"
        "  movl %ebx, %esp\n"
        "  popl %ebx\n"
        "  popl %esi\n"
        "  popl %ebp\n"
        "  ret\n");
#endif

static HMODULE library;
static char poppedNote[64];  /* how the last native left the stack, on 32-bit */
static jobject narrator = (jobject)0x4a4f4221;  /* never used by the library */

enum Arg { none, text, rate };
struct Native {
    const char* name;
    enum Arg arg;
};
static const struct Native init = {"_1init", none}, dispose = {"_1dispose", none}, speak = {"_1speak", text},
                           speakWholeText = {"_1speakWholeText", text}, setRate = {"_1setRate", rate},
                           shutUp = {"_1shutUp", none};

/* The name the JVM looks up: on 32-bit '_', the JNI name and '@' with the argument bytes. */
static void exportName(char* out, size_t size, const struct Native* native)
{
#if defined(__i386__)
    snprintf(out, size, "_Java_veltra_speech_NativeNarrator_%s@%d", native->name, native->arg == none ? 8 : 12);
#else
    snprintf(out, size, "Java_veltra_speech_NativeNarrator_%s", native->name);
#endif
}

static unsigned callNative(const struct Native* native, uintptr_t arg)
{
    char name[128], what[256];
    exportName(name, sizeof name, native);
    const void* fn = (const void*)GetProcAddress(library, name);
    if (fn == NULL) {
        snprintf(what, sizeof what, "Sayvox.dll exports %s", name);
        report(0, what);
        return 0;
    }
#if defined(__i386__)
    const uint32_t args[3] = {(uint32_t)(uintptr_t)&env, (uint32_t)(uintptr_t)narrator, (uint32_t)arg};
    const int n = native->arg == none ? 2 : 3;
    uint32_t result = 0;
    const uint32_t popped = callCountingPops(fn, args, n, &result);
    snprintf(poppedNote, sizeof poppedNote, ", popping its %d bytes", 4 * n);
    if (popped != (uint32_t)(4 * n)) {
        snprintf(what, sizeof what, "%s takes its %d bytes of arguments off the stack (it took %u)", name, 4 * n, (unsigned)popped);
        report(0, what);
    }
    return result & 0xff;
#else
    typedef uintptr_t (*Any)(JNIEnv*, jobject, uintptr_t);
    return (unsigned)(((Any)(uintptr_t)fn)(&env, narrator, arg) & 0xff);
#endif
}

/* ---- The steps, in a Java caller's order ---- */

struct Step {
    const struct Native* native;
    const WCHAR* text;  /* for speak and speakWholeText */
    int rate;           /* for setRate */
    int result;         /* expected from init, -1 for none */
    const char* calls[4];
};

static void runStep(const struct Step* step)
{
    char what[512];
    struct FakeString string = {step->text, step->text ? (jsize)wcslen(step->text) : 0};
    uintptr_t arg = step->native->arg == text ? (uintptr_t)&string : (uintptr_t)(intptr_t)step->rate;
    char argument[160] = "";
    if (step->native->arg == text)
        describeText(argument, sizeof argument, step->text);
    else if (step->native->arg == rate)
        snprintf(argument, sizeof argument, "%d", step->rate);

    logged = 0;
    const int failedBefore = failed;
    const unsigned result = callNative(step->native, arg);
    int same = logged <= maxLog;
    int expectedCalls = 0;
    while (expectedCalls < 4 && step->calls[expectedCalls] != NULL)
        ++expectedCalls;
    same = same && logged == expectedCalls;
    for (int i = 0; same && i < logged; ++i)
        same = strcmp(callLog[i], step->calls[i]) == 0;
    if (!same) {
        printf("        %s(%s) made these calls:\n", step->native->name, argument);
        for (int i = 0; i < logged && i < maxLog; ++i)
            printf("          %s\n", callLog[i]);
        printf("        where these were expected:\n");
        for (int i = 0; i < expectedCalls; ++i)
            printf("          %s\n", step->calls[i]);
    }
    if (step->result >= 0 && (int)result != step->result) {
        same = 0;
        printf("        %s returned %u, expected %d\n", step->native->name, result, step->result);
    }
    if (stringCharsHeld != 0 || copyFlagAsked != 0) {
        same = 0;
        printf("        GetStringChars: %d held after the call, %d asked for the copy flag\n", stringCharsHeld, copyFlagAsked);
        stringCharsHeld = copyFlagAsked = 0;
    }
    snprintf(what, sizeof what, "%s(%s)%s", step->native->name, argument, failed > failedBefore ? " (see above)" : poppedNote);
    report(same && failed == failedBefore, what);
}

#define CALLS(...) {__VA_ARGS__}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: sayvox_check <Sayvox.dll>\n");
        return 2;
    }
    setvbuf(stdout, NULL, _IONBF, 0);
    underWine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != NULL;
    printf("        %s, %d-bit\n", underWine ? "under Wine" : "on Windows", (int)(8 * sizeof(void*)));
    setUpEnv();

    library = LoadLibraryExA(argv[1], NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    report(library != NULL, "Sayvox.dll loads");
    if (library == NULL) {
        summary();
        return 1;
    }
    report(interceptImports(library) == 3, "Sayvox.dll imports CoInitialize, CoCreateInstance and CoUninitialize from ole32.dll");

    static const struct Step firstRun[] = {
        {&init, NULL, 0, 1, CALLS("CoInitialize(NULL)", "CoCreateInstance(CLSID_SpVoice, NULL, 23, IID_ISpVoice)")},
        {&setRate, NULL, 10, -1, CALLS("SetRate(0)")},
        {&setRate, NULL, 0, -1, CALLS("SetRate(-10)")},
        {&setRate, NULL, 20, -1, CALLS("SetRate(10)")},
        {&speak, L"Member selected", 0, -1, CALLS("Speak(\"Member selected\", 19, NULL)")},
        {&speakWholeText, L"Member, 2 associations: Library, Loan", 0, -1,
         CALLS("Speak(\"Member, 2 associations: Library, Loan\", 18, NULL)")},
        {&speak, L"", 0, -1, CALLS("Speak(\"\", 19, NULL)")},
        {&speak, L"<b>Caf\u00e9</b> & \xD83D\xDE00", 0, -1,
         CALLS("Speak(\"<b>Caf\\u00E9</b> & \\uD83D\\uDE00\", 19, NULL)")},
        {&shutUp, NULL, 0, -1, CALLS("Speak(NULL, 2, NULL)")},
    };
    for (size_t i = 0; i < sizeof firstRun / sizeof firstRun[0]; ++i) {
        runStep(&firstRun[i]);
        if (firstRun[i].native == &speak && firstRun[i].text[0] == 'M')
            reportVoice(lastSpeak == S_OK, "the voice took the text", lastSpeak);
        if (firstRun[i].native == &setRate && firstRun[i].rate == 20) {
            LONG now = 0;
            const HRESULT hr = createdVoice ? realVoice.GetRate(createdVoice, &now) : E_POINTER;
            reportVoice(hr == S_OK && now == 10, "the voice's rate is 10 after setRate(20)", hr);
        }
        if (firstRun[i].native == &speakWholeText) {
            SPVOICESTATUS status;
            memset(&status, 0, sizeof status);
            const HRESULT hr = createdVoice ? realVoice.GetStatus(createdVoice, &status, NULL) : E_POINTER;
            reportVoice(hr == S_OK && status.dwRunningState == SPRS_DONE, "speakWholeText returns when the voice is done", hr);
        }
    }
    static const struct Step end = {&dispose, NULL, 0, -1, CALLS("Release()", "CoUninitialize()")};
    runStep(&end);
    report(lastRelease == 0, "dispose released the voice's last reference");

    /* A thread whose COM is already initialised: CoInitialize says S_FALSE, the voice comes all the same. */
    CoInitialize(NULL);
    static const struct Step again[] = {
        {&init, NULL, 0, 1, CALLS("CoInitialize(NULL)", "CoCreateInstance(CLSID_SpVoice, NULL, 23, IID_ISpVoice)")},
        {&dispose, NULL, 0, -1, CALLS("Release()", "CoUninitialize()")},
    };
    runStep(&again[0]);
    report(lastCoInitialize == S_FALSE, "init on a thread with COM already initialised (S_FALSE)");
    runStep(&again[1]);
    CoUninitialize();

    summary();
    return failed ? 1 : 0;
}

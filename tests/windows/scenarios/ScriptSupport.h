// What both scripted editors share: loading the DLLs as a JVM does, finding
// the simulators' control functions in the DLLs the library loaded, and
// waiting for the library's commands.
#pragma once
#include <windows.h>

#include <string>

#include "JavaHost.h"
#include "Report.h"

namespace script {

constexpr unsigned commandTimeoutMs = 10000;

// With its full path, as a JVM loads a library, so that Windows finds the DLLs
// it imports beside it.
inline HMODULE loadLibrary(const char* given)
{
    char path[MAX_PATH];
    if (GetFullPathNameA(given, MAX_PATH, path, nullptr) == 0)
        jw::abortRun(std::string("no such path ") + given);
    HMODULE library = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr)
        jw::abortRun(std::string("could not load ") + path + " (error " + std::to_string(GetLastError()) + ")");
    return library;
}

// The name a JVM looks up: on 32-bit '_', the JNI name and '@' with the argument bytes.
inline FARPROC entryPoint(HMODULE library, const std::string& jniName)
{
    const std::string name = sizeof(void*) == 4 ? "_" + jniName + "@16" : jniName;
    FARPROC entry = GetProcAddress(library, name.c_str());
    if (entry == nullptr)
        jw::abortRun("the library exports no " + name);
    return entry;
}

// A control function of a simulator, from the DLL already loaded beside the library.
template <typename Function>
void bind(Function& function, HMODULE module, const char* name)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (function == nullptr)
        jw::abortRun(std::string("the simulator exports no ") + name);
}

inline bool underWine()
{
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// Waits for the command and checks it came; the index in the log, or -1.
inline int expect(jw::CommandLog& log, int from, char cmd, int element, const std::string& what,
                  unsigned timeoutMs = commandTimeoutMs)
{
    const int at = log.await(
        from, [&](const jw::Command& c) { return c.cmd == cmd && c.element == element; }, timeoutMs);
    std::string line = what + ": '" + std::string(1, cmd) + "' " + std::to_string(element);
    if (at < 0)
        line += " did not come within " + std::to_string(timeoutMs / 1000) + " s; came: " + log.describe(from);
    else if (!log.at(at).libraryWaited)
        line += " came, but the library was not waiting in the listener's wait() while it was taken";
    jw::check(at >= 0 && log.at(at).libraryWaited, line);
    return at;
}

// How the entry point left the Java world when it returned: the stack balanced
// (16 bytes of arguments taken off on 32-bit), no monitor left entered, and a
// bounded number of local references.
inline void checkEntryPointLeftCleanly(const jw::HapticsHost& host, const std::string& entry)
{
    jw::check(host.bytesTaken == 16, entry + " took its 16 bytes of arguments off the stack (it took " +
                                         std::to_string(host.bytesTaken) + ")");
    jw::check(host.monitorsLeftEntered == 0, entry + " returned with no monitor entered through JNI (" +
                                                 std::to_string(host.monitorsLeftEntered) + " left)");
    jw::check(host.peakLocalRefs <= 32, "at most 32 local references live at once (" +
                                            std::to_string(host.peakLocalRefs) + " at most)");
}

} // namespace script

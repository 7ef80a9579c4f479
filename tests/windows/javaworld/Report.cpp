/*
 * Counts and prints a scenario's verdicts under one lock, so that lines and counts from several
 * threads stay whole. The three ways to end, finish(), the exit() hook and abortRun(), share the
 * finished flag: the first to set it prints the summary, and the others print nothing more.
 */
#include "Report.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace jw {

namespace {

std::mutex lock;
int passed, failed, skipped;
bool finished;
FILE* verdicts = stdout;

// Called with lock held; std::mutex is not recursive, so it must not be taken again here.
void printSummary()
{
    std::fprintf(verdicts, "%d passed, %d failed, %d skipped\n", passed, failed, skipped);
    std::fflush(verdicts);
}

// The library ends the process with exit() when a JNI call fails.
void endedByExit()
{
    std::lock_guard<std::mutex> locked(lock);
    if (finished)
        return;
    std::fprintf(verdicts, "FAILED  the process was ended by exit() before the scenario finished\n");
    ++failed;
    finished = true;
    printSummary();
}

struct ExitHook {
    ExitHook() { std::atexit(endedByExit); }
} exitHook;

} // namespace

void reportToPresentOutput()
{
    std::fflush(stdout);
    // The duplicate descriptor still leads to the old output when descriptor 1 is redirected
    // later. Without a buffer, no verdict waits in memory if the process is ended.
    if (FILE* present = _fdopen(_dup(1), "w")) {
        std::setvbuf(present, nullptr, _IONBF, 0);
        verdicts = present;
    }
}

bool check(bool ok, const std::string& what)
{
    std::lock_guard<std::mutex> locked(lock);
    std::fprintf(verdicts, "%s  %s\n", ok ? "ok    " : "FAILED", what.c_str());
    ok ? ++passed : ++failed;
    return ok;
}

void skip(const std::string& what)
{
    std::lock_guard<std::mutex> locked(lock);
    std::fprintf(verdicts, "skipped %s\n", what.c_str());
    ++skipped;
}

void note(const std::string& text)
{
    std::lock_guard<std::mutex> locked(lock);
    std::fprintf(verdicts, "        %s\n", text.c_str());
}

int failures()
{
    std::lock_guard<std::mutex> locked(lock);
    return failed;
}

int finish()
{
    std::lock_guard<std::mutex> locked(lock);
    if (!finished) {
        finished = true;
        printSummary();
    }
    // A run that only skipped checks has passed == 0 and returns 1.
    return failed == 0 && passed > 0 ? 0 : 1;
}

void abortRun(const std::string& why)
{
    {
        std::lock_guard<std::mutex> locked(lock);
        if (!finished) {
            std::fprintf(verdicts, "FAILED  %s\n", why.c_str());
            ++failed;
            finished = true;
            printSummary();
        }
    }
    std::fflush(verdicts);
    ExitProcess(1);
}

namespace {

unsigned watchdogLimit;

DWORD WINAPI watchdog(LPVOID)
{
    Sleep(watchdogLimit * 1000);
    abortRun("the scenario did not finish within " + std::to_string(watchdogLimit) + " s");
}

} // namespace

void startWatchdog(unsigned seconds)
{
    // Set before the thread starts, because the thread reads it.
    watchdogLimit = seconds;
    HANDLE thread = CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr);
    // Closing the handle does not stop the thread.
    if (thread != nullptr)
        CloseHandle(thread);
}

} // namespace jw

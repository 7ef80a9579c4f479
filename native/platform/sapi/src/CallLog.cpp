/*
 * Appends one line per call to a file chosen by an environment variable; logging does nothing when
 * that is unset, empty or cannot be opened.
 */
#include "CallLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex logMutex;

// Opened on the first call and never closed: voices may still log while the process exits.
std::FILE* logFile() {
    // The initialiser runs once, even with several threads, so later changes to the variable have
    // no effect.
    static std::FILE* const file = [] {
        const char* path = std::getenv("SAYVOX_CALL_LOG");
        return path != nullptr && *path != '\0' ? std::fopen(path, "ae") : nullptr;
    }();
    return file;
}

}  // namespace

bool callLogEnabled() { return logFile() != nullptr; }

void logCall(const char* format, ...) {
    std::FILE* file = logFile();
    if (file == nullptr) return;
    std::lock_guard<std::mutex> lock(logMutex);
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    // Flushed at once, so a later crash loses no finished line.
    std::fflush(file);
}

std::string hexUnits(const char16_t* text) {
    if (text == nullptr) return "null";
    std::string out = "[";
    for (const char16_t* p = text; *p != 0; ++p) {
        char unit[8];
        std::snprintf(unit, sizeof unit, p == text ? "%04x" : " %04x", unsigned(*p));
        out += unit;
    }
    return out + "]";
}

// The HL error queue: errors come out in the order they were raised. Thread-safe, because
// the simulator's control interface may queue errors from any thread.
#pragma once

#include <HD/hdDefines.h>

#include <deque>
#include <mutex>

namespace omnisim {

struct QueuedError {
    const char* code;  // an HL error enumerant
    HDErrorInfo info;
};

class ErrorQueue {
public:
    // Beyond this many unread errors the newest are dropped, so a program that never reads
    // the queue cannot grow it without bound.
    static constexpr size_t capacity = 4096;

    void push(const char* code, const HDErrorInfo& info);
    // False when the queue is empty.
    bool pop(QueuedError& out);
    size_t size() const;

private:
    mutable std::mutex mutex;
    std::deque<QueuedError> errors;
};

}  // namespace omnisim

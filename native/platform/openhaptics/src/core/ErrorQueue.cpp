/*
 * Keeps a bounded first-in, first-out list of errors, each operation holding the one mutex
 * throughout.
 */
#include "ErrorQueue.h"

namespace omnisim {

void ErrorQueue::push(const char* code, const HDErrorInfo& info) {
    std::lock_guard<std::mutex> lock(mutex);
    // The entry keeps the code pointer, so that string must outlive it.
    if (errors.size() < capacity) errors.push_back({code, info});
}

bool ErrorQueue::pop(QueuedError& out) {
    std::lock_guard<std::mutex> lock(mutex);
    if (errors.empty()) return false;
    out = errors.front();
    errors.pop_front();
    return true;
}

size_t ErrorQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex);
    return errors.size();
}

}  // namespace omnisim

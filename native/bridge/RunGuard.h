#pragma once
#include <atomic>

// One run of a library at a time. A second start while a run goes on (from
// another Java thread, on another host object) must not reset the state the
// running one uses: it is refused through its own host object instead.
class RunGuard {
public:
    // True when no run was going on; the caller's run then goes on until end().
    bool begin() { return !running.exchange(true); }
    void end() { running = false; }

private:
    std::atomic<bool> running{false};
};

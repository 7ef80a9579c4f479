#pragma once
#include <jni.h>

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

// Refuses a start the way a failed device start is reported: under the host's
// monitor, the failure flag set, the message on standard error and the failure
// line on standard output, then notify(). Uses only the caller's own arguments.
void refuseStart(JNIEnv* env, jobject haptics, const char* failureField, const char* message, const char* failureLine);

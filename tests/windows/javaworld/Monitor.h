// A Java monitor over Windows' own lock and condition variable: re-entrant,
// owned by one thread at a time, and wait() gives the monitor up entirely and
// takes it back at the same depth before it returns, as Java's does.
#pragma once
#include <windows.h>

#include <list>

namespace jw {

class Monitor {
public:
    Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    void enter();
    // False when the calling thread does not own the monitor (Java throws
    // IllegalMonitorStateException then).
    bool exit();
    // Waits until notified, or for timeoutMs when it is not negative.
    bool wait(long timeoutMs = -1);
    bool notifyOne();
    bool notifyAll();

    bool ownedByCurrentThread();
    // Threads in wait() that no notify has chosen yet.
    int waiting();

private:
    struct Waiter {
        bool notified = false;
    };
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
    DWORD owner_ = 0;
    int depth_ = 0;
    std::list<Waiter*> waitSet_;
};

// The monitor held for a scope, as a Java synchronized block holds it.
class Synchronized {
public:
    explicit Synchronized(Monitor& monitor) : monitor_(monitor) { monitor_.enter(); }
    ~Synchronized() { monitor_.exit(); }
    Synchronized(const Synchronized&) = delete;
    Synchronized& operator=(const Synchronized&) = delete;

private:
    Monitor& monitor_;
};

} // namespace jw

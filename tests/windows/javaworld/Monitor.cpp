/*
 * Keeps an owner, a depth and a queue of waiters under one SRW lock that is held only briefly,
 * never for as long as the monitor is owned. Threads wanting ownership and threads in wait() sleep
 * on the same condition variable, so changes wake all of them and each tests its own condition
 * again.
 */
#include "Monitor.h"

namespace jw {

namespace {

class Locked {
public:
    explicit Locked(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~Locked() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

} // namespace

Monitor::Monitor() = default;

void Monitor::enter()
{
    const DWORD me = GetCurrentThreadId();
    Locked locked(lock_);
    while (owner_ != 0 && owner_ != me)
        SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    owner_ = me;
    ++depth_;
}

bool Monitor::exit()
{
    Locked locked(lock_);
    if (owner_ != GetCurrentThreadId())
        return false;
    if (--depth_ == 0) {
        owner_ = 0;
        WakeAllConditionVariable(&changed_);
    }
    return true;
}

bool Monitor::wait(long timeoutMs)
{
    const DWORD me = GetCurrentThreadId();
    Locked locked(lock_);
    if (owner_ != me)
        return false;
    const int depth = depth_;
    owner_ = 0;
    depth_ = 0;
    Waiter waiter;
    // The waiter lives on this stack frame, so a notify or the removal below must take it off the
    // list before the return.
    waitSet_.push_back(&waiter);
    WakeAllConditionVariable(&changed_);

    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs < 0 ? 0 : timeoutMs);
    while (!waiter.notified) {
        DWORD slice = INFINITE;
        if (timeoutMs >= 0) {
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline)
                break;
            // The remainder is worked out again after each wake-up: woken 30 ms into a 100 ms
            // wait, the thread sleeps 70 more.
            slice = static_cast<DWORD>(deadline - now);
        }
        SleepConditionVariableSRW(&changed_, &lock_, slice, 0);
    }
    if (!waiter.notified)
        waitSet_.remove(&waiter);

    // Ownership is awaited without a limit, so a timed wait can return later than its deadline.
    while (owner_ != 0)
        SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    owner_ = me;
    depth_ = depth;
    return true;
}

bool Monitor::notifyOne()
{
    Locked locked(lock_);
    if (owner_ != GetCurrentThreadId())
        return false;
    if (!waitSet_.empty()) {
        // The longest waiter is chosen, but it proceeds only after the notifier gives up the
        // monitor.
        waitSet_.front()->notified = true;
        waitSet_.pop_front();
        WakeAllConditionVariable(&changed_);
    }
    return true;
}

bool Monitor::notifyAll()
{
    Locked locked(lock_);
    if (owner_ != GetCurrentThreadId())
        return false;
    for (Waiter* waiter : waitSet_)
        waiter->notified = true;
    waitSet_.clear();
    WakeAllConditionVariable(&changed_);
    return true;
}

bool Monitor::ownedByCurrentThread()
{
    Locked locked(lock_);
    return owner_ == GetCurrentThreadId();
}

int Monitor::waiting()
{
    Locked locked(lock_);
    return static_cast<int>(waitSet_.size());
}

} // namespace jw

#include <H3DUtil/Threads.h>

#include <chrono>
#include <cstdint>

#if defined(__linux__)
#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace H3DUtil {

namespace {

#if defined(_WIN32)
// As H3DUtil's Windows thread: a one-shot timer, re-armed as soon as the thread wakes,
// due a period less 40 us later. A period is that due time plus the time the system
// takes to wake the thread, and a late period is never made up, so the loop runs below
// the asked rate (under Wine 8, some 650-870 loops a second when 1024 are asked).
class Pacing {
public:
    explicit Pacing(int frequency_) : frequency(frequency_)
    {
        if (frequency <= 0)
            return;
        due.QuadPart = -static_cast<LONGLONG>(1e7 / frequency) + 400; // 100 ns units, relative
        timer = CreateWaitableTimer(nullptr, TRUE, nullptr);
        arm();
    }
    ~Pacing()
    {
        if (timer)
            CloseHandle(timer);
    }
    Pacing(const Pacing&) = delete;
    Pacing& operator=(const Pacing&) = delete;

    void beforePeriod()
    {
        if (frequency <= 0)
            return;
        if (timer)
            WaitForSingleObject(timer, INFINITE);
        else
            Sleep(1);
        arm();
    }
    void afterPeriod()
    {
        if (frequency <= 0)
            std::this_thread::yield();
    }

private:
    void arm()
    {
        if (timer)
            SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
    }

    const int frequency;
    HANDLE timer = nullptr;
    LARGE_INTEGER due{};
};
#else
using Clock = std::chrono::steady_clock;

int64_t monotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// On Linux an absolute deadline on the monotonic clock (steady_clock's own), so that being
// descheduled just before the sleep does not lengthen the period; elsewhere the std:: form.
void sleepUntil(int64_t deadline)
{
#if defined(__linux__)
    timespec t;
    t.tv_sec = deadline / 1000000000;
    t.tv_nsec = deadline % 1000000000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
#else
    std::this_thread::sleep_until(Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(deadline))));
#endif
}

// Deadlines a period apart from the start, so that a period's work does not lengthen
// the next one; more than a period late, counting starts afresh instead of racing to
// catch up.
class Pacing {
public:
    explicit Pacing(int frequency_) : frequency(frequency_), start(monotonicNanoseconds()) {}

    void beforePeriod() {}
    void afterPeriod()
    {
        if (frequency <= 0) {
            std::this_thread::yield();
            return;
        }
        const int64_t second = 1000000000;
        ++periods;
        const int64_t deadline = start + periods * second / frequency;
        const int64_t now = monotonicNanoseconds();
        if (now - deadline > second / frequency) {
            start = now;
            periods = 0;
            return;
        }
        sleepUntil(deadline);
    }

private:
    const int frequency;
    int64_t start;
    int64_t periods = 0;
};
#endif

// Windows' sleeps are as coarse as its timer, 15.6 ms unless a finer one is asked for:
// 1 ms, for as long as a loop runs.
struct FineTimer {
#if defined(_WIN32)
    FineTimer() { timeBeginPeriod(1); }
    ~FineTimer() { timeEndPeriod(1); }
#endif
};

// A haptics loop wants real-time scheduling where the system grants it; without
// the privilege it runs as an ordinary thread (the loop still keeps its deadlines,
// with more jitter).
void applyPriority(PeriodicThreadBase::Priority priority)
{
#if defined(__linux__)
    // The default 50 us timer slack would show up as loop jitter.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    if (priority != PeriodicThreadBase::HIGH_PRIORITY)
        return;
    sched_param p{};
    p.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &p);
#elif defined(_WIN32)
    if (priority == PeriodicThreadBase::HIGH_PRIORITY)
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
#else
    (void)priority;
#endif
}

} // namespace

PeriodicThread::PeriodicThread(Priority priority_, int frequency_)
    : frequency(frequency_), priority(priority_)
{
    thread = std::thread([this] { run(); });
}

PeriodicThread::~PeriodicThread()
{
    {
        std::lock_guard<std::mutex> guard(callbacks_lock);
        stop = true;
    }
    thread.join();
}

void PeriodicThread::synchronousCallback(CallbackFunc func, void* data)
{
    if (inThread()) {
        func(data);
        return;
    }
    std::unique_lock<std::mutex> guard(callbacks_lock);
    if (stop) {
        guard.unlock();
        func(data);
        return;
    }
    long long ticket = ++synchronous_submitted;
    synchronous.push_back(Callback{0, func, data});
    synchronous_done.wait(guard, [&] { return synchronous_completed >= ticket; });
}

// As H3DUtil's: a callback added goes to a list of its own, which the thread takes at
// the start of its next period, so adding one never waits for a period that is running.
int PeriodicThread::asynchronousCallback(CallbackFunc func, void* data)
{
    std::lock_guard<std::mutex> guard(added_lock);
    int id = next_id++;
    added.push_back(Callback{id, func, data});
    return id;
}

bool PeriodicThread::removeAsynchronousCallback(int callback_id)
{
    std::lock_guard<std::mutex> guard(callbacks_lock);
    std::lock_guard<std::mutex> addedGuard(added_lock);
    for (std::list<Callback>* list : {&added, &callbacks}) {
        for (auto i = list->begin(); i != list->end(); ++i) {
            if (i->id == callback_id) {
                list->erase(i);
                return true;
            }
        }
    }
    return false;
}

void PeriodicThread::runCallbacks()
{
    std::unique_lock<std::mutex> guard(callbacks_lock);
    {
        std::lock_guard<std::mutex> addedGuard(added_lock);
        callbacks.splice(callbacks.end(), added);
    }
    // Synchronous ones first, so that a period uses what they handed over.
    if (!synchronous.empty())
        runSynchronous(guard);
    // Held while the periodic ones run: removing one waits for the period's end.
    for (auto i = callbacks.begin(); i != callbacks.end();) {
        if (i->func(i->data) == CALLBACK_DONE)
            i = callbacks.erase(i);
        else
            ++i;
    }
}

void PeriodicThread::run()
{
    [[maybe_unused]] const FineTimer fineTimer;
    applyPriority(priority);
    Pacing pacing(frequency);
    while (true) {
        {
            std::lock_guard<std::mutex> guard(callbacks_lock);
            if (stop)
                break;
        }
        pacing.beforePeriod();
        runCallbacks();
        pacing.afterPeriod();
    }
    // Nobody may stay blocked in synchronousCallback once the thread is gone.
    std::unique_lock<std::mutex> guard(callbacks_lock);
    runSynchronous(guard);
}

void PeriodicThread::runSynchronous(std::unique_lock<std::mutex>& guard)
{
    std::list<Callback> now;
    now.swap(synchronous);
    guard.unlock();
    for (const Callback& c : now)
        c.func(c.data);
    guard.lock();
    synchronous_completed += static_cast<long long>(now.size());
    synchronous_done.notify_all();
}

} // namespace H3DUtil

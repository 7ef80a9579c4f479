#pragma once
#include <H3DUtil/H3DUtil.h>

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace H3DUtil {

/// A mutex with the lock/unlock/tryLock names of H3DUtil.
class H3DUTIL_API MutexLock {
public:
    void lock() { m.lock(); }
    void unlock() { m.unlock(); }
    bool tryLock() { return m.try_lock(); }

private:
    std::mutex m;
};

/// A thread that runs its callbacks once per period.
class H3DUTIL_API PeriodicThreadBase {
public:
    typedef enum { CALLBACK_DONE, CALLBACK_CONTINUE } CallbackCode;
    typedef CallbackCode (*CallbackFunc)(void* data);
    typedef enum { LOW_PRIORITY, NORMAL_PRIORITY, HIGH_PRIORITY } Priority;

    virtual ~PeriodicThreadBase() {}
    /// Runs func once in this thread and returns after it has run.
    virtual void synchronousCallback(CallbackFunc func, void* data) = 0;
    /// Adds func to the callbacks run every period until it returns CALLBACK_DONE;
    /// returns an id for removeAsynchronousCallback.
    virtual int asynchronousCallback(CallbackFunc func, void* data) = 0;
    virtual bool removeAsynchronousCallback(int callback_id) = 0;
    /// Periods per second; -1 when running as fast as possible.
    virtual int getThreadFrequency() = 0;
};

/// The periodic thread: started by the constructor, stopped and joined by the
/// destructor. Periods are kept against absolute deadlines, so a late period
/// does not shift the ones after it; a thread more than a period behind skips ahead.
class H3DUTIL_API PeriodicThread : public PeriodicThreadBase {
public:
    explicit PeriodicThread(Priority priority = NORMAL_PRIORITY, int frequency = -1);
    ~PeriodicThread() override;
    PeriodicThread(const PeriodicThread&) = delete;
    PeriodicThread& operator=(const PeriodicThread&) = delete;

    void synchronousCallback(CallbackFunc func, void* data) override;
    int asynchronousCallback(CallbackFunc func, void* data) override;
    bool removeAsynchronousCallback(int callback_id) override;
    int getThreadFrequency() override { return frequency; }
    bool inThread() const { return std::this_thread::get_id() == thread.get_id(); }

private:
    struct Callback {
        int id;
        CallbackFunc func;
        void* data;
    };
    void run();
    void runCallbacks();
    // Runs the synchronous callbacks waiting now, without the lock, and wakes their callers.
    void runSynchronous(std::unique_lock<std::mutex>& guard);

    const int frequency;
    const Priority priority;
    std::mutex callbacks_lock;
    std::condition_variable synchronous_done;
    std::list<Callback> callbacks;
    // Added since the period began; taken into callbacks at the start of the next.
    std::mutex added_lock;
    std::list<Callback> added;
    std::list<Callback> synchronous;
    long long synchronous_submitted = 0;
    long long synchronous_completed = 0;
    int next_id = 0;
    bool stop = false;
    std::thread thread;
};

/// The thread a haptics device loop runs in, by default at 1024 Hz and high priority.
class H3DUTIL_API HapticThread : public PeriodicThread {
public:
    explicit HapticThread(Priority priority = HIGH_PRIORITY, int frequency = 1024)
        : PeriodicThread(priority, frequency)
    {
    }
};

} // namespace H3DUtil

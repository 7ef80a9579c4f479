#include "SimThread.h"

#include <HAPI/HAPIHapticsDevice.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "Simulator.h"

namespace FalconSim {

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of the calling thread: the work of a loop without the time the thread
// waited for a processor, which on a busy machine swamps a loop's few microseconds.
double threadProcessorSeconds()
{
#ifdef _WIN32
    return steadySeconds(); // no fine per-thread clock there: the wall time
#else
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
}

} // namespace

SimThread::SimThread(int frequency, CallbackFunc renderingCallback, CallbackFunc transferCallback)
    : H3DUtil::HapticThread(H3DUtil::HapticThread::HIGH_PRIORITY, frequency), loop_frequency(frequency),
      rendering_callback(renderingCallback), transfer_callback(transferCallback)
{
}

SimThread::~SimThread() = default;

int SimThread::asynchronousCallback(CallbackFunc func, void* data)
{
    if (func == rendering_callback) {
        // Set before the loop is added: the thread reads them only from then on.
        loop_func = func;
        loop_device = static_cast<HAPI::HAPIHapticsDevice*>(data);
        deviceStarted(loop_device, loop_frequency);
        return H3DUtil::HapticThread::asynchronousCallback(&SimThread::runLoop, this);
    }
    if (func == transfer_callback) {
        transferPosted();
        Relay* relay;
        {
            std::lock_guard<std::mutex> guard(relays_lock);
            relays.push_back(Relay{this, func, data});
            relay = &relays.back();
        }
        return H3DUtil::HapticThread::asynchronousCallback(&SimThread::runTransfer, relay);
    }
    return H3DUtil::HapticThread::asynchronousCallback(func, data);
}

SimThread::CallbackCode SimThread::runLoop(void* self)
{
    SimThread* thread = static_cast<SimThread*>(self);
    const double start = steadySeconds();
    const double processorStart = threadProcessorSeconds();
    const CallbackCode code = thread->loop_func(thread->loop_device);
    loopDone(thread->loop_device, start, steadySeconds() - start, threadProcessorSeconds() - processorStart);
    return code;
}

SimThread::CallbackCode SimThread::runTransfer(void* data)
{
    Relay* relay = static_cast<Relay*>(data);
    const CallbackCode code = relay->func(relay->data);
    if (code == H3DUtil::PeriodicThreadBase::CALLBACK_DONE) {
        SimThread* thread = relay->thread;
        transferTaken(thread->loop_device);
        std::lock_guard<std::mutex> guard(thread->relays_lock);
        thread->relays.remove_if([relay](const Relay& r) { return &r == relay; });
    }
    return code;
}

} // namespace FalconSim

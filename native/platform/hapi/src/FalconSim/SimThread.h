#pragma once
#include <H3DUtil/Threads.h>

#include <list>
#include <mutex>

namespace HAPI {
class HAPIHapticsDevice;
}

namespace FalconSim {

// The haptics thread the simulated Falcon brings along, as a device with its own servo
// thread does: the application's device (an AnyHapticsDevice around the simulated
// Falcon) adds its loop and its transfers here, as it would to a thread of its own.
// Both pass through, and what the simulator counts is noted on the way: the device
// whose loop runs, each loop, each transfer handed over and taken.
class SimThread : public H3DUtil::HapticThread {
public:
    using CallbackFunc = H3DUtil::PeriodicThreadBase::CallbackFunc;
    using CallbackCode = H3DUtil::PeriodicThreadBase::CallbackCode;

    // renderingCallback and transferCallback are HAPI's device loop and transfer.
    SimThread(int frequency, CallbackFunc renderingCallback, CallbackFunc transferCallback);
    ~SimThread() override;

    int asynchronousCallback(CallbackFunc func, void* data) override;

    int frequency() const { return loop_frequency; }
    // The device whose loop runs on this thread, or null.
    HAPI::HAPIHapticsDevice* device() const { return loop_device; }

private:
    struct Relay {
        SimThread* thread;
        CallbackFunc func;
        void* data;
    };
    static CallbackCode runLoop(void* self);
    static CallbackCode runTransfer(void* relay);

    const int loop_frequency;
    const CallbackFunc rendering_callback;
    const CallbackFunc transfer_callback;
    CallbackFunc loop_func = nullptr;
    HAPI::HAPIHapticsDevice* loop_device = nullptr;
    std::mutex relays_lock;
    std::list<Relay> relays;
};

} // namespace FalconSim

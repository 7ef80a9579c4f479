#include <HAPI/AnyHapticsDevice.h>

namespace HAPI {

AnyHapticsDevice::AnyHapticsDevice() {}

AnyHapticsDevice::~AnyHapticsDevice()
{
    // The loop calls into the inner device, which goes before the base destructor runs.
    stopHapticsThread();
}

bool AnyHapticsDevice::initHapticsDevice(int _thread_frequency)
{
    std::string reasons;
    for (const HapticsDeviceRegistration& registration : registeredDevices()) {
        std::unique_ptr<HAPIHapticsDevice> candidate(registration.create_func());
        if (candidate->initHapticsDevice(_thread_frequency)) {
            // A device that brings its own loop thread lends it to us.
            thread = candidate->thread;
            hd = std::move(candidate);
            return true;
        }
        reasons += "\n  " + registration.name + ": " + candidate->getLastErrorMsg();
    }
    last_error_message = "Could not initialize any haptics device." + reasons;
    return false;
}

bool AnyHapticsDevice::releaseHapticsDevice()
{
    bool released = true;
    if (hd) {
        released = hd->releaseHapticsDevice();
        hd.reset();
    }
    return released;
}

void AnyHapticsDevice::updateDeviceValues(DeviceValues& dv, HAPITime dt)
{
    if (hd)
        hd->updateDeviceValues(dv, dt);
    // The inner device's own last output and previous position are never
    // updated: take ours.
    HAPIHapticsDevice::updateDeviceValues(dv, dt);
    calculateVelocity(dv, dt);
}

void AnyHapticsDevice::sendOutput(DeviceOutput& dv, HAPITime dt)
{
    if (hd)
        hd->sendOutput(dv, dt);
}

} // namespace HAPI

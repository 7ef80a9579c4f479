#include <HAPI/AnyHapticsDevice.h>

namespace HAPI {

AnyHapticsDevice::AnyHapticsDevice() {}

// As HAPI's: neither a release nor a stop of the haptics thread.
AnyHapticsDevice::~AnyHapticsDevice() {}

bool AnyHapticsDevice::initHapticsDevice(int _thread_frequency)
{
    for (const HapticsDeviceRegistration& registration : registeredDevices()) {
        std::unique_ptr<HAPIHapticsDevice> candidate(registration.create_func());
        if (candidate->initHapticsDevice(_thread_frequency)) {
            // A device that brings its own loop thread lends it to us.
            thread = candidate->thread;
            hd = std::move(candidate);
            return true;
        }
    }
    // HAPI's own words; the devices' reasons are not passed on.
    last_error_message = "Could not init any haptics device. Make sure one is connected properly. ";
    return false;
}

bool AnyHapticsDevice::releaseHapticsDevice()
{
    bool released = true;
    if (hd) {
        released = hd->releaseHapticsDevice();
        hd.reset();
        thread = NULL;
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

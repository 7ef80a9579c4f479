#pragma once
#include <HAPI/HAPIHapticsDevice.h>

#include <memory>

namespace HAPI {

/// Uses the first registered device class that initialises. In this stand-in
/// that is the simulated Novint Falcon, which is absent when the environment
/// variable VELTRA_SIM_FALCON is "absent".
class HAPI_API AnyHapticsDevice : public HAPIHapticsDevice {
public:
    AnyHapticsDevice();
    /// Does not release the device.
    ~AnyHapticsDevice() override;

    /// The device that initialised, or NULL.
    HAPIHapticsDevice* getActualHapticsDevice() { return hd.get(); }

protected:
    bool initHapticsDevice(int _thread_frequency = 1000) override;
    bool releaseHapticsDevice() override;
    void updateDeviceValues(DeviceValues& dv, HAPITime dt) override;
    void sendOutput(DeviceOutput& dv, HAPITime dt) override;

    std::unique_ptr<HAPIHapticsDevice> hd;
};

} // namespace HAPI

#pragma once
#include <HAPI/HAPIHapticsDevice.h>

namespace HAPI {

// A Novint Falcon with a four-button grip, moved and pressed through the
// FalconSim control interface instead of by a hand. It has no motors: the
// force of each loop is recorded for the control interface to read.
class SimulatedFalcon : public HAPIHapticsDevice {
protected:
    // Fails when VELTRA_SIM_FALCON is "absent": no Falcon is connected.
    bool initHapticsDevice(int _thread_frequency = 1024) override;
    bool releaseHapticsDevice() override;
    void updateDeviceValues(DeviceValues& dv, HAPITime dt) override;
    void sendOutput(DeviceOutput& dv, HAPITime dt) override;
};

} // namespace HAPI

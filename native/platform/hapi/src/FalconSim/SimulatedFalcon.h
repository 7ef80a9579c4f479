#pragma once
#include <HAPI/HAPIHapticsDevice.h>

namespace FalconSim {

class SimThread;

// A Novint Falcon with a four-button grip, moved and pressed through the FalconSim
// control interface instead of by a hand, registered with HAPI as a device class so
// that AnyHapticsDevice finds it. It has no motors: the force of each loop is recorded
// for the control interface to read. It brings its own haptics thread (SimThread), on
// which the application's device runs its loop.
class SimulatedFalcon : public HAPI::HAPIHapticsDevice {
public:
    ~SimulatedFalcon() override;

    // The effects active in a device's haptics loop; read on its haptics thread only.
    static HapticEffectVector& activeEffects(HAPI::HAPIHapticsDevice* device);

protected:
    // Fails when VELTRA_SIM_FALCON is "absent": no Falcon is connected.
    bool initHapticsDevice(int _thread_frequency = 1024) override;
    bool releaseHapticsDevice() override;
    void updateDeviceValues(DeviceValues& dv, HAPI::HAPITime dt) override;
    void sendOutput(DeviceOutput& dv, HAPI::HAPITime dt) override;

private:
    SimThread* own_thread = nullptr;
    HAPI::Vec3 previous_position;
    bool has_previous_position = false;
};

} // namespace FalconSim

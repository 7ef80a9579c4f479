#include "SimulatedFalcon.h"

#include <cstdlib>
#include <cstring>

#include "Simulator.h"

namespace HAPI {

namespace {
HAPIHapticsDevice::HapticsDeviceRegistration registration("SimulatedFalcon",
                                                          &HAPIHapticsDevice::newInstance<SimulatedFalcon>);
}

bool SimulatedFalcon::initHapticsDevice(int)
{
    const char* setting = std::getenv("VELTRA_SIM_FALCON");
    if (setting && std::strcmp(setting, "absent") == 0) {
        last_error_message = "No Novint Falcon connected (VELTRA_SIM_FALCON=absent).";
        return false;
    }
    return true;
}

bool SimulatedFalcon::releaseHapticsDevice()
{
    return true;
}

void SimulatedFalcon::updateDeviceValues(DeviceValues& dv, HAPITime dt)
{
    HAPIHapticsDevice::updateDeviceValues(dv, dt);
    Simulator& sim = simulator();
    {
        std::lock_guard<std::mutex> guard(sim.state_lock);
        dv.position = sim.position;
        dv.button_status = sim.buttons;
    }
    dv.orientation = Rotation();
    calculateVelocity(dv, dt);
}

void SimulatedFalcon::sendOutput(DeviceOutput& dv, HAPITime)
{
    Simulator& sim = simulator();
    std::lock_guard<std::mutex> guard(sim.state_lock);
    sim.output_force = dv.force;
}

} // namespace HAPI

/*
 * Connects a haptics device to the shared Simulator state. Each loop reads the hand's position and
 * buttons from there, and the force computed for the device is recorded there, limited to what the
 * motors give. Both directions take state_lock, because the control interface uses the same fields
 * from other threads.
 */
#include "SimulatedFalcon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Simulator.h"

namespace HAPI {

namespace {
// Constructing this static object registers the device by name when the library is loaded.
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
    // Comes after the new position is stored, since the velocity is derived from it.
    calculateVelocity(dv, dt);
}

// The motors give at most their maximum, in the direction asked; a force that
// is not a number moves nothing. Both are recorded for the control interface.
void SimulatedFalcon::sendOutput(DeviceOutput& dv, HAPITime)
{
    Simulator& sim = simulator();
    const Vec3 f = dv.force;
    const bool finite = std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z);
    const double magnitude = finite ? f.length() : 0;
    std::lock_guard<std::mutex> guard(sim.state_lock);
    if (!finite) {
        ++sim.non_finite_forces;
        sim.output_force = Vec3();
        return;
    }
    sim.largest_force = std::max(sim.largest_force, magnitude);
    // Scaling the whole vector keeps its direction: 17.8 N is multiplied by 0.5 to give 8.9 N.
    sim.output_force = magnitude > Simulator::maxForce ? f * (Simulator::maxForce / magnitude) : f;
}

} // namespace HAPI

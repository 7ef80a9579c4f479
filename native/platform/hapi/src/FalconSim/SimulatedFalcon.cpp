#include "SimulatedFalcon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "SimThread.h"
#include "Simulator.h"

namespace FalconSim {

namespace {
HAPI::HAPIHapticsDevice::HapticsDeviceRegistration registration("SimulatedFalcon",
                                                                &HAPI::HAPIHapticsDevice::newInstance<SimulatedFalcon>);
}

SimulatedFalcon::~SimulatedFalcon()
{
    // Released or never started, the thread is already gone; this is for a device
    // deleted while it runs.
    if (own_thread) {
        deviceStopping(own_thread->device());
        delete own_thread;
    }
}

HAPI::HAPIHapticsDevice::HapticEffectVector& SimulatedFalcon::activeEffects(HAPI::HAPIHapticsDevice* device)
{
    // A member pointer named through this class reaches the protected list of any device.
    return device->*(&SimulatedFalcon::current_force_effects);
}

bool SimulatedFalcon::initHapticsDevice(int frequency)
{
    const char* setting = std::getenv("VELTRA_SIM_FALCON");
    if (setting && std::strcmp(setting, "absent") == 0) {
        setErrorMsg("No Novint Falcon connected (VELTRA_SIM_FALCON=absent).");
        return false;
    }
    has_previous_position = false;
    own_thread = new SimThread(frequency, &HAPIHapticsDevice::hapticRenderingCallback,
                               &HAPIHapticsDevice::transferObjectsCallback);
    thread = own_thread;
    return true;
}

bool SimulatedFalcon::releaseHapticsDevice()
{
    if (own_thread) {
        deviceStopping(own_thread->device());
        delete own_thread;
        own_thread = nullptr;
    }
    thread = NULL;
    return true;
}

void SimulatedFalcon::updateDeviceValues(DeviceValues& dv, HAPI::HAPITime dt)
{
    HAPIHapticsDevice::updateDeviceValues(dv, dt);
    Simulator& sim = simulator();
    {
        std::lock_guard<std::mutex> guard(sim.state_lock);
        dv.position = sim.position;
        dv.button_status = sim.buttons;
    }
    dv.orientation = HAPI::Rotation();
    // A finite difference of our own: the first loop, and a loop with no time since the
    // last, have no velocity.
    dv.velocity = has_previous_position && dt > 0 ? (dv.position - previous_position) / dt : HAPI::Vec3();
    previous_position = dv.position;
    has_previous_position = true;
}

// The motors give at most their maximum, in the direction asked; a force that
// is not a number moves nothing. Both are recorded for the control interface.
void SimulatedFalcon::sendOutput(DeviceOutput& dv, HAPI::HAPITime)
{
    Simulator& sim = simulator();
    const HAPI::Vec3 f = dv.force;
    const bool finite = std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z);
    const double magnitude = finite ? f.length() : 0;
    std::lock_guard<std::mutex> guard(sim.state_lock);
    if (!finite) {
        ++sim.non_finite_forces;
        sim.output_force = HAPI::Vec3();
    } else {
        sim.largest_force = std::max(sim.largest_force, magnitude);
        sim.output_force = magnitude > Simulator::maxForce ? f * (Simulator::maxForce / magnitude) : f;
    }
    sim.recordForce(sim.output_force, previous_position);
}

} // namespace FalconSim

/*
 * Makes the proxy follow the device: each step copies the device position into proxy_position and
 * returns a default output, ignoring the shapes and the time step.
 */
#include <HAPI/GodObjectRenderer.h>
#include <HAPI/HAPIHapticsDevice.h>

namespace HAPI {

GodObjectRenderer::GodObjectRenderer(HAPIFloat _min_distance, bool _secondary_collisions)
    : min_distance(_min_distance), secondary_collisions(_secondary_collisions), proxy_position(-200, -200, -202)
{
}

HAPIForceEffect::EffectOutput GodObjectRenderer::renderHapticsOneStep(HAPIHapticsDevice* hd,
                                                                      const HapticShapeVector&, HAPITime)
{
    // Read before proxy_lock is taken, so the device's lock is not nested inside it.
    const Vec3 device_position = hd->getPosition();
    std::lock_guard<std::mutex> guard(proxy_lock);
    proxy_position = device_position;
    return HAPIForceEffect::EffectOutput();
}

} // namespace HAPI

#include <HAPI/GodObjectRenderer.h>
#include <HAPI/HAPIHapticsDevice.h>

namespace HAPI {

namespace {

const Vec3 uninitialisedProxy(-200, -200, -202);
// The share of the way to the device the proxy goes in a loop with no shape to stop it.
const HAPIFloat freeMotionStep = 0.05;

} // namespace

GodObjectRenderer::GodObjectRenderer() : proxy_position(uninitialisedProxy) {}

HAPIForceEffect::EffectOutput GodObjectRenderer::renderHapticsOneStep(HAPIHapticsDevice* hd,
                                                                      const HapticShapeVector&, HAPITime)
{
    const Vec3 device_position = hd->getPosition();
    std::lock_guard<std::mutex> guard(proxy_lock);
    if (proxy_position == uninitialisedProxy)
        proxy_position = device_position;
    proxy_position = proxy_position + (device_position - proxy_position) * freeMotionStep;
    return HAPIForceEffect::EffectOutput();
}

} // namespace HAPI

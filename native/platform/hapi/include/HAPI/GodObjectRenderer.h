#pragma once
#include <HAPI/HAPIProxyBasedRenderer.h>

#include <mutex>

namespace HAPI {

/// The god-object renderer. In this stand-in shapes give no force or contacts (the
/// simulated Falcon's applications use force effects only), so the proxy moves as
/// HAPI's does with no shape in its way: each loop 5 % of the way from where it is to
/// the device. Before the first haptics loop it reads (-200, -200, -202); the first
/// loop puts it on the device.
class HAPI_API GodObjectRenderer : public HAPIProxyBasedRenderer {
public:
    GodObjectRenderer();

    using HAPIHapticsRenderer::renderHapticsOneStep;
    HAPIForceEffect::EffectOutput renderHapticsOneStep(HAPIHapticsDevice* hd, const HapticShapeVector& shapes,
                                                       HAPITime dt) override;

    inline Vec3 getProxyPosition() override
    {
        std::lock_guard<std::mutex> guard(proxy_lock);
        return proxy_position;
    }

protected:
    std::mutex proxy_lock;
    Vec3 proxy_position;
};

} // namespace HAPI

#pragma once
#include <HAPI/HAPIProxyBasedRenderer.h>

#include <mutex>

namespace HAPI {

/// The god-object renderer. In this stand-in the proxy follows the device and
/// shapes give no force or contacts (the simulated Falcon's applications use
/// force effects only). Before the first haptics loop the proxy reads
/// (-200, -200, -202); from the first loop on it is the device position.
class HAPI_API GodObjectRenderer : public HAPIProxyBasedRenderer {
public:
    GodObjectRenderer(HAPIFloat _min_distance = 1e-7, bool _secondary_collisions = false);

    using HAPIHapticsRenderer::renderHapticsOneStep;
    HAPIForceEffect::EffectOutput renderHapticsOneStep(HAPIHapticsDevice* hd, const HapticShapeVector& shapes,
                                                       HAPITime dt) override;

    inline Vec3 getProxyPosition() override
    {
        std::lock_guard<std::mutex> guard(proxy_lock);
        return proxy_position;
    }

protected:
    HAPIFloat min_distance;
    bool secondary_collisions;
    std::mutex proxy_lock;
    Vec3 proxy_position;
};

} // namespace HAPI

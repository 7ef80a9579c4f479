#pragma once
#include <HAPI/HAPIHapticsRenderer.h>

namespace HAPI {

/// A renderer that keeps a proxy: a point that follows the device but stays on surfaces.
class HAPI_API HAPIProxyBasedRenderer : public HAPIHapticsRenderer {
public:
    /// World coordinates, metres, as the device position.
    virtual Vec3 getProxyPosition() = 0;
};

} // namespace HAPI

#pragma once
#include <HAPI/HAPITypes.h>

#include <H3DUtil/RefCountedClass.h>

namespace HAPI {

/// What a shape's surface feels like to a proxy-based renderer.
class HAPI_API HAPISurfaceObject : public H3DUtil::RefCountedClass {
public:
    /// One contact between the proxy and a shape, in global coordinates.
    struct HAPI_API ContactInfo {
        Vec3 contact_point_global;
        Vec3 probe_position_global;
        Vec3 surface_normal_global;
        Vec3 force_global;
    };

    explicit HAPISurfaceObject(bool use_ref_count_lock = true) : H3DUtil::RefCountedClass(use_ref_count_lock) {}
};

} // namespace HAPI

#pragma once
#include <HAPI/HAPISurfaceObject.h>

namespace HAPI {

/// A spring surface with static and dynamic friction. With relative values the
/// stiffness is a fraction of the device's maximum stiffness.
class HAPI_API FrictionSurface : public HAPISurfaceObject {
public:
    FrictionSurface(HAPIFloat _stiffness = 0.35, HAPIFloat _damping = 0, HAPIFloat _static_friction = 0,
                    HAPIFloat _dynamic_friction = 0, bool _use_relative_values = true,
                    bool _use_ref_count_lock = true)
        : HAPISurfaceObject(_use_ref_count_lock), stiffness(_stiffness), damping(_damping),
          static_friction(_static_friction), dynamic_friction(_dynamic_friction),
          use_relative_values(_use_relative_values)
    {
    }

    HAPIFloat stiffness;
    HAPIFloat damping;
    HAPIFloat static_friction;
    HAPIFloat dynamic_friction;
    bool use_relative_values;
};

} // namespace HAPI

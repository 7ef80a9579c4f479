#include <HAPI/HAPIHapticsDevice.h>
#include <HAPI/HapticShapeConstraint.h>

namespace HAPI {

HapticShapeConstraint::HapticShapeConstraint(Collision::CollisionObject* _col_obj, const HAPIFloat& _spring_constant,
                                             bool _use_ref_count_lock)
    : HAPIForceEffect(_use_ref_count_lock), col_obj(_col_obj), spring_constant(_spring_constant)
{
}

HAPIForceEffect::EffectOutput HapticShapeConstraint::calculateForces(const EffectInput& input)
{
    const Vec3 device_position = input.hd->getPosition();
    // Starts at the origin: an empty set leaves it there and pulls towards it.
    Vec3 closest(0, 0, 0), normal, tex_coord;
    col_obj->closestPoint(device_position, closest, normal, tex_coord);
    return EffectOutput(spring_constant * (closest - device_position));
}

} // namespace HAPI

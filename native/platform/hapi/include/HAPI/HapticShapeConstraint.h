#pragma once
#include <HAPI/CollisionObjects.h>
#include <HAPI/HAPIForceEffect.h>

#include <H3DUtil/AutoRef.h>

namespace HAPI {

/// A spring towards the nearest point of a collision object:
/// F = k (closest point - device position); no damping, no torque.
/// Holds a reference to the object, which dies with the constraint.
class HAPI_API HapticShapeConstraint : public HAPIForceEffect {
public:
    HapticShapeConstraint(Collision::CollisionObject* _col_obj, const HAPIFloat& _spring_constant,
                          bool _use_ref_count_lock = false);

    EffectOutput calculateForces(const EffectInput& input) override;

protected:
    H3DUtil::AutoRef<Collision::CollisionObject> col_obj;
    HAPIFloat spring_constant;
};

} // namespace HAPI

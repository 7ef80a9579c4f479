#pragma once
#include <HAPI/HAPIHapticObject.h>
#include <HAPI/HAPITypes.h>

#include <H3DUtil/RefCountedClass.h>

namespace HAPI {

class HAPIHapticsDevice;

/// A force computed every haptics loop from the device's state. Effects are
/// reference counted: hand them to the device with addEffect and never delete them.
class HAPI_API HAPIForceEffect : public HAPIHapticObject, public H3DUtil::RefCountedClass {
public:
    /// What an effect may read. position, velocity and orientation are copies of the
    /// device's values taken when the input was made; prefer hd->getPosition().
    struct HAPI_API EffectInput {
        EffectInput(HAPIHapticsDevice* _hd, const TimeStamp& dt = 0);
        Vec3 position;
        Vec3 velocity;
        Rotation orientation;
        TimeStamp deltaT;
        HAPIHapticsDevice* hd;
    };

    /// Force in newtons and torque, in world coordinates.
    struct HAPI_API EffectOutput {
        EffectOutput(const Vec3 _force = Vec3(0, 0, 0), const Vec3 _torque = Vec3(0, 0, 0))
            : force(_force), torque(_torque)
        {
        }
        EffectOutput operator+(const EffectOutput& o) const { return EffectOutput(force + o.force, torque + o.torque); }
        EffectOutput operator*(float f) const { return EffectOutput(force * f, torque * f); }
        EffectOutput operator*(double f) const { return EffectOutput(force * f, torque * f); }
        Vec3 force;
        Vec3 torque;
    };

    explicit HAPIForceEffect(bool _use_ref_count_lock = true) : H3DUtil::RefCountedClass(_use_ref_count_lock) {}

    /// Called in the haptics thread, once per loop.
    virtual EffectOutput calculateForces(const EffectInput& input) = 0;
};

} // namespace HAPI

#pragma once
#include <HAPI/HAPIForceEffect.h>

namespace HAPI {

/// A spring from the device to an anchor: F = k (anchor - position) - damping (velocity - anchor velocity),
/// metres, N/m and N s/m. A new anchor is approached by position_interpolation of
/// the remaining jump per loop (1 jumps at once).
class HAPI_API HapticSpring : public HAPIForceEffect {
public:
    explicit HapticSpring(bool _use_ref_count_lock = false);
    HapticSpring(const Vec3& _position, HAPIFloat _spring_constant, bool _use_ref_count_lock = false);
    HapticSpring(const Vec3& _position, HAPIFloat _spring_constant, HAPIFloat _damping,
                 HAPIFloat _position_interpolation = 1, bool _use_ref_count_lock = false);

    EffectOutput calculateForces(const EffectInput& input) override;

    // Plain members, written by the main thread and read by the haptics loop.
    void setPosition(const Vec3& _position) { position = _position; }
    const Vec3& getPosition() const { return position; }
    void setSpringConstant(HAPIFloat k) { spring_constant = k; }
    HAPIFloat getSpringConstant() const { return spring_constant; }
    void setDamping(HAPIFloat d) { damping = d; }
    HAPIFloat getDamping() const { return damping; }
    void setPositionInterpolation(HAPIFloat f) { position_interpolation = f; }
    HAPIFloat getPositionInterpolation() const { return position_interpolation; }
    const Vec3& getLatestForce() const { return force; }

protected:
    Vec3 position;
    HAPIFloat spring_constant;
    HAPIFloat damping;
    HAPIFloat position_interpolation;
    Vec3 force;
    // Where the anchor is on its way to `position`; set at the first loop.
    Vec3 current_position;
    bool first_loop;
};

} // namespace HAPI

/*
 * Computes a damped spring force that pulls the device towards an anchor. Each call of
 * calculateForces first moves the anchor towards the requested position, then derives the force
 * from the device's offset and relative velocity. The anchor is kept between calls, so the result
 * depends on earlier ones.
 */
#include <HAPI/HAPIHapticsDevice.h>
#include <HAPI/HapticSpring.h>

namespace HAPI {

HapticSpring::HapticSpring(bool _use_ref_count_lock)
    : HAPIForceEffect(_use_ref_count_lock), spring_constant(0), damping(0), position_interpolation(1),
      first_loop(true)
{
}

HapticSpring::HapticSpring(const Vec3& _position, HAPIFloat _spring_constant, bool _use_ref_count_lock)
    : HAPIForceEffect(_use_ref_count_lock), position(_position), spring_constant(_spring_constant), damping(0),
      position_interpolation(1), first_loop(true)
{
}

HapticSpring::HapticSpring(const Vec3& _position, HAPIFloat _spring_constant, HAPIFloat _damping,
                           HAPIFloat _position_interpolation, bool _use_ref_count_lock)
    : HAPIForceEffect(_use_ref_count_lock), position(_position), spring_constant(_spring_constant),
      damping(_damping), position_interpolation(_position_interpolation), first_loop(true)
{
}

HAPIForceEffect::EffectOutput HapticSpring::calculateForces(const EffectInput& input)
{
    const Vec3 device_position = input.hd->getPosition();
    const Vec3 device_velocity = input.hd->getVelocity();
    // Starts the anchor at the requested position, so that the first call does not interpolate
    // from an unrelated point.
    if (first_loop) {
        current_position = position;
        first_loop = false;
    }
    Vec3 anchor_velocity;
    if (position_interpolation >= 1) {
        // A jump is not a motion of the anchor: it adds no damping term.
        current_position = position;
    } else {
        const Vec3 previous = current_position;
        // The fraction applies per call, not per second: with 0.25, an anchor at 0 heading for 10
        // goes to 2.5, then 4.375.
        current_position += (position - current_position) * position_interpolation;
        const double dt = input.deltaT;
        if (dt > 0)
            anchor_velocity = (current_position - previous) / dt;
    }
    // Damping acts on velocity relative to the anchor, so a device moving along with it is not
    // braked.
    force = spring_constant * (current_position - device_position) - damping * (device_velocity - anchor_velocity);
    return EffectOutput(force);
}

} // namespace HAPI

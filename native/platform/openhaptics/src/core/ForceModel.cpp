/*
 * Computes effect and coupling forces purely from the arguments, keeping no state between calls.
 * effectForce scales gains and magnitudes by DeviceModel's full-scale figures, and a Callback
 * effect yields zero here.
 */
#include "ForceModel.h"

#include <algorithm>

#include "DeviceModel.h"

namespace omnisim {

Vec3 capped(const Vec3& f, double limit) {
    double l = length(f);
    if (limit <= 0) return Vec3();
    // A force of length 5 under a limit of 2 is scaled by 0.4.
    return l > limit ? f * (limit / l) : f;
}

Vec3 effectForce(EffectType type, const EffectProperties& p, const Vec3& device, const Vec3& velocity) {
    double cap = p.magnitude * DeviceModel::maxForce;
    switch (type) {
    case EffectType::Constant:
        return normalized(p.direction) * cap;
    case EffectType::Spring:
        return capped((p.position - device) * (p.gain * DeviceModel::maxStiffness), cap);
    case EffectType::Viscous:
        return capped(velocity * (-p.gain * DeviceModel::maxDamping), cap);
    case EffectType::Friction: {
        double speed = length(velocity);
        if (speed == 0) return Vec3();
        // At gain 0.5 and 2.5 mm/s this is 0.5 * 3.3 * 0.5 = 0.825 N; the ramp avoids a jump in
        // force around rest.
        double strength = p.gain * DeviceModel::maxForce *
                          std::min(1.0, speed / DeviceModel::frictionSaturationSpeed);
        // The floor at 0 keeps a negative gain or magnitude from pushing along the motion.
        return normalized(velocity) * -std::max(0.0, std::min(strength, cap));
    }
    case EffectType::Callback:
        break;
    }
    return Vec3();
}

Vec3 couplingForce(const Vec3& proxy, const Vec3& device, const Vec3& velocity, double stiffness,
                   double damping) {
    return (proxy - device) * (stiffness * DeviceModel::maxStiffness) -
           velocity * (damping * DeviceModel::maxDamping);
}

}  // namespace omnisim

// Forces the simulated device outputs: the running force effects, and the coupling spring
// that pulls the device towards the proxy while a shape holds or stops it. Positions in
// workspace mm, velocities in mm/s, forces in N along the workspace axes.
//
//   constant  F = magnitude * maxForce * unit(direction)            (zero direction: no force)
//   spring    F = gain * maxStiffness * (position - device), |F| <= magnitude * maxForce
//   viscous   F = -gain * maxDamping * velocity,              |F| <= magnitude * maxForce
//   friction  F = -unit(velocity) * min(gain * maxForce * min(1, |v| / saturation speed),
//                                       magnitude * maxForce)
//   coupling  F = stiffness * maxStiffness * (proxy - device) - damping * maxDamping * velocity
#pragma once

#include "Vec3.h"

namespace omnisim {

enum class EffectType { Constant, Spring, Viscous, Friction, Callback };

struct EffectProperties {
    double gain = 0;
    double magnitude = 0;
    double frequency = 0;
    double duration = 0;
    Vec3 position;   // spring anchor, workspace mm (HL takes it in world coordinates)
    Vec3 direction;  // constant force direction, workspace axes
};

// f, cut to the size limit if longer, direction kept; 0 for a limit <= 0.
Vec3 capped(const Vec3& f, double limit);

Vec3 effectForce(EffectType type, const EffectProperties& p, const Vec3& device, const Vec3& velocity);

Vec3 couplingForce(const Vec3& proxy, const Vec3& device, const Vec3& velocity, double stiffness,
                   double damping);

}  // namespace omnisim

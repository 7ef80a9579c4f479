// Effect forces and the coupling spring, in N from workspace mm.
#include <gtest/gtest.h>

#include "core/DeviceModel.h"
#include "core/ForceModel.h"

using namespace omnisim;

namespace {

// Position and direction may be left out, so that a case gives only what its law uses.
EffectProperties props(double gain, double magnitude, Vec3 position = {}, Vec3 direction = {}) {
    EffectProperties p;
    p.gain = gain;
    p.magnitude = magnitude;
    p.position = position;
    p.direction = direction;
    return p;
}

TEST(ForceModel, EffectsFollowTheirLaws) {
    const double fmax = DeviceModel::maxForce;
    struct Case {
        // Some of the figures worked out: the direction (0, 3, 4) has length 5 and gives the
        // shares 0.6 and 0.8. The spring at gain 0.3 pulls 1.5 N over 5 mm; over 20 mm the same
        // rate would give 6 N, so the magnitude caps it at 0.5 * fmax.
        const char* name;
        EffectType type;
        EffectProperties p;
        Vec3 device, velocity, expected;
    } cases[] = {
        {"constant along the unit direction", EffectType::Constant, props(0.5, 0.5, {}, {0, 3, 4}), {}, {},
         {0, 0.5 * fmax * 0.6, 0.5 * fmax * 0.8}},
        {"constant with no direction", EffectType::Constant, props(0.5, 0.5), {}, {}, {0, 0, 0}},
        {"spring below its cap", EffectType::Spring, props(0.3, 0.5, {10, 0, 0}), {5, 0, 0}, {}, {1.5, 0, 0}},
        {"spring at its cap", EffectType::Spring, props(0.3, 0.5, {10, 0, 0}), {-10, 0, 0}, {}, {0.5 * fmax, 0, 0}},
        {"friction saturated", EffectType::Friction, props(1.0, 0.4), {}, {0, -20, 0}, {0, 0.4 * fmax, 0}},
        {"friction below saturation speed", EffectType::Friction, props(0.2, 1.0), {}, {2.5, 0, 0},
         {-0.2 * fmax * 0.5, 0, 0}},
        {"friction at rest", EffectType::Friction, props(1.0, 1.0), {}, {}, {0, 0, 0}},
        {"friction with zero magnitude", EffectType::Friction, props(1.0, 0.0), {}, {10, 0, 0}, {0, 0, 0}},
        {"viscous", EffectType::Viscous, props(1.0, 1.0), {}, {100, 0, 0}, {-100 * DeviceModel::maxDamping, 0, 0}},
    };
    for (const Case& c : cases) {
        // Friction and viscous forces point against the velocity, hence the opposite signs in the
        // table. At rest friction must be exactly zero, with no direction taken from a zero
        // vector.
        Vec3 f = effectForce(c.type, c.p, c.device, c.velocity);
        EXPECT_NEAR(f.x, c.expected.x, 1e-12) << c.name;
        EXPECT_NEAR(f.y, c.expected.y, 1e-12) << c.name;
        EXPECT_NEAR(f.z, c.expected.z, 1e-12) << c.name;
    }
}

TEST(ForceModel, CouplingPullsTheDeviceTowardsTheProxy) {
    // The proxy comes first and the device second: the device is 2 mm below, so the force on it is
    // positive in z. Swapped arguments would turn the sign.
    Vec3 f = couplingForce({0, 0, 0}, {0, 0, -2}, {}, 1.0, 0);
    EXPECT_NEAR(f.z, 2 * DeviceModel::maxStiffness, 1e-12);
    // With both at the same point the spring part is zero, which leaves only the damping against a
    // device velocity of 10.
    Vec3 damped = couplingForce({0, 0, 0}, {0, 0, 0}, {0, 0, 10}, 1.0, 1.0);
    EXPECT_NEAR(damped.z, -10 * DeviceModel::maxDamping, 1e-12);
}

}  // namespace

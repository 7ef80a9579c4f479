#pragma once
#include <H3DUtil/Vec3d.h>

namespace H3DUtil {
namespace ArithmeticTypes {

/// A rotation as an axis and an angle in radians; the default is no rotation.
/// The stand-in device never turns, so only construction and comparison are needed.
struct H3DUTIL_API Rotationd {
    Rotationd() : axis(1, 0, 0), angle(0) {}
    Rotationd(const Vec3d& _axis, H3DDouble _angle) : axis(_axis), angle(_angle) {}
    Rotationd(H3DDouble x, H3DDouble y, H3DDouble z, H3DDouble a) : axis(x, y, z), angle(a) {}

    Vec3d axis;
    H3DDouble angle;
};

inline bool operator==(const Rotationd& a, const Rotationd& b) { return a.axis == b.axis && a.angle == b.angle; }

} // namespace ArithmeticTypes
} // namespace H3DUtil

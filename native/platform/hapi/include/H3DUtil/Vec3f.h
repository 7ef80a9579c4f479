/*
 * Provides a single-precision vector as a plain value type with inline arithmetic. It knows
 * nothing of the double-precision type: the conversion is a constructor on that side, so this
 * header needs no include of it.
 */
#pragma once
#include <H3DUtil/H3DBasicTypes.h>

#include <cmath>
#include <ostream>

namespace H3DUtil {
namespace ArithmeticTypes {

/// A single-precision 3-vector. Kept for the implicit conversion into Vec3d.
struct H3DUTIL_API Vec3f {
    Vec3f() : x(0), y(0), z(0) {}
    Vec3f(H3DFloat _x, H3DFloat _y, H3DFloat _z) : x(_x), y(_y), z(_z) {}

    // Index 0 is x, 1 is y, and every other value, even a negative one, gives z.
    H3DFloat& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    const H3DFloat& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    H3DFloat x, y, z;
};

inline Vec3f operator+(const Vec3f& a, const Vec3f& b) { return Vec3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3f operator-(const Vec3f& a, const Vec3f& b) { return Vec3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vec3f operator-(const Vec3f& a) { return Vec3f(-a.x, -a.y, -a.z); }
inline Vec3f operator*(const Vec3f& a, float s) { return Vec3f(a.x * s, a.y * s, a.z * s); }
inline Vec3f operator*(float s, const Vec3f& a) { return a * s; }
/// The dot product.
inline H3DFloat operator*(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Compares exactly, without tolerance: 0 equals -0, but a vector holding NaN differs even from
// itself.
inline bool operator==(const Vec3f& a, const Vec3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vec3f& a, const Vec3f& b) { return !(a == b); }
inline std::ostream& operator<<(std::ostream& os, const Vec3f& v) { return os << v.x << " " << v.y << " " << v.z; }

} // namespace ArithmeticTypes
} // namespace H3DUtil

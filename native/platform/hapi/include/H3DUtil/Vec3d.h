/*
 * Does double-precision 3D vector arithmetic entirely inline, on a plain value type with three
 * public components and no invariant between them. Products, lengths and normalising are members;
 * the free operators build on those or on one another, so scaling by a float, int or long ends in
 * the one overload that multiplies by a double. Single-precision vectors enter through an implicit
 * constructor.
 */
#pragma once
#include <H3DUtil/H3DBasicTypes.h>
#include <H3DUtil/Vec3f.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace H3DUtil {
namespace ArithmeticTypes {

/// A double-precision 3-vector, the position and force type of HAPI.
/// Note: `a * b` of two vectors is the dot product and `a % b` the cross product.
struct H3DUTIL_API Vec3d {
    Vec3d() : x(0), y(0), z(0) {}
    Vec3d(H3DDouble _x, H3DDouble _y, H3DDouble _z) : x(_x), y(_y), z(_z) {}
    Vec3d(const Vec3f& v) : x(v.x), y(v.y), z(v.z) {}

    H3DDouble dotProduct(const Vec3d& v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3d crossProduct(const Vec3d& v) const
    {
        // The order is right-handed: (1,0,0) with (0,1,0) gives (0,0,1), and swapping the operands
        // flips the sign.
        return Vec3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    H3DDouble lengthSqr() const { return x * x + y * y + z * z; }
    H3DDouble length() const { return std::sqrt(lengthSqr()); }

    /// Throws std::domain_error for the zero vector.
    void normalize()
    {
        // The length is taken once, before any component changes; (3,0,4) has length 5 and becomes
        // (0.6,0,0.8).
        H3DDouble l = length();
        if (l == 0)
            throw std::domain_error("H3DUtil::Vec3d::normalize: zero length");
        x /= l;
        y /= l;
        z /= l;
    }
    /// Leaves the zero vector as it is.
    void normalizeSafe()
    {
        H3DDouble l = length();
        if (l != 0) {
            x /= l;
            y /= l;
            z /= l;
        }
    }
    bool nearEqual(const Vec3d& v, H3DDouble epsilon = 1e-13) const
    {
        // The limit applies to each component separately and is inclusive; a NaN component makes
        // the result false.
        return std::fabs(x - v.x) <= epsilon && std::fabs(y - v.y) <= epsilon && std::fabs(z - v.z) <= epsilon;
    }

    // Indices aren't range-checked: anything but 0 or 1 gives z.
    H3DDouble& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    const H3DDouble& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    H3DDouble x, y, z;
};

inline Vec3d operator+(const Vec3d& a, const Vec3d& b) { return Vec3d(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3d operator-(const Vec3d& a, const Vec3d& b) { return Vec3d(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vec3d operator-(const Vec3d& a) { return Vec3d(-a.x, -a.y, -a.z); }
inline Vec3d operator*(const Vec3d& a, double s) { return Vec3d(a.x * s, a.y * s, a.z * s); }
inline Vec3d operator*(const Vec3d& a, float s) { return a * static_cast<double>(s); }
// An int converts equally well to float or double, so the exact int and long overloads keep a * 2
// from being ambiguous.
inline Vec3d operator*(const Vec3d& a, int s) { return a * static_cast<double>(s); }
inline Vec3d operator*(const Vec3d& a, long s) { return a * static_cast<double>(s); }
inline Vec3d operator*(double s, const Vec3d& a) { return a * s; }
inline Vec3d operator*(int s, const Vec3d& a) { return a * static_cast<double>(s); }
inline Vec3d operator*(long s, const Vec3d& a) { return a * static_cast<double>(s); }
/// The dot product.
inline H3DDouble operator*(const Vec3d& a, const Vec3d& b) { return a.dotProduct(b); }
/// The cross product.
inline Vec3d operator%(const Vec3d& a, const Vec3d& b) { return a.crossProduct(b); }
// Multiplies by the reciprocal, so s = 0 doesn't throw: under IEEE arithmetic nonzero components
// become infinite and zero ones NaN.
inline Vec3d operator/(const Vec3d& a, double s) { return a * (1.0 / s); }
inline bool operator==(const Vec3d& a, const Vec3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vec3d& a, const Vec3d& b) { return !(a == b); }
inline Vec3d& operator+=(Vec3d& a, const Vec3d& b) { return a = a + b; }
inline Vec3d& operator-=(Vec3d& a, const Vec3d& b) { return a = a - b; }
inline Vec3d& operator*=(Vec3d& a, double s) { return a = a * s; }
inline Vec3d& operator/=(Vec3d& a, double s) { return a = a / s; }
inline std::ostream& operator<<(std::ostream& os, const Vec3d& v) { return os << v.x << " " << v.y << " " << v.z; }

} // namespace ArithmeticTypes
} // namespace H3DUtil

// Three-component vector used throughout the simulator (positions, directions, forces).
#pragma once

#include <cmath>

namespace omnisim {

// Starts as the zero vector, which callers use to mean no direction.
struct Vec3 {
    double x = 0, y = 0, z = 0;

    Vec3() = default;
    Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    // The array must hold at least three values, as for to().
    static Vec3 from(const double* v) { return {v[0], v[1], v[2]}; }
    void to(double* v) const { v[0] = x; v[1] = y; v[2] = z; }

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    // Does not check for zero; normalized() tests the length before dividing.
    Vec3 operator/(double s) const { return {x / s, y / s, z / s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    // Exact comparison without a tolerance, so results that differ by rounding are unequal.
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }
};

inline double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed: x cross y gives z, and swapping the arguments flips the sign.
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vec3& v) { return std::sqrt(dot(v, v)); }
inline double distance(const Vec3& a, const Vec3& b) { return length(a - b); }
// The zero vector stays zero rather than turning into NaNs.
inline Vec3 normalized(const Vec3& v) {
    double l = length(v);
    // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A NaN length fails the test too and gives
    // zero.
    return l > 0 ? v / l : Vec3();
}

}  // namespace omnisim

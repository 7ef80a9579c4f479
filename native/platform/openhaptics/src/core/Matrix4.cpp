/*
 * Builds, multiplies, applies and inverts 4×4 matrices that act on column vectors, so a * b
 * applies b first. The translation sits in m[12] to m[14], OpenGL's column-major layout, and raw
 * arrays are copied in and out in that same order. The builders start from the identity set by the
 * default constructor and write just the elements that differ.
 */
#include "Matrix4.h"

#include <cmath>
#include <utility>

namespace omnisim {

Matrix4::Matrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Matrix4 Matrix4::from(const double* values) {
    Matrix4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = values[i];
    return r;
}

Matrix4 Matrix4::from(const float* values) {
    Matrix4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = values[i];
    return r;
}

// The caller provides room for 16 doubles.
void Matrix4::to(double* values) const {
    for (int i = 0; i < 16; ++i) values[i] = m[i];
}

Matrix4 Matrix4::translation(const Vec3& t) {
    Matrix4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::scale(const Vec3& s) {
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4 Matrix4::rotation(double degrees, const Vec3& axis) {
    Vec3 a = normalized(axis);
    Matrix4 r;
    // An axis without direction gives the identity.
    if (length(a) == 0) return r;
    constexpr double pi = 3.14159265358979323846;  // M_PI is not standard C++
    double rad = degrees * pi / 180.0;
    double c = std::cos(rad), s = std::sin(rad), k = 1 - c;
    // Axis-angle formula, counter-clockwise when the axis points at the viewer: 90 degrees about
    // +z gives c = 0 and s = 1, which takes +x to +y.
    r.at(0, 0) = a.x * a.x * k + c;
    r.at(0, 1) = a.x * a.y * k - a.z * s;
    r.at(0, 2) = a.x * a.z * k + a.y * s;
    r.at(1, 0) = a.y * a.x * k + a.z * s;
    r.at(1, 1) = a.y * a.y * k + c;
    r.at(1, 2) = a.y * a.z * k - a.x * s;
    r.at(2, 0) = a.x * a.z * k - a.y * s;
    r.at(2, 1) = a.y * a.z * k + a.x * s;
    r.at(2, 2) = a.z * a.z * k + c;
    return r;
}

// Maps the box to -1..1 on each axis, with z = -n going to -1 and z = -f to 1. For l = 0 and r =
// 10, x = 10 becomes 2 - 1 = 1. The two bounds of a pair must differ, or the divisions are by
// zero.
Matrix4 Matrix4::ortho(double l, double r, double b, double t, double n, double f) {
    Matrix4 o;
    o.at(0, 0) = 2 / (r - l);
    o.at(1, 1) = 2 / (t - b);
    o.at(2, 2) = -2 / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vec3 Matrix4::transformPoint(const Vec3& p) const {
    double x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    double y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    double z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    double w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Perspective divide. With w = 0 there is no finite point, and the coordinates are returned
    // undivided.
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

Vec3 Matrix4::transformVector(const Vec3& v) const {
    // Leaves out translation and the divide, so directions and offsets keep their meaning.
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Determinant of the upper-left 3×3 part; transformGeometry reads a negative sign as mirroring.
double Matrix4::linearDeterminant() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

bool Matrix4::isIdentity() const {
    Matrix4 id;
    // Exact comparison: a matrix that is off by rounding does not count.
    for (int i = 0; i < 16; ++i)
        if (m[i] != id.m[i]) return false;
    return true;
}

bool invert(const Matrix4& in, Matrix4& out) {
    // Gauss-Jordan elimination with partial pivoting on [A | I].
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Working on a copy lets in and out be the same matrix.
            a[r][c] = in.at(r, c);
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // Just an exact zero counts as singular; a nearly singular matrix still succeeds, with
        // very large entries. On failure out is the identity.
        if (a[pivot][col] == 0) {
            out = Matrix4();
            return false;
        }
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        // Held in a variable because the loop overwrites a[col][col] with 1 partway through.
        double p = a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] /= p;
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0) continue;
            // Saved for the same reason: the element becomes 0 when c reaches col, and later
            // columns still need the factor.
            double f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    // The left half is now the identity, and the right half holds the inverse.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = a[r][c + 4];
    return true;
}

}  // namespace omnisim

// 4x4 matrices in OpenGL's column-major order (element of row r, column c at 4c + r),
// the layout in which HL and GL hand matrices around.
#pragma once

#include "Vec3.h"

namespace omnisim {

struct Matrix4 {
    double m[16];

    Matrix4();  // identity
    static Matrix4 from(const double* values);
    static Matrix4 from(const float* values);
    void to(double* values) const;

    static Matrix4 translation(const Vec3& t);
    static Matrix4 scale(const Vec3& s);
    static Matrix4 rotation(double degrees, const Vec3& axis);  // like glRotate
    static Matrix4 ortho(double l, double r, double b, double t, double n, double f);  // like glOrtho

    double at(int row, int col) const { return m[4 * col + row]; }
    double& at(int row, int col) { return m[4 * col + row]; }

    // this * o in OpenGL terms: o applies first, then this.
    Matrix4 operator*(const Matrix4& o) const;

    Vec3 transformPoint(const Vec3& p) const;   // w = 1, divided by the resulting w
    Vec3 transformVector(const Vec3& v) const;  // w = 0
    // Determinant of the upper-left 3x3 block: negative when the transform mirrors.
    double linearDeterminant() const;
    bool isIdentity() const;
};

// False when the matrix is singular; then the identity is returned in out.
bool invert(const Matrix4& in, Matrix4& out);

}  // namespace omnisim

#pragma once
#include <H3DUtil/Vec3d.h>

namespace H3DUtil {
namespace ArithmeticTypes {

/// A row-major 4x4 matrix of doubles; the default is the identity.
class H3DUTIL_API Matrix4d {
public:
    Matrix4d();
    Matrix4d(H3DDouble m00, H3DDouble m01, H3DDouble m02, H3DDouble m03,
             H3DDouble m10, H3DDouble m11, H3DDouble m12, H3DDouble m13,
             H3DDouble m20, H3DDouble m21, H3DDouble m22, H3DDouble m23,
             H3DDouble m30, H3DDouble m31, H3DDouble m32, H3DDouble m33);

    void setToIdentity();
    /// The general inverse; the zero matrix when this one is singular.
    Matrix4d inverse() const;
    /// The inverse of a rotation, scale and translation with last row (0 0 0 1).
    Matrix4d transformInverse() const;

    H3DDouble getElement(int i, int j) const { return m[i][j]; }
    void setElement(int i, int j, H3DDouble v) { m[i][j] = v; }
    H3DDouble* operator[](int i) { return m[i]; }
    const H3DDouble* operator[](int i) const { return m[i]; }

private:
    H3DDouble m[4][4];
};

Matrix4d operator*(const Matrix4d& a, const Matrix4d& b);
/// Transforms a point (w = 1, divided by the resulting w).
Vec3d operator*(const Matrix4d& a, const Vec3d& v);
bool operator==(const Matrix4d& a, const Matrix4d& b);

} // namespace ArithmeticTypes
} // namespace H3DUtil

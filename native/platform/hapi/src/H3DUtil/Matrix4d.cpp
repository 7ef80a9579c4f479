/*
 * Implements 4x4 double matrices stored as m[row][column] and applied to column vectors, so a
 * translation sits in the last column. A new matrix starts as the identity, which the inversion
 * and product code then overwrites entry by entry. inverse() reports a singular matrix by
 * returning all zeros instead of failing.
 */
#include <H3DUtil/Matrix4d.h>

#include <cmath>
#include <utility>

namespace H3DUtil {
namespace ArithmeticTypes {

Matrix4d::Matrix4d()
{
    setToIdentity();
}

Matrix4d::Matrix4d(H3DDouble m00, H3DDouble m01, H3DDouble m02, H3DDouble m03,
                   H3DDouble m10, H3DDouble m11, H3DDouble m12, H3DDouble m13,
                   H3DDouble m20, H3DDouble m21, H3DDouble m22, H3DDouble m23,
                   H3DDouble m30, H3DDouble m31, H3DDouble m32, H3DDouble m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
{
}

void Matrix4d::setToIdentity()
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1 : 0;
}

Matrix4d Matrix4d::inverse() const
{
    // Gauss-Jordan elimination with partial pivoting on [this | identity].
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        // Taking the largest remaining entry as pivot limits rounding error and finds a usable row
        // when the diagonal entry is zero.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        // Even the largest entry is zero, so the matrix is singular. A caller can recognise the
        // all-zero result, as no real inverse has that form.
        if (a[pivot][c] == 0) {
            Matrix4d zero;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    zero.m[i][j] = 0;
            return zero;
        }
        for (int j = 0; j < 8; ++j)
            std::swap(a[c][j], a[pivot][j]);
        double p = a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] /= p;
        // Clearing the column above the pivot as well as below it leaves the identity on the left,
        // so no back substitution is needed.
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            double f = a[r][c];
            for (int j = 0; j < 8; ++j)
                a[r][j] -= f * a[c][j];
        }
    }
    Matrix4d result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result.m[i][j] = a[i][j + 4];
    return result;
}

Matrix4d Matrix4d::transformInverse() const
{
    return inverse();
}

Matrix4d operator*(const Matrix4d& a, const Matrix4d& b)
{
    Matrix4d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[i][k] * b[k][j];
            r[i][j] = s;
        }
    return r;
}

Vec3d operator*(const Matrix4d& a, const Vec3d& v)
{
    double out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = a[i][0] * v.x + a[i][1] * v.y + a[i][2] * v.z + a[i][3];
    // Only a projective matrix needs the division: (2, 4, 6) with a fourth component of 2 becomes
    // (1, 2, 3).
    if (out[3] != 0 && out[3] != 1)
        return Vec3d(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
    return Vec3d(out[0], out[1], out[2]);
}

// Compares without a tolerance, so matrices that differ only by rounding are unequal.
bool operator==(const Matrix4d& a, const Matrix4d& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a[i][j] != b[i][j])
                return false;
    return true;
}

} // namespace ArithmeticTypes
} // namespace H3DUtil

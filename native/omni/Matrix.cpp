/*
 * Does the 4 x 4 matrix arithmetic on plain values, with no shared state. Products and inverses
 * are built in local storage before the result is assigned, so an output may also be an input.
 * Point transforms go through the homogeneous vector transform, and the in-place multiplications
 * through the general product.
 */
#include "Matrix.h"

#include <cmath>
#include <utility>

Matrix identityMatrix() {
    return {1, 0, 0, 0,
            0, 1, 0, 0,
            0, 0, 1, 0,
            0, 0, 0, 1};
}

Matrix multiplyMatrices(const Matrix& a, const Matrix& b) {
    Matrix result{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            // Here i is the column and j the row. With a translating x by 1 and b scaling by 2,
            // result[12] = 1 * 2 = 2: moved first, then doubled.
            for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * b[4 * k + j];
            result[4 * i + j] = sum;
        }
    }
    return result;
}

Vector4 transformVector(const Matrix& m, const Vector4& v) {
    const double in[4] = {v.x, v.y, v.z, v.w};
    double out[4];
    for (int r = 0; r < 4; ++r) {
        out[r] = 0;
        for (int k = 0; k < 4; ++k) out[r] += m[4 * k + r] * in[k];
    }
    return {out[0], out[1], out[2], out[3]};
}

Point3 transformPoint(const Matrix& m, const Point3& p) {
    const Vector4 v = transformVector(m, {p.x, p.y, p.z, 1});
    // Needs a non-zero w; translations and scales leave it at 1.
    return {v.x / v.w, v.y / v.w, v.z / v.w};
}

bool invertMatrix(const Matrix& m, Matrix& inverse) {
    // Rows of the mathematical matrix, each extended by the matching row of the identity.
    double rows[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            rows[r][c] = m[4 * c + r];
            rows[r][4 + c] = r == c ? 1 : 0;
        }
    }

    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            // Strictly larger, so the first row wins a tie.
            if (std::fabs(rows[r][col]) > std::fabs(rows[pivot][col])) pivot = r;
        }
        // Only an exact 0 counts as singular, so a nearly singular matrix still returns true, with
        // very large elements. Passing this test for all four columns also keeps the divisions by
        // rows[r][r] below from dividing by 0.
        if (rows[pivot][col] == 0) {
            inverse = identityMatrix();
            return false;
        }
        // Swaps all eight columns, so the right half records the row order and no separate
        // permutation is needed.
        if (pivot != col) std::swap(rows[pivot], rows[col]);
        for (int r = col + 1; r < 4; ++r) {
            const double factor = rows[r][col] / rows[col][col];
            rows[r][col] = 0;
            for (int c = col + 1; c < 8; ++c) rows[r][c] -= factor * rows[col][c];
        }
    }

    // Back substitution against each column of the transformed identity.
    double solution[4][4];
    for (int rhs = 0; rhs < 4; ++rhs) {
        // Runs upwards from the last row because each row needs the solutions of the rows below
        // it.
        for (int r = 3; r >= 0; --r) {
            double sum = rows[r][4 + rhs];
            for (int k = r + 1; k < 4; ++k) sum -= rows[r][k] * solution[k][rhs];
            solution[r][rhs] = sum / rows[r][r];
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) inverse[4 * c + r] = solution[r][c];
    }
    return true;
}

Matrix translationMatrix(const Point3& t) {
    Matrix m = identityMatrix();
    // Column 3, rows 0 to 2: 4 * 3 + 0 = 12.
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

Matrix scaleMatrix(const Point3& s) {
    Matrix m = identityMatrix();
    m[0] = s.x;
    m[5] = s.y;
    m[10] = s.z;
    return m;
}

void preMultiply(Matrix& x, const Matrix& first) {
    x = multiplyMatrices(first, x);
}

void postMultiply(Matrix& x, const Matrix& then) {
    x = multiplyMatrices(x, then);
}

double vectorLength(const Point3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double largerOf(double a, double b) {
    return a > b ? a : b;
}

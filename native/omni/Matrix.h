#pragma once
#include <array>

#include "Point3.h"

// 4 x 4 matrices as OpenGL and HL read and take them: 16 doubles in column-major
// order, the element of row r and column c at index 4c + r.
using Matrix = std::array<double, 16>;

// A homogeneous vector (x, y, z, w).
struct Vector4 {
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 0;
};

Matrix identityMatrix();

// The matrix that applies a first and then b (b·a in OpenGL's notation).
Matrix multiplyMatrices(const Matrix& a, const Matrix& b);

// m·v in OpenGL's notation.
Vector4 transformVector(const Matrix& m, const Vector4& v);

// The transform of (p, 1) with x, y, z divided by the resulting w: a projection
// matrix thus yields normalised device coordinates.
Point3 transformPoint(const Matrix& m, const Point3& p);

// LU decomposition with partial pivoting. False, with `inverse` set to the
// identity, when a pivot is exactly 0. `inverse` may be `m` itself.
bool invertMatrix(const Matrix& m, Matrix& inverse);

Matrix translationMatrix(const Point3& t);
Matrix scaleMatrix(const Point3& s);

// x becomes multiplyMatrices(first, x): `first` applies before x.
void preMultiply(Matrix& x, const Matrix& first);
// x becomes multiplyMatrices(x, then): `then` applies after x.
void postMultiply(Matrix& x, const Matrix& then);

double vectorLength(const Point3& v);
double largerOf(double a, double b);

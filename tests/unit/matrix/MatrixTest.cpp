/*
 * Checks the 4x4 matrix functions against worked examples, products written out by hand, and
 * gluProject. Matrices are stored by column as in OpenGL, so row r of column c is element 4 * c +
 * r, and multiplyMatrices(a, b) applies a first. Inverses are checked by multiplying back to the
 * identity. The random matrices come from generators with fixed seeds, so a failing trial comes
 * back on the next run with the same standard library.
 */
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Matrix.h"

namespace {

void expectMatrixNear(const Matrix& expected, const Matrix& actual, double tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

void expectPointNear(const Point3& expected, const Point3& actual, double tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Entries in [-1, 1] with 4 added on the diagonal: diagonally dominant, so
// comfortably invertible, but with no zero anywhere to make the pivoting easy.
Matrix randomWellConditioned(std::mt19937& random) {
    std::uniform_real_distribution<double> entry(-1, 1);
    Matrix m;
    for (double& v : m) v = entry(random);
    // Elements 0, 5, 10 and 15 are the diagonal. After the shift by 4 either way their size is at
    // least 3, while the other three entries of a row add up to at most 3.
    for (int d = 0; d < 4; ++d) m[5 * d] += (entry(random) < 0 ? -4 : 4);
    return m;
}

// A rotation about a random axis, a uniform scale and a translation, as a
// modelview would be.
Matrix randomRigidTransform(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1, 1);
    Point3 axis{unit(random), unit(random), unit(random)};
    // The added 1e-3 keeps the division below finite when the random axis is almost zero, at the
    // price of an axis slightly shorter than one.
    const double length = vectorLength(axis) + 1e-3;
    axis = {axis.x / length, axis.y / length, axis.z / length};
    const double angle = unit(random) * M_PI;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    // Ranges from 0.5 to 2.5, so it never reaches zero and the matrix stays invertible.
    const double scale = 0.5 + (unit(random) + 1);
    Matrix m = identityMatrix();
    // Rotation (Rodrigues), column-major.
    m[0] = t * axis.x * axis.x + c;
    m[1] = t * axis.x * axis.y + s * axis.z;
    m[2] = t * axis.x * axis.z - s * axis.y;
    m[4] = t * axis.x * axis.y - s * axis.z;
    m[5] = t * axis.y * axis.y + c;
    m[6] = t * axis.y * axis.z + s * axis.x;
    m[8] = t * axis.x * axis.z + s * axis.y;
    m[9] = t * axis.y * axis.z - s * axis.x;
    m[10] = t * axis.z * axis.z + c;
    // Only the upper-left 3x3 part is scaled. Elements 3, 7, 11 and 15 keep their identity values,
    // so w stays 1 for a point.
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) m[i] *= scale;
    m[12] = unit(random) * 3;
    m[13] = unit(random) * 3;
    m[14] = unit(random) * 3;
    return m;
}

// What gluPerspective loads, written out.
Matrix perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    // Dividing by 360 instead of 180 converts to radians and halves the angle in one step.
    const double f = 1 / std::tan(fovyDegrees * M_PI / 360);
    Matrix m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    // Makes w equal to -z, by which transformPoint() later divides. Element 15 has to stay 0 for
    // this, as the empty initialiser leaves it.
    m[11] = -1;
    m[14] = 2 * zFar * zNear / (zNear - zFar);
    return m;
}

TEST(MultiplyMatrices, AppliesTheFirstMatrixFirst) {
    const Matrix translate = translationMatrix(Point3{1, 0, 0});
    const Matrix scale = scaleMatrix(Point3{2, 2, 2});
    // Translating first gives 1 + 1 = 2, then scaling gives 4; the other way round it is 1 * 2 =
    // 2, then 2 + 1 = 3.
    expectPointNear(Point3{4, 0, 0}, transformPoint(multiplyMatrices(translate, scale), Point3{1, 0, 0}), 1e-15);
    expectPointNear(Point3{3, 0, 0}, transformPoint(multiplyMatrices(scale, translate), Point3{1, 0, 0}), 1e-15);
}

TEST(MultiplyMatrices, IsTheSecondTimesTheFirstInOpenGLTerms) {
    std::mt19937 random(7);
    const Matrix a = randomWellConditioned(random);
    const Matrix b = randomWellConditioned(random);
    const Matrix product = multiplyMatrices(a, b);
    // Element (row r, column c) of b·a.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double expected = 0;
            for (int k = 0; k < 4; ++k) expected += b[4 * k + r] * a[4 * c + k];
            EXPECT_NEAR(expected, product[4 * c + r], 1e-12) << "row " << r << " column " << c;
        }
    }
}

TEST(Builders, PutTheirVectorWhereOpenGLExpectsIt) {
    const Matrix t = translationMatrix(Point3{1, 2, 3});
    Matrix expected = identityMatrix();
    expected[12] = 1;
    expected[13] = 2;
    expected[14] = 3;
    expectMatrixNear(expected, t, 0);

    const Matrix s = scaleMatrix(Point3{4, 5, 6});
    expected = identityMatrix();
    expected[0] = 4;
    expected[5] = 5;
    expected[10] = 6;
    expectMatrixNear(expected, s, 0);
}

TEST(TransformVector, IgnoresTranslationForADirection) {
    // The scale comes first, so the translation is not scaled: x of the point becomes 1 * 2 + 10 =
    // 12. With w = 0 the translation drops out and x is 2.
    const Matrix m = multiplyMatrices(scaleMatrix(Point3{2, 3, 4}), translationMatrix(Point3{10, 20, 30}));
    const Vector4 direction = transformVector(m, Vector4{1, 1, 1, 0});
    EXPECT_DOUBLE_EQ(2, direction.x);
    EXPECT_DOUBLE_EQ(3, direction.y);
    EXPECT_DOUBLE_EQ(4, direction.z);
    EXPECT_DOUBLE_EQ(0, direction.w);
    const Vector4 point = transformVector(m, Vector4{1, 1, 1, 1});
    EXPECT_DOUBLE_EQ(12, point.x);
    EXPECT_DOUBLE_EQ(23, point.y);
    EXPECT_DOUBLE_EQ(34, point.z);
    EXPECT_DOUBLE_EQ(1, point.w);
}

TEST(TransformPoint, DividesByWSoAProjectionGivesDeviceCoordinates) {
    // Half of the 40 degree view angle is 20, so at this distance the near plane reaches 1 up and
    // down, and 1.5 sideways with the aspect of 1.5.
    const double zNear = 1 / std::tan(20 * M_PI / 180);
    const Matrix projection = perspective(40, 1.5, zNear, zNear + 2);
    // The top-right corner of the near plane (2 units high) and a far-plane point.
    expectPointNear(Point3{1, 1, -1}, transformPoint(projection, Point3{1.5, 1, -zNear}), 1e-12);
    EXPECT_NEAR(1, transformPoint(projection, Point3{0, 0, -(zNear + 2)}).z, 1e-12);
}

TEST(TransformPoint, AgreesWithGluProject) {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> unit(-1, 1);
    const GLint viewport[4] = {10, 20, 640, 480};
    int compared = 0;
    for (int trial = 0; trial < 500; ++trial) {
        const Matrix modelview = randomRigidTransform(random);
        // Even trials use a perspective with a view angle from 20 to 140 degrees; odd ones use a
        // general matrix, whose w depends on all coordinates.
        const Matrix projection = trial % 2 == 0
            ? perspective(20 + 60 * (unit(random) + 1), 0.5 + (unit(random) + 1), 0.5, 20)
            : randomWellConditioned(random);
        const Point3 p{unit(random) * 2, unit(random) * 2, unit(random) * 2};
        // Stay away from w = 0, where both results are meaningless.
        const Vector4 clip = transformVector(multiplyMatrices(modelview, projection), Vector4{p.x, p.y, p.z, 1});
        if (std::fabs(clip.w) < 0.1) continue;

        GLdouble wx, wy, wz;
        ASSERT_EQ(GL_TRUE, gluProject(p.x, p.y, p.z, modelview.data(), projection.data(), viewport, &wx, &wy, &wz));
        const Point3 ndc = transformPoint(multiplyMatrices(modelview, projection), p);
        // Grows with the window coordinates, because a small w makes them large and their rounding
        // error with them.
        const double tolerance = 1e-9 * (1 + std::fabs(wx) + std::fabs(wy));
        // Maps -1..1 to the viewport: x = -1 lands on 10 and x = 1 on 10 + 640 = 650. Depth goes
        // to 0..1 in the same way.
        EXPECT_NEAR(wx, viewport[0] + viewport[2] * (ndc.x + 1) / 2, tolerance) << "trial " << trial;
        EXPECT_NEAR(wy, viewport[1] + viewport[3] * (ndc.y + 1) / 2, tolerance) << "trial " << trial;
        EXPECT_NEAR(wz, (ndc.z + 1) / 2, 1e-9 * (1 + std::fabs(wz))) << "trial " << trial;
        compared++;
    }
    // Makes sure that skipping trials near w = 0 has not left the test with too little to compare.
    EXPECT_GT(compared, 400);
}

TEST(InvertMatrix, RandomWellConditionedMatricesGiveTheIdentity) {
    std::mt19937 random(1);
    for (int trial = 0; trial < 1000; ++trial) {
        const Matrix m = trial % 2 == 0 ? randomWellConditioned(random) : randomRigidTransform(random);
        Matrix inverse;
        ASSERT_TRUE(invertMatrix(m, inverse)) << "trial " << trial;
        expectMatrixNear(identityMatrix(), multiplyMatrices(m, inverse), 1e-9);
        expectMatrixNear(identityMatrix(), multiplyMatrices(inverse, m), 1e-9);
    }
}

TEST(InvertMatrix, PivotsPastAZeroOnTheDiagonal) {
    // A permutation with zeros on the whole diagonal: only row swaps can invert it.
    Matrix m{};
    // Indices are written as 4 * column + row. The entries are powers of two, whose reciprocals
    // are exact, so the tight tolerance below can hold.
    m[4 * 1 + 0] = 1;
    m[4 * 2 + 1] = 2;
    m[4 * 3 + 2] = 4;
    m[4 * 0 + 3] = 8;
    Matrix inverse;
    ASSERT_TRUE(invertMatrix(m, inverse));
    expectMatrixNear(identityMatrix(), multiplyMatrices(m, inverse), 1e-15);
}

TEST(InvertMatrix, MayWriteOverItsInput) {
    std::mt19937 random(3);
    const Matrix m = randomWellConditioned(random);
    // The original is kept, since the inverse overwrites its own input and the product needs both.
    Matrix same = m;
    ASSERT_TRUE(invertMatrix(same, same));
    expectMatrixNear(identityMatrix(), multiplyMatrices(m, same), 1e-9);
}

TEST(InvertMatrix, SingularMatrixFailsAndLeavesTheIdentity) {
    std::mt19937 random(5);
    struct Case {
        const char* name;
        Matrix m;
    };
    Matrix zeroColumn = randomWellConditioned(random);
    for (int r = 0; r < 4; ++r) zeroColumn[4 * 2 + r] = 0;
    Matrix repeatedRow = identityMatrix();
    // Copies row 1 of the identity over row 3, so both rows are (0, 1, 0, 0).
    for (int c = 0; c < 4; ++c) repeatedRow[4 * c + 3] = repeatedRow[4 * c + 1];
    const Case cases[] = {
        {"zero column", zeroColumn},
        {"two equal rows", repeatedRow},
        {"all zero", Matrix{}},
        {"zero scale", scaleMatrix(Point3{0, 0, 0})},
    };
    for (const Case& c : cases) {
        Matrix out;
        // Filled with a value that is not in the identity, so an output left untouched on failure
        // would be noticed.
        out.fill(7);
        EXPECT_FALSE(invertMatrix(c.m, out)) << c.name;
        expectMatrixNear(identityMatrix(), out, 0);
    }
}

TEST(InPlaceProducts, BuildTheWorkspaceFitTransform) {
    // Translate the workspace centre to the origin, scale, translate to the box centre.
    const Point3 workspaceCentre{10, -20, 30};
    const Point3 boxCentre{1, 2, -3};
    const double s = 0.25;
    Matrix fit = scaleMatrix(Point3{s, s, s});
    // preMultiply() puts its matrix before what is there and postMultiply() after it, so starting
    // from the scale gives the order translate, scale, translate.
    preMultiply(fit, translationMatrix(Point3{-workspaceCentre.x, -workspaceCentre.y, -workspaceCentre.z}));
    postMultiply(fit, translationMatrix(boxCentre));

    expectPointNear(boxCentre, transformPoint(fit, workspaceCentre), 1e-12);
    // The point is (8, -4, 0) away from the workspace centre. Scaled by 0.25 that is (2, -1, 0),
    // which added to the box centre gives (3, 1, -3).
    expectPointNear(Point3{1 + s * 8, 2 - s * 4, -3}, transformPoint(fit, Point3{18, -24, 30}), 1e-12);

    Matrix toWorkspace;
    ASSERT_TRUE(invertMatrix(fit, toWorkspace));
    expectPointNear(workspaceCentre, transformPoint(toWorkspace, boxCentre), 1e-12);
}

TEST(InPlaceProducts, MatchMultiplyMatrices) {
    std::mt19937 random(9);
    const Matrix a = randomWellConditioned(random);
    const Matrix x = randomWellConditioned(random);
    Matrix pre = x;
    preMultiply(pre, a);
    // With tolerance 0, the in-place versions must give exactly the values of multiplyMatrices(),
    // not just close ones.
    expectMatrixNear(multiplyMatrices(a, x), pre, 0);
    Matrix post = x;
    postMultiply(post, a);
    expectMatrixNear(multiplyMatrices(x, a), post, 0);
}

TEST(VectorLength, IsTheEuclideanNorm) {
    EXPECT_DOUBLE_EQ(5, vectorLength(Point3{3, 4, 0}));
    EXPECT_DOUBLE_EQ(3, vectorLength(Point3{-1, 2, -2}));
    EXPECT_DOUBLE_EQ(0, vectorLength(Point3{0, 0, 0}));
}

TEST(LargerOf, ReturnsTheLargerEitherWay) {
    EXPECT_EQ(2, largerOf(1, 2));
    EXPECT_EQ(2, largerOf(2, 1));
    EXPECT_EQ(-1, largerOf(-1, -3));
}

} // namespace

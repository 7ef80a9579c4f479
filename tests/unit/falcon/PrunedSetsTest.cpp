// The constraints' pruned line and point sets against HAPI's own HapticLineSet and
// HapticPointSet, which scan every primitive in list order: the same point, hence
// the same force, for every position, ties included.
#include <gtest/gtest.h>

#include <HAPI/HapticLineSet.h>
#include <HAPI/HapticPointSet.h>
#include <HAPI/HapticShapeConstraint.h>

#include <H3DUtil/AutoRef.h>

#include <cmath>
#include <random>
#include <vector>

#include "PrunedLineSet.h"
#include "PrunedPointSet.h"
#include "RetiredShapes.h"

using HAPI::Vec3;
using HAPI::Collision::LineSegment;
using HAPI::Collision::Point;

namespace {

const double edgeStiffness = 2000;

template <class Set>
Vec3 closestOf(Set& set, const Vec3& p, const Vec3& start)
{
    Vec3 cp = start, normal, texCoord;
    set.closestPoint(p, cp, normal, texCoord);
    return cp;
}

// Equal points and equal forces (the constraint's spring towards the point).
void expectSame(const Vec3& expected, const Vec3& actual, const Vec3& p)
{
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(expected[axis], actual[axis], 1e-9) << "at " << p << ", axis " << axis;
        EXPECT_NEAR(edgeStiffness * (expected[axis] - p[axis]), edgeStiffness * (actual[axis] - p[axis]), 1e-9)
            << "force at " << p;
    }
}

// At every position, the pruned set's point is the platform's own set's: HAPI's
// scan of every primitive on the real HAPI, the stand-in's copy of it here.
template <class Pruned, class Platform, class Primitive>
void expectPlatformResults(const std::vector<Primitive>& primitives, const std::vector<Vec3>& positions)
{
    H3DUtil::AutoRef<Pruned> pruned(new Pruned(primitives));
    H3DUtil::AutoRef<Platform> platform(
        new Platform(primitives, nullptr, HAPI::Collision::FRONT_AND_BACK, nullptr, -1, nullptr));
    const Vec3 untouched(7, 8, 9);
    for (const Vec3& p : positions)
        expectSame(closestOf(*platform, p, untouched), closestOf(*pruned, p, untouched), p);
}

void expectScanResults(const std::vector<LineSegment>& lines, const std::vector<Vec3>& positions)
{
    expectPlatformResults<PrunedLineSet, HAPI::HapticLineSet>(lines, positions);
}

void expectScanResults(const std::vector<Point>& points, const std::vector<Vec3>& positions)
{
    expectPlatformResults<PrunedPointSet, HAPI::HapticPointSet>(points, positions);
}

// Positions over and around the workspace, above and below the diagram's plane.
std::vector<Vec3> randomPositions(std::mt19937& random, int n)
{
    std::uniform_real_distribution<double> planar(-0.07, 0.07);
    std::uniform_real_distribution<double> depth(-0.05, 0.05);
    std::vector<Vec3> positions;
    for (int i = 0; i < n; ++i)
        positions.emplace_back(planar(random), planar(random), i % 4 == 0 ? 0.0 : depth(random));
    return positions;
}

} // namespace

TEST(PrunedLineSet, FindsThePointOfAPlainScanInARandomDiagram)
{
    std::mt19937 random(31);
    std::uniform_real_distribution<double> coordinate(-0.05, 0.05);
    std::uniform_real_distribution<double> step(-0.01, 0.01);
    for (int size : {1, 2, 5, 17, 300, 3000}) {
        std::vector<LineSegment> lines;
        for (int i = 0; i < size; ++i) {
            const Vec3 a(coordinate(random), coordinate(random), 0);
            // Every tenth segment has no length, every tenth but one less than HAPI's epsilon.
            const double scale = i % 10 == 0 ? 0 : i % 10 == 1 ? 1e-8 : 1;
            lines.emplace_back(a, a + Vec3(step(random), step(random), 0) * scale);
        }
        SCOPED_TRACE(size);
        expectScanResults(lines, randomPositions(random, 4000));
    }
}

TEST(PrunedPointSet, FindsThePointOfAPlainScanInARandomDiagram)
{
    std::mt19937 random(32);
    std::uniform_real_distribution<double> coordinate(-0.05, 0.05);
    for (int size : {1, 2, 5, 17, 300, 3000}) {
        std::vector<Point> points;
        for (int i = 0; i < size; ++i)
            points.emplace_back(Vec3(coordinate(random), coordinate(random), 0));
        SCOPED_TRACE(size);
        expectScanResults(points, randomPositions(random, 4000));
    }
}

// Equally near primitives: the first in the list wins, wherever the tree put it.
TEST(PrunedSets, TakeTheFirstOfEquallyNearPrimitives)
{
    // A lattice, listed backwards and then again forwards (every point twice), with
    // positions at the lattice points, between two and between four of them.
    std::vector<Point> points;
    std::vector<LineSegment> lines;
    const double pitch = 0.0078125; // a power of two: the midpoints are exact
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 144; ++k) {
            const int i = pass == 0 ? 143 - k : k;
            const Vec3 p((i % 12 - 6) * pitch, (i / 12 - 6) * pitch, 0);
            points.emplace_back(p);
            lines.emplace_back(p, p + Vec3(pitch / 2, 0, 0));
        }
    std::vector<Vec3> positions;
    for (int x = -14; x <= 14; ++x)
        for (int y = -14; y <= 14; ++y)
            positions.emplace_back(x * pitch / 2, y * pitch / 2, (x + y) % 3 == 0 ? 0.0 : pitch);
    expectScanResults(points, positions);
    expectScanResults(lines, positions);

    // Points on a circle around the position: equal to the last bit or nearly so.
    std::vector<Point> ring;
    for (int i = 0; i < 64; ++i)
        ring.emplace_back(Vec3(0.01 * std::cos(i * M_PI / 32), 0.01 * std::sin(i * M_PI / 32), 0));
    expectScanResults(ring, {Vec3(0, 0, 0), Vec3(0, 0, 0.02)});
}

TEST(PrunedSets, LeaveTheResultAloneWhenEmpty)
{
    const std::vector<Vec3> positions = {Vec3(0, 0, 0), Vec3(0.01, -0.02, 0.03)};
    expectScanResults(std::vector<LineSegment>{}, positions);
    expectScanResults(std::vector<Point>{}, positions);
}

TEST(PrunedSets, AnswerWithTheirOnlyPrimitive)
{
    std::mt19937 random(33);
    const std::vector<Vec3> positions = randomPositions(random, 200);
    expectScanResults(std::vector<Point>{Point(Vec3(0.01, 0.02, 0))}, positions);
    expectScanResults(std::vector<LineSegment>{LineSegment(Vec3(-0.01, 0, 0), Vec3(0.02, 0.01, 0))}, positions);
    // A segment with no length, and one shorter than HAPI's epsilon: its start.
    expectScanResults(std::vector<LineSegment>{LineSegment(Vec3(0.01, 0.01, 0), Vec3(0.01, 0.01, 0))}, positions);
    expectScanResults(std::vector<LineSegment>{LineSegment(Vec3(0.01, 0.01, 0), Vec3(0.01 + 2e-7, 0.01, 0))},
                      positions);
}

// An old set stays with the scene until the last effect using it has gone, and
// is freed then, by the scene.
TEST(RetiredShapes, FreeASetOnceNoEffectUsesIt)
{
    H3DUtil::AutoRef<PrunedPointSet> current(new PrunedPointSet({Point(Vec3(0, 0, 0))}));
    H3DUtil::AutoRef<HAPI::HAPIForceEffect> constraint(new HAPI::HapticShapeConstraint(current.get(), 20.0));
    RetiredShapes<PrunedPointSet> retired;
    retired.retire(current);
    EXPECT_EQ(nullptr, current.get());
    retired.freeUnused();
    EXPECT_EQ(1u, retired.size()) << "freed while the constraint holds it";
    constraint.reset();
    EXPECT_EQ(1u, retired.size()) << "dropping the constraint freed the set";
    retired.freeUnused();
    EXPECT_EQ(0u, retired.size());
}

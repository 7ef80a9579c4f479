/*
 * Checks nearest-point queries on single segments and points, then on the line and point sets
 * built from them. A query writes the closest point, normal and texture coordinate into vectors
 * the caller passes in, so several tests preload these with values that show whether they were
 * overwritten or left alone. The set tests compare against a plain scan in list order and also
 * cover ties, empty sets, a transform and construction from iterators.
 */
#include <HAPI/CollisionObjects.h>
#include <HAPI/HapticLineSet.h>
#include <HAPI/HapticPointSet.h>

#include <gtest/gtest.h>

#include <random>

using HAPI::Vec3;
using HAPI::Collision::LineSegment;
using HAPI::Collision::Point;

namespace {

void expectNear(const Vec3& expected, const Vec3& actual, double tolerance = 1e-12)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// One query from p against the segment from start to end. The expected normal is not stored, as it
// follows from p and closest.
struct SegmentCase {
    Vec3 start, end, p, closest;
};

} // namespace

TEST(LineSegment, ClosestPointProjectsAndClampsToTheEnds)
{
    // The closest point is the projection of p, as a fraction of the segment held to 0..1. Oblique
    // row: (0, 2, 0) . (0, 2, 2) / 8 = 0.5, which gives (0, 1, 1). Past the end: the fraction 3 is
    // held to 1, which gives the end itself.
    const SegmentCase cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0.25, 1, 0}, {0.25, 0, 0}},  // inside
        {{0, 0, 0}, {1, 0, 0}, {-2, 1, 0}, {0, 0, 0}},       // before start
        {{0, 0, 0}, {1, 0, 0}, {3, -1, 5}, {1, 0, 0}},       // past end
        {{1, 1, 0}, {1, 1, 0}, {4, 5, 0}, {1, 1, 0}},        // zero length gives start
        {{1, 1, 0}, {1 + 3e-7, 1, 0}, {2, 5, 0}, {1, 1, 0}}, // so does one shorter than HAPI's epsilon (1e-13 squared)
        {{0, 0, 0}, {0, 2, 2}, {0, 2, 0}, {0, 1, 1}},        // oblique
    };
    for (const SegmentCase& c : cases) {
        LineSegment s(c.start, c.end);
        Vec3 cp(9, 9, 9), n(9, 9, 9), tc(9, 9, 9);
        s.closestPoint(c.p, cp, n, tc);
        expectNear(c.closest, cp);
        // The normal is the unit vector from the closest point towards the query. In the zero
        // length row (4, 5, 0) - (1, 1, 0) = (3, 4, 0), which becomes (0.6, 0.8, 0).
        Vec3 expectedNormal = c.p - c.closest;
        expectedNormal.normalizeSafe();
        expectNear(expectedNormal, n);
        expectNear(Vec3(), tc);
    }
}

// A query on the segment has no direction to report. The normal starts as (1, 1, 1), so the zero
// must have been written by the call.
TEST(LineSegment, NormalIsZeroOnTheSegmentAndMidpointRepresentsIt)
{
    LineSegment s(Vec3(0, 0, 0), Vec3(2, 0, 0));
    Vec3 cp, n(1, 1, 1), tc;
    s.closestPoint(Vec3(1, 0, 0), cp, n, tc);
    expectNear(Vec3(), n);
    expectNear(Vec3(1, 0, 0), s.pointRepresentation());
}

// Seen along z the two segments cross at their midpoints, one unit apart. Both fractions start at
// -1, outside 0..1, so each 0.5 has to come from the call; c0 lies on s and c1 on the segment
// passed in.
TEST(LineSegment, ClosestPointOnLineOfCrossingSegments)
{
    LineSegment s(Vec3(-1, 0, 0), Vec3(1, 0, 0));
    double a = -1, b = -1;
    Vec3 c0, c1;
    const double d2 = s.closestPointOnLine(Vec3(0, -1, 1), Vec3(0, 1, 1), a, b, c0, c1);
    EXPECT_NEAR(1.0, d2, 1e-12);
    EXPECT_NEAR(0.5, a, 1e-12);
    EXPECT_NEAR(0.5, b, 1e-12);
    expectNear(Vec3(0, 0, 0), c0);
    expectNear(Vec3(0, 0, 1), c1);
}

TEST(Point, ClosestPointIsThePosition)
{
    Point pt(Vec3(1, 2, 3));
    Vec3 cp, n, tc(5, 5, 5);
    pt.closestPoint(Vec3(1, 2, 5), cp, n, tc);
    expectNear(Vec3(1, 2, 3), cp);
    expectNear(Vec3(0, 0, 1), n);
    expectNear(Vec3(), tc);
}

// The tree must answer exactly as a scan over all primitives would, the first
// (lowest-index) one winning ties, for every size from one leaf to many levels.
TEST(HapticLineSet, NearestPointMatchesAScanOfAllSegments)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-0.05, 0.05);
    std::uniform_real_distribution<double> step(-0.01, 0.01);
    for (int size : {1, 3, 4, 5, 17, 200, 3000}) {
        std::vector<LineSegment> lines;
        for (int i = 0; i < size; ++i) {
            Vec3 a(coordinate(random), coordinate(random), 0);
            lines.emplace_back(a, a + Vec3(step(random), step(random), 0));
        }
        HAPI::HapticLineSet set(lines, nullptr);
        EXPECT_EQ(size, set.nrLines());
        for (int q = 0; q < 300; ++q) {
            // The segments lie in z = 0, and the factor 0.2 keeps the queries within 0.01 of that
            // plane.
            Vec3 p(coordinate(random), coordinate(random), coordinate(random) * 0.2);
            Vec3 best;
            double bestDistance = -1;
            for (LineSegment& l : lines) {
                Vec3 cp, n, tc;
                l.closestPoint(p, cp, n, tc);
                double d = (p - cp).lengthSqr();
                // A negative distance means nothing has been found yet, so the first segment is
                // taken whatever its distance. The strict comparison then keeps the earlier of two
                // equal ones.
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = cp;
                }
            }
            Vec3 cp, n, tc;
            set.closestPoint(p, cp, n, tc);
            // An ASSERT, so that a wrong answer ends the test at once instead of being reported
            // again for many later queries.
            ASSERT_NEAR(bestDistance, (p - cp).lengthSqr(), 1e-15) << "size " << size;
            expectNear(best, cp, 1e-12);
        }
    }
}

TEST(HapticLineSet, EqualDistancesGoToTheFirstSegment)
{
    // Two parallel segments at the same distance from the query point.
    std::vector<LineSegment> lines{LineSegment(Vec3(-1, 1, 0), Vec3(1, 1, 0)),
                                   LineSegment(Vec3(-1, -1, 0), Vec3(1, -1, 0))};
    // These fill the set up to 22 segments without affecting the answer: the nearest starts at (5,
    // 5, 0), about 7.07 from the query, against 1 for the first two.
    for (int i = 0; i < 20; ++i)
        lines.emplace_back(Vec3(5 + i, 5, 0), Vec3(6 + i, 5, 0));
    HAPI::HapticLineSet set(lines, nullptr);
    Vec3 cp, n, tc;
    // The candidates are (0, 1, 0) and (0, -1, 0), both at distance 1, so only the list order
    // decides.
    set.closestPoint(Vec3(0, 0, 0), cp, n, tc);
    expectNear(Vec3(0, 1, 0), cp);
}

// A caller that may query an empty set has to preset the results, since whatever they held before
// comes back.
TEST(HapticLineSet, EmptySetLeavesTheResultsAlone)
{
    HAPI::HapticLineSet set(std::vector<LineSegment>(), nullptr);
    Vec3 cp(1, 2, 3), n(4, 5, 6), tc(7, 8, 9);
    set.closestPoint(Vec3(0.01, 0, 0), cp, n, tc);
    expectNear(Vec3(1, 2, 3), cp);
    expectNear(Vec3(4, 5, 6), n);
    expectNear(Vec3(7, 8, 9), tc);
}

TEST(HapticLineSet, TransformMapsTheQueryAndTheResult)
{
    // A translation by (1, 0, 0) of the segment from (0,0,0) to (0,1,0).
    HAPI::Matrix4 shift(1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    HAPI::HapticLineSet set(shift, {LineSegment(Vec3(0, 0, 0), Vec3(0, 1, 0))}, nullptr);
    Vec3 cp, n, tc;
    // In the segment's own coordinates the query is (2, 0.5, 0) and its closest point (0, 0.5, 0),
    // which the shift takes to (1, 0.5, 0). Without the transform the result would have x = 0.
    set.closestPoint(Vec3(3, 0.5, 0), cp, n, tc);
    expectNear(Vec3(1, 0.5, 0), cp);
    expectNear(Vec3(1, 0, 0), n);
}

TEST(HapticLineSet, IteratorConstructorTakesTheRange)
{
    std::vector<LineSegment> lines{LineSegment(Vec3(0, 0, 0), Vec3(1, 0, 0)), LineSegment(Vec3(0, 5, 0), Vec3(1, 5, 0))};
    HAPI::HapticLineSet set(lines.begin() + 1, lines.end(), nullptr, nullptr);
    EXPECT_EQ(1, set.nrLines());
    Vec3 cp, n, tc;
    // The query lies on the segment that the range leaves out, so an answer at y = 5 shows that
    // the set does not hold it.
    set.closestPoint(Vec3(0.5, 0, 0), cp, n, tc);
    expectNear(Vec3(0.5, 5, 0), cp);
}

TEST(HapticPointSet, NearestPointMatchesAScanOfAllPoints)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-0.05, 0.05);
    for (int size : {1, 2, 9, 500}) {
        std::vector<Point> points;
        for (int i = 0; i < size; ++i)
            points.emplace_back(Vec3(coordinate(random), coordinate(random), 0));
        HAPI::HapticPointSet set(points, nullptr);
        EXPECT_EQ(size, set.nrPoints());
        for (int q = 0; q < 200; ++q) {
            Vec3 p(coordinate(random), coordinate(random), 0.001);
            std::size_t best = 0;
            // Starting from index 0 needs at least one point, which the sizes above ensure.
            for (std::size_t i = 1; i < points.size(); ++i)
                if ((p - points[i].position).lengthSqr() < (p - points[best].position).lengthSqr())
                    best = i;
            Vec3 cp, n, tc;
            set.closestPoint(p, cp, n, tc);
            expectNear(points[best].position, cp);
        }
    }
}

TEST(HapticPointSet, EmptySetLeavesTheResultsAloneAndIteratorFormIgnoresTheVector)
{
    HAPI::HapticPointSet empty(std::vector<Point>(), nullptr);
    Vec3 cp(1, 1, 1), n, tc;
    empty.closestPoint(Vec3(), cp, n, tc);
    expectNear(Vec3(1, 1, 1), cp);

    // The ignored point coincides with the query and would win at distance 0 if the set held it;
    // the point from the range is 0.5 away.
    std::vector<Point> range{Point(Vec3(0.5, 0, 0))};
    std::vector<Point> ignored{Point(Vec3(0, 0, 0))};
    HAPI::HapticPointSet set(range.begin(), range.end(), ignored, nullptr);
    set.closestPoint(Vec3(), cp, n, tc);
    expectNear(Vec3(0.5, 0, 0), cp);
}

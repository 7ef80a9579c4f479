/*
 * Finds the nearest spot on a line segment or a point for a position given by the caller, and the
 * nearest pair between two segments. The line tests report no hit and leave the intersection
 * record untouched. The results go back through reference parameters, and no state is changed.
 */
#include <HAPI/CollisionObjects.h>

#include <algorithm>

namespace HAPI {
namespace Collision {

void LineSegment::closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord)
{
    Vec3 d = end - start;
    HAPIFloat length_sqr = d * d;
    if (length_sqr < Constants::epsilon) {
        closest_point = start;
    } else {
        // The projection of p along the segment, held to its ends: from (0,0,0) to (10,0,0), p =
        // (12,3,0) gives 1.2, held to 1, so the closest point is (10,0,0).
        HAPIFloat t = std::clamp(((p - start) * d) / length_sqr, 0.0, 1.0);
        closest_point = start + d * t;
    }
    normal = p - closest_point;
    normal.normalizeSafe();
    tex_coord = Vec3();
}

bool LineSegment::lineIntersect(const Vec3&, const Vec3&, IntersectionInfo&, FaceType)
{
    return false;
}

HAPIFloat LineSegment::closestPointOnLine(const Vec3& from, const Vec3& to, HAPIFloat& s, HAPIFloat& t,
                                          Vec3& c0, Vec3& c1)
{
    // Closest points of two segments: this one (s) and from-to (t), clamped to both.
    const Vec3 d1 = end - start;
    const Vec3 d2 = to - from;
    const Vec3 r = start - from;
    const HAPIFloat a = d1 * d1;
    const HAPIFloat e = d2 * d2;
    const HAPIFloat f = d2 * r;
    const HAPIFloat eps = Constants::epsilon;
    if (a <= eps && e <= eps) {
        s = t = 0;
    } else if (a <= eps) {
        s = 0;
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const HAPIFloat c = d1 * r;
        if (e <= eps) {
            t = 0;
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const HAPIFloat b = d1 * d2;
            const HAPIFloat denom = a * e - b * b;
            // Parallel segments have no single closest pair, so s starts at 0 and t is worked out
            // from it. When t then falls outside 0 to 1 it is held to that end, and s is worked
            // out again for it.
            s = denom != 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    c0 = start + d1 * s;
    c1 = from + d2 * t;
    return (c0 - c1).lengthSqr();
}

void Point::closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord)
{
    closest_point = position;
    normal = p - position;
    normal.normalizeSafe();
    tex_coord = Vec3();
}

bool Point::lineIntersect(const Vec3&, const Vec3&, IntersectionInfo&, FaceType)
{
    return false;
}

} // namespace Collision
} // namespace HAPI

/*
 * Answers nearest-point queries against a set of line segments by testing them one by one. The
 * query point is taken into the shape's own space when there is a transform, and the winner is
 * taken back out. Segment intersection tests report no hit, so the set acts only through
 * closestPoint.
 */
#include <HAPI/HapticLineSet.h>

namespace HAPI {

HapticLineSet::HapticLineSet(const std::vector<Collision::LineSegment>& _lines, HAPISurfaceObject* _surface,
                             Collision::FaceType _touchable_face, void* _userdata, int _shape_id,
                             void (*_clean_up_func)(void*))
    : HAPIHapticShape(_surface, _touchable_face, _userdata, _shape_id, _clean_up_func), lines(_lines)
{
}

HapticLineSet::HapticLineSet(const Matrix4& _transform, const std::vector<Collision::LineSegment>& _lines,
                             HAPISurfaceObject* _surface, Collision::FaceType _touchable_face, void* _userdata,
                             int _shape_id, void (*_clean_up_func)(void*))
    : HAPIHapticShape(_transform, _surface, _touchable_face, _userdata, _shape_id, _clean_up_func), lines(_lines)
{
}

void HapticLineSet::closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord)
{
    // With no segments the outputs keep the caller's values; HapticShapeConstraint presets its
    // closest point for this case.
    if (lines.empty())
        return;
    const Vec3 local = have_transform ? inverse * p : p;
    // Every segment, every loop, as HAPI's own set does: a later one replaces the
    // best only when strictly nearer.
    Vec3 cp, candidate, candidate_normal, candidate_tex_coord;
    HAPIFloat best = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].closestPoint(local, candidate, candidate_normal, candidate_tex_coord);
        const HAPIFloat d = (candidate - local).lengthSqr();
        // The first segment must be taken unconditionally: best starts at 0, and no squared
        // distance is below that.
        if (i == 0 || d < best) {
            best = d;
            cp = candidate;
        }
    }
    closest_point = have_transform ? transform * cp : cp;
    // Points from the line towards p, in the caller's space. It has zero length when p lies on a
    // segment, hence normalizeSafe.
    normal = p - closest_point;
    normal.normalizeSafe();
    tex_coord = Vec3();
}

bool HapticLineSet::lineIntersect(const Vec3&, const Vec3&, Collision::IntersectionInfo&, Collision::FaceType)
{
    return false;
}

} // namespace HAPI

/*
 * Finds the point of a set nearest to a query position with a linear scan over squared distances.
 * The scan runs in the shape's own space, while the closest point and normal are given in the
 * caller's. Line intersection tests report no hit.
 */
#include <HAPI/HapticPointSet.h>

namespace HAPI {

HapticPointSet::HapticPointSet(const std::vector<Collision::Point>& _points, HAPISurfaceObject* _surface,
                               Collision::FaceType _touchable_face, void* _userdata, int _shape_id,
                               void (*_clean_up_func)(void*))
    : HAPIHapticShape(_surface, _touchable_face, _userdata, _shape_id, _clean_up_func), points(_points)
{
}

HapticPointSet::HapticPointSet(const Matrix4& _transform, const std::vector<Collision::Point>& _points,
                               HAPISurfaceObject* _surface, Collision::FaceType _touchable_face, void* _userdata,
                               int _shape_id, void (*_clean_up_func)(void*))
    : HAPIHapticShape(_transform, _surface, _touchable_face, _userdata, _shape_id, _clean_up_func), points(_points)
{
}

void HapticPointSet::closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord)
{
    // Returns before any output is written, so callers must initialise closest_point themselves.
    if (points.empty())
        return;
    const Vec3 local = have_transform ? inverse * p : p;
    // Every point, every loop, as HAPI's own set does: the first of the nearest.
    Vec3 cp;
    HAPIFloat best = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const HAPIFloat d = (points[i].position - local).lengthSqr();
        // Squared distances 4, 1, 1 select index 1: index 0 seeds best, 1 < 4 replaces it, and the
        // equal third does not.
        if (i == 0 || d < best) {
            best = d;
            cp = points[i].position;
        }
    }
    closest_point = have_transform ? transform * cp : cp;
    // Computed from the transformed point, so both operands share p's space; the direction follows
    // p around the point.
    normal = p - closest_point;
    normal.normalizeSafe();
    tex_coord = Vec3();
}

bool HapticPointSet::lineIntersect(const Vec3&, const Vec3&, Collision::IntersectionInfo&, Collision::FaceType)
{
    return false;
}

} // namespace HAPI

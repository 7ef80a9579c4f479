#include <HAPI/HapticLineSet.h>

#include <algorithm>

#include "PrimitiveTree.h"

namespace HAPI {

HapticLineSet::HapticLineSet(const std::vector<Collision::LineSegment>& _lines, HAPISurfaceObject* _surface,
                             Collision::FaceType _touchable_face, void* _userdata, int _shape_id,
                             void (*_clean_up_func)(void*))
    : HAPIHapticShape(_surface, _touchable_face, _userdata, _shape_id, _clean_up_func), lines(_lines)
{
    buildTree();
}

HapticLineSet::HapticLineSet(const Matrix4& _transform, const std::vector<Collision::LineSegment>& _lines,
                             HAPISurfaceObject* _surface, Collision::FaceType _touchable_face, void* _userdata,
                             int _shape_id, void (*_clean_up_func)(void*))
    : HAPIHapticShape(_transform, _surface, _touchable_face, _userdata, _shape_id, _clean_up_func), lines(_lines)
{
    buildTree();
}

void HapticLineSet::buildTree()
{
    std::vector<Collision::PrimitiveTree::Box> boxes;
    boxes.reserve(lines.size());
    for (const Collision::LineSegment& l : lines) {
        Collision::PrimitiveTree::Box b;
        for (int axis = 0; axis < 3; ++axis) {
            b.lo[axis] = std::min(l.start[axis], l.end[axis]);
            b.hi[axis] = std::max(l.start[axis], l.end[axis]);
        }
        boxes.push_back(b);
    }
    tree = std::make_shared<const Collision::PrimitiveTree>(boxes);
}

namespace {

// The segment's nearest point to p and their squared distance (the same
// projection as LineSegment::closestPoint, without the virtual call and normal).
inline HAPIFloat nearestOnSegment(const Collision::LineSegment& l, const Vec3& p, Vec3& cp)
{
    const Vec3 d = l.end - l.start;
    const HAPIFloat length_sqr = d * d;
    if (length_sqr < Constants::epsilon) {
        cp = l.start;
    } else {
        const HAPIFloat t = std::clamp(((p - l.start) * d) / length_sqr, 0.0, 1.0);
        cp = l.start + d * t;
    }
    return (p - cp).lengthSqr();
}

} // namespace

void HapticLineSet::closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord)
{
    if (lines.empty())
        return;
    const Vec3 local = have_transform ? inverse * p : p;
    Vec3 cp;
    tree->nearest(
        local, [this](std::size_t i, const Vec3& q, Vec3& c) { return nearestOnSegment(lines[i], q, c); }, cp);
    closest_point = have_transform ? transform * cp : cp;
    normal = p - closest_point;
    normal.normalizeSafe();
    tex_coord = Vec3();
}

bool HapticLineSet::lineIntersect(const Vec3&, const Vec3&, Collision::IntersectionInfo&, Collision::FaceType)
{
    return false;
}

} // namespace HAPI

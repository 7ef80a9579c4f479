/*
 * Finds the member of a point set that lies nearest to a given position. Each constructor stores
 * the points and builds a tree over them, which closestPoint searches in local space before
 * transforming the result back. The tree refers to points by index, so the two must stay in step.
 */
#include <HAPI/HapticPointSet.h>

#include "PrimitiveTree.h"

namespace HAPI {

HapticPointSet::HapticPointSet(const std::vector<Collision::Point>& _points, HAPISurfaceObject* _surface,
                               Collision::FaceType _touchable_face, void* _userdata, int _shape_id,
                               void (*_clean_up_func)(void*))
    : HAPIHapticShape(_surface, _touchable_face, _userdata, _shape_id, _clean_up_func), points(_points)
{
    buildTree();
}

HapticPointSet::HapticPointSet(const Matrix4& _transform, const std::vector<Collision::Point>& _points,
                               HAPISurfaceObject* _surface, Collision::FaceType _touchable_face, void* _userdata,
                               int _shape_id, void (*_clean_up_func)(void*))
    : HAPIHapticShape(_transform, _surface, _touchable_face, _userdata, _shape_id, _clean_up_func), points(_points)
{
    buildTree();
}

void HapticPointSet::buildTree()
{
    std::vector<Collision::PrimitiveTree::Box> boxes;
    boxes.reserve(points.size());
    // A point's box has no extent, so its box distance is already the exact distance to the point.
    for (const Collision::Point& pt : points)
        boxes.push_back(Collision::PrimitiveTree::Box{pt.position, pt.position});
    tree = std::make_shared<const Collision::PrimitiveTree>(boxes);
}

void HapticPointSet::closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord)
{
    // With no points the outputs are left untouched, so the caller must initialise them
    // beforehand.
    if (points.empty())
        return;
    const Vec3 local = have_transform ? inverse * p : p;
    Vec3 cp;
    tree->nearest(
        local,
        [this](std::size_t i, const Vec3& q, Vec3& c) {
            c = points[i].position;
            return (q - c).lengthSqr();
        },
        cp);
    closest_point = have_transform ? transform * cp : cp;
    // Taken from the untransformed p and the transformed result, so the normal is in the caller's
    // space and points from the set towards p.
    normal = p - closest_point;
    normal.normalizeSafe();
    tex_coord = Vec3();
}

bool HapticPointSet::lineIntersect(const Vec3&, const Vec3&, Collision::IntersectionInfo&, Collision::FaceType)
{
    return false;
}

} // namespace HAPI

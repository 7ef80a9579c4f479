#pragma once
#include <HAPI/HAPIHapticShape.h>

#include <vector>

namespace HAPI {

/// A set of points. The shape keeps its own copy of the points; the nearest one
/// is found by looking at each of them, in list order, as HAPI does.
class HAPI_API HapticPointSet : public HAPIHapticShape {
public:
    HapticPointSet(const std::vector<Collision::Point>& _points, HAPISurfaceObject* _surface,
                   Collision::FaceType _touchable_face = Collision::FRONT_AND_BACK, void* _userdata = NULL,
                   int _shape_id = -1, void (*_clean_up_func)(void*) = 0);
    HapticPointSet(const Matrix4& _transform, const std::vector<Collision::Point>& _points,
                   HAPISurfaceObject* _surface, Collision::FaceType _touchable_face = Collision::FRONT_AND_BACK,
                   void* _userdata = NULL, int _shape_id = -1, void (*_clean_up_func)(void*) = 0);
    /// The points come from [begin, end); the vector argument is not used.
    template <class Iterator>
    HapticPointSet(Iterator begin, Iterator end, const std::vector<Collision::Point>& /*unused*/,
                   HAPISurfaceObject* _surface, Collision::FaceType _touchable_face = Collision::FRONT_AND_BACK,
                   void* _userdata = NULL, int _shape_id = -1, void (*_clean_up_func)(void*) = 0)
        : HAPIHapticShape(_surface, _touchable_face, _userdata, _shape_id, _clean_up_func), points(begin, end)
    {
    }
    HapticPointSet(const HapticPointSet&) = delete;
    HapticPointSet& operator=(const HapticPointSet&) = delete;

    /// The nearest point, in global coordinates: the first of equally near ones.
    /// For an empty set the out-parameters are left as they are.
    void closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord) override;
    /// Points have no extent: a line never hits them.
    bool lineIntersect(const Vec3& from, const Vec3& to, Collision::IntersectionInfo& result,
                       Collision::FaceType face = Collision::FRONT_AND_BACK) override;
    virtual int nrPoints() { return static_cast<int>(points.size()); }

protected:
    std::vector<Collision::Point> points;
};

} // namespace HAPI

#pragma once
#include <HAPI/HAPIHapticShape.h>

#include <vector>

namespace HAPI {

/// A set of line segments, touchable from both sides. The shape keeps its own
/// copy of the segments; the nearest one is found by asking each of them, in
/// list order, as HAPI does (the time grows with the number of segments).
class HAPI_API HapticLineSet : public HAPIHapticShape {
public:
    HapticLineSet(const std::vector<Collision::LineSegment>& _lines, HAPISurfaceObject* _surface,
                  Collision::FaceType _touchable_face = Collision::FRONT_AND_BACK, void* _userdata = NULL,
                  int _shape_id = -1, void (*_clean_up_func)(void*) = 0);
    HapticLineSet(const Matrix4& _transform, const std::vector<Collision::LineSegment>& _lines,
                  HAPISurfaceObject* _surface, Collision::FaceType _touchable_face = Collision::FRONT_AND_BACK,
                  void* _userdata = NULL, int _shape_id = -1, void (*_clean_up_func)(void*) = 0);
    /// Note the argument order, which differs from the constructors above.
    template <class Iterator>
    HapticLineSet(Iterator begin, Iterator end, void* _userdata, HAPISurfaceObject* _surface,
                  void (*_clean_up_func)(void*) = 0, int _shape_id = -1,
                  Collision::FaceType _touchable_face = Collision::FRONT_AND_BACK)
        : HAPIHapticShape(_surface, _touchable_face, _userdata, _shape_id, _clean_up_func), lines(begin, end)
    {
    }
    HapticLineSet(const HapticLineSet&) = delete;
    HapticLineSet& operator=(const HapticLineSet&) = delete;

    /// The nearest point over all segments, in global coordinates: the first of
    /// equally near segments. For an empty set the out-parameters are left as they are.
    void closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord) override;
    /// Segments have no thickness: a line never hits them.
    bool lineIntersect(const Vec3& from, const Vec3& to, Collision::IntersectionInfo& result,
                       Collision::FaceType face = Collision::FRONT_AND_BACK) override;
    virtual int nrLines() { return static_cast<int>(lines.size()); }

protected:
    std::vector<Collision::LineSegment> lines;
};

} // namespace HAPI

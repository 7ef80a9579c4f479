#pragma once
#include <HAPI/HAPITypes.h>
#include <HAPI/IntersectionInfo.h>

#include <H3DUtil/RefCountedClass.h>

namespace HAPI {
namespace Collision {

/// Anything the closest point to a position can be asked of. Reference counted;
/// a default-constructed one has no lock, so copies in a std::vector are cheap.
class HAPI_API CollisionObject : public H3DUtil::RefCountedClass {
public:
    CollisionObject() {}
    explicit CollisionObject(bool use_lock) : H3DUtil::RefCountedClass(use_lock) {}

    /// All three results are out-parameters, in global coordinates.
    virtual void closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord) = 0;
    virtual bool lineIntersect(const Vec3& from, const Vec3& to, IntersectionInfo& result,
                               FaceType face = FRONT_AND_BACK) = 0;
    virtual bool movingSphereIntersect(HAPIFloat /*radius*/, const Vec3& /*from*/, const Vec3& /*to*/)
    {
        return false;
    }
    virtual void render() {}
};

/// A basic shape that collision structures are built from.
class HAPI_API GeometryPrimitive : public CollisionObject {
public:
    GeometryPrimitive() {}
    explicit GeometryPrimitive(bool use_lock) : CollisionObject(use_lock) {}
};

/// The segment from start to end.
class HAPI_API LineSegment : public GeometryPrimitive {
public:
    LineSegment() {}
    LineSegment(const Vec3& _start, const Vec3& _end) : start(_start), end(_end) {}

    /// The nearest point of the segment (the projection clamped to the ends; start for
    /// a zero-length segment); normal = direction from it to p, or 0; tex_coord = 0.
    void closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord) override;
    bool lineIntersect(const Vec3& from, const Vec3& to, IntersectionInfo& result,
                       FaceType face = FRONT_AND_BACK) override;
    /// Closest points c0 on this segment (parameter s) and c1 on from-to (parameter t);
    /// returns their squared distance.
    HAPIFloat closestPointOnLine(const Vec3& from, const Vec3& to, HAPIFloat& s, HAPIFloat& t,
                                 Vec3& c0, Vec3& c1);
    /// The midpoint.
    Vec3 pointRepresentation() const { return (start + end) * 0.5; }

    Vec3 start;
    Vec3 end;
};

/// A single point.
class HAPI_API Point : public GeometryPrimitive {
public:
    Point() {}
    explicit Point(const Vec3& _p) : position(_p) {}

    /// closest_point = position; normal = direction from it to p, or 0; tex_coord = 0.
    void closestPoint(const Vec3& p, Vec3& closest_point, Vec3& normal, Vec3& tex_coord) override;
    bool lineIntersect(const Vec3& from, const Vec3& to, IntersectionInfo& result,
                       FaceType face = FRONT_AND_BACK) override;
    Vec3 pointRepresentation() const { return position; }

    Vec3 position;
};

} // namespace Collision
} // namespace HAPI

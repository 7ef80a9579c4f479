// Haptic geometry captured from a shape: points, line segments and polygons, and the
// closest-point queries the proxy resolution needs.
#pragma once

#include <vector>

#include "Matrix4.h"
#include "Vec3.h"

namespace omnisim {

struct Segment {
    Vec3 a, b;
};

struct Polygon {
    std::vector<Vec3> vertices;
    // Unit normal on the polygon's front side (counter-clockwise winding seen from it).
    Vec3 normal;
};

struct Geometry {
    std::vector<Vec3> points;
    std::vector<Segment> segments;
    std::vector<Polygon> polygons;

    bool empty() const { return points.empty() && segments.empty() && polygons.empty(); }
    void clear() {
        points.clear();
        segments.clear();
        polygons.clear();
    }
};

// Axis-aligned box around a geometry, for cheap rejection of far shapes.
struct Bounds {
    Vec3 min, max;
    bool empty = true;

    void add(const Vec3& p);
    // 0 inside the box.
    double distanceTo(const Vec3& p) const;
};

Bounds boundsOf(const Geometry& g);

// Normal by Newell's method: robust for any planar (or nearly planar) polygon; zero for
// degenerate ones.
Vec3 polygonNormal(const std::vector<Vec3>& vertices);

Vec3 closestPointOnSegment(const Segment& s, const Vec3& p);
// Closest point of the (planar, convex or not) polygon's area to p.
Vec3 closestPointOnPolygon(const Polygon& poly, const Vec3& p);
// True when q, assumed on the polygon's plane, lies inside it (inclusive, with tolerance).
bool polygonContains(const Polygon& poly, const Vec3& q, double tolerance);

// The kind of primitive that a closest point was found on, in the order in which
// constraints take precedence.
enum class PrimitiveKind { Point = 0, Segment = 1, Polygon = 2, None = 3 };

struct ClosestFeature {
    PrimitiveKind kind = PrimitiveKind::None;
    Vec3 point;
    double distance = 0;
};

// The nearest point of each kind present in g; kinds absent from g are left None.
struct ClosestByKind {
    ClosestFeature point, segment, polygon;
    // Points into this object, so never called on a temporary.
    const ClosestFeature* nearest() const&;
    const ClosestFeature* nearest() const&& = delete;
};
ClosestByKind closestFeatures(const Geometry& g, const Vec3& p);

// Maps every vertex through m (and recomputes polygon normals, flipped for mirroring maps).
Geometry transformGeometry(const Geometry& g, const Matrix4& m);
// The same into `out` (not g itself), reusing its storage and that of its polygons.
void transformGeometry(const Geometry& g, const Matrix4& m, Geometry& out);

}  // namespace omnisim

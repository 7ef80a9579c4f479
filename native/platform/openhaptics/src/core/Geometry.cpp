/*
 * Answers closest-point queries on captured geometry and maps it through matrices. closestFeatures
 * scans every primitive and keeps the nearest of each kind; for a polygon it projects onto the
 * plane, then searches the edges if polygonContains rejects the projection. These queries rely on
 * the unit normal stored beside the vertices, which transformGeometry recomputes after moving
 * them.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace omnisim {

void Bounds::add(const Vec3& p) {
    // The first point sets both corners; otherwise the corners' initial values would be taken into
    // the box.
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

double Bounds::distanceTo(const Vec3& p) const {
    // Infinitely far, so an empty box never counts as near.
    if (empty) return HUGE_VAL;
    // At most one difference per axis is positive: for a box from 0 to 10, p.x = 13 gives 3 and
    // p.x = 4 gives 0.
    double dx = std::max({min.x - p.x, 0.0, p.x - max.x});
    double dy = std::max({min.y - p.y, 0.0, p.y - max.y});
    double dz = std::max({min.z - p.z, 0.0, p.z - max.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Bounds boundsOf(const Geometry& g) {
    Bounds b;
    for (const Vec3& p : g.points) b.add(p);
    for (const Segment& s : g.segments) {
        b.add(s.a);
        b.add(s.b);
    }
    for (const Polygon& poly : g.polygons)
        for (const Vec3& v : poly.vertices) b.add(v);
    return b;
}

Vec3 polygonNormal(const std::vector<Vec3>& v) {
    Vec3 n;
    for (size_t i = 0; i < v.size(); ++i) {
        const Vec3& a = v[i];
        const Vec3& b = v[(i + 1) % v.size()];
        // Summed over all edges, the closing one included, this gives a vector along the normal,
        // twice the area long. The unit square (0,0), (1,0), (1,1), (0,1) gives n.z = 2, so
        // counter-clockwise winding seen from +z yields +z.
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return normalized(n);
}

Vec3 closestPointOnSegment(const Segment& s, const Vec3& p) {
    Vec3 d = s.b - s.a;
    double len2 = dot(d, d);
    // Both ends coincide, and the division below would be by zero.
    if (len2 == 0) return s.a;
    // t is the fraction of the way from a to b. A projection 14 along a segment of length 10 gives
    // 1.4, clamped to 1, which is the end b.
    double t = std::clamp(dot(p - s.a, d) / len2, 0.0, 1.0);
    return s.a + d * t;
}

bool polygonContains(const Polygon& poly, const Vec3& q, double tolerance) {
    const auto& v = poly.vertices;
    if (v.size() < 3 || length(poly.normal) == 0) return false;
    // Winding test in the plane: q is inside when it is on the inner side of every edge
    // (convex polygons, which is what GL feedback returns), within the tolerance.
    bool inside = true;
    for (size_t i = 0; i < v.size() && inside; ++i) {
        const Vec3& a = v[i];
        const Vec3& b = v[(i + 1) % v.size()];
        Vec3 edge = b - a;
        double el = length(edge);
        // A repeated vertex makes an edge without direction, which cannot bound anything.
        if (el == 0) continue;
        Vec3 inward = normalized(cross(poly.normal, edge));
        if (dot(q - a, inward) < -tolerance) inside = false;
    }
    return inside;
}

Vec3 closestPointOnPolygon(const Polygon& poly, const Vec3& p) {
    const auto& v = poly.vertices;
    if (v.empty()) return p;
    // With no plane to project onto, the vertices are searched as an open chain of segments; a
    // single vertex skips the loop and is returned.
    if (v.size() < 3 || length(poly.normal) == 0) {
        Vec3 best = v[0];
        double bestD = distance(best, p);
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            Vec3 c = closestPointOnSegment({v[i], v[i + 1]}, p);
            if (distance(c, p) < bestD) best = c, bestD = distance(c, p);
        }
        return best;
    }
    // Takes off the signed distance to the plane, which needs a unit normal: for the plane z = 2
    // with normal +z, a p at z = 5 moves down by 3.
    Vec3 onPlane = p - poly.normal * dot(p - v[0], poly.normal);
    if (polygonContains(poly, onPlane, 0)) return onPlane;
    Vec3 best = v[0];
    double bestD = HUGE_VAL;
    // The modulo adds the closing edge from the last vertex to the first.
    for (size_t i = 0; i < v.size(); ++i) {
        Vec3 c = closestPointOnSegment({v[i], v[(i + 1) % v.size()]}, p);
        double d = distance(c, p);
        if (d < bestD) best = c, bestD = d;
    }
    return best;
}

const ClosestFeature* ClosestByKind::nearest() const& {
    const ClosestFeature* best = nullptr;
    // The strict comparison lets the earlier kind win a tie: point, then segment, then polygon.
    for (const ClosestFeature* f : {&point, &segment, &polygon})
        if (f->kind != PrimitiveKind::None && (!best || f->distance < best->distance)) best = f;
    return best;
}

ClosestByKind closestFeatures(const Geometry& g, const Vec3& p) {
    ClosestByKind r;
    for (const Vec3& q : g.points) {
        double d = distance(q, p);
        // The None test admits the first candidate, as no distance is below the initial 0.
        if (r.point.kind == PrimitiveKind::None || d < r.point.distance)
            r.point = {PrimitiveKind::Point, q, d};
    }
    for (const Segment& s : g.segments) {
        Vec3 q = closestPointOnSegment(s, p);
        double d = distance(q, p);
        if (r.segment.kind == PrimitiveKind::None || d < r.segment.distance)
            r.segment = {PrimitiveKind::Segment, q, d};
    }
    for (const Polygon& poly : g.polygons) {
        Vec3 q = closestPointOnPolygon(poly, p);
        double d = distance(q, p);
        if (r.polygon.kind == PrimitiveKind::None || d < r.polygon.distance)
            r.polygon = {PrimitiveKind::Polygon, q, d};
    }
    return r;
}

void transformGeometry(const Geometry& g, const Matrix4& m, Geometry& out) {
    // Clearing before reading g is why out must be another object.
    out.points.clear();
    out.points.reserve(g.points.size());
    for (const Vec3& p : g.points) out.points.push_back(m.transformPoint(p));
    out.segments.clear();
    out.segments.reserve(g.segments.size());
    for (const Segment& s : g.segments)
        out.segments.push_back({m.transformPoint(s.a), m.transformPoint(s.b)});
    bool mirrors = m.linearDeterminant() < 0;
    // Slots that remain keep their vertex capacity for the refill below.
    out.polygons.resize(g.polygons.size());
    for (size_t i = 0; i < g.polygons.size(); ++i) {
        const Polygon& poly = g.polygons[i];
        Polygon& t = out.polygons[i];
        t.vertices.clear();
        t.vertices.reserve(poly.vertices.size());
        for (const Vec3& v : poly.vertices) t.vertices.push_back(m.transformPoint(v));
        // The front side follows the winding, which a mirroring map reverses; and the
        // stored normal may already be the winding's opposite (clockwise front faces).
        double side = dot(poly.normal, polygonNormal(poly.vertices)) < 0 ? -1 : 1;
        // For a counter-clockwise square facing +z, scaling x by -1 turns the recomputed normal to
        // -z; side is 1, so the factor -1 restores +z.
        t.normal = polygonNormal(t.vertices) * (mirrors ? -side : side);
    }
}

Geometry transformGeometry(const Geometry& g, const Matrix4& m) {
    Geometry out;
    transformGeometry(g, m, out);
    return out;
}

}  // namespace omnisim

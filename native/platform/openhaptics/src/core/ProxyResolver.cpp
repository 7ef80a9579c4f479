#include "ProxyResolver.h"

#include <algorithm>
#include <cmath>

namespace omnisim {

namespace {

using ConstraintReach = ResolverScratch::ConstraintReach;
using FaceSide = ResolverScratch::FaceSide;
using Touch = ResolverScratch::Touch;

// A result with a null shape means out of reach. Kinds are tried in rank order and the first
// within the snap distance wins, even over a nearer feature of a lower kind: with a snap distance
// of 5, a vertex at 4 mm beats an edge at 1 mm.
ConstraintReach reachOf(const CapturedShape& s, const Vec3& device) {
    ConstraintReach r;
    double snap = s.properties.snapDistance;
    if (s.workspaceBounds.distanceTo(device) > snap) return r;
    ClosestByKind f = closestFeatures(s.workspace, device);
    for (const ClosestFeature* c : {&f.point, &f.segment, &f.polygon}) {
        if (c->kind != PrimitiveKind::None && c->distance <= snap) {
            r = {&s, c->kind, c->point, c->distance};
            return r;
        }
    }
    return r;
}

bool betterReach(const ConstraintReach& a, const ConstraintReach& b, bool byKind) {
    if (!b.shape) return a.shape != nullptr;
    if (!a.shape) return false;
    if (byKind && a.kind != b.kind) return a.kind < b.kind;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.shape->id < b.shape->id;
}

const ConstraintReach* selectHolder(const std::vector<ConstraintReach>& reach,
                                    const ProxyInput& in, ConstraintChoice choice) {
    const ConstraintReach* current = nullptr;
    const ConstraintReach* best = nullptr;
    // Only the nearest reading ignores the kind; the holder reading still captures by kind.
    const bool byKind = choice != ConstraintChoice::Nearest;
    for (const ConstraintReach& r : reach) {
        if (in.hasHolder && r.shape->id == in.holder) current = &r;
        if (!best || betterReach(r, *best, byKind)) best = &r;
    }
    if (choice == ConstraintChoice::Nearest) return best;
    if (current && (choice == ConstraintChoice::Holder || best->kind >= current->kind)) return current;
    return best;
}

// A polygon touchable on both sides gives two entries with opposite normals, each with its own
// material. Degenerate polygons without a normal have no sides and are skipped.
void touchableSides(const CapturedShape& s, std::vector<FaceSide>& out) {
    Face face = s.properties.touchableFace;
    for (const Polygon& p : s.workspace.polygons) {
        if (length(p.normal) == 0) continue;
        if (face == Face::Front || face == Face::FrontAndBack)
            out.push_back({&s, &p, p.normal, &s.properties.front});
        if (face == Face::Back || face == Face::FrontAndBack)
            out.push_back({&s, &p, -p.normal, &s.properties.back});
    }
}

// Positive on the touchable side, negative behind it. It is in millimetres only while the normal
// has unit length.
double signedDistance(const FaceSide& f, const Vec3& p) {
    return dot(p - f.polygon->vertices[0], f.normal);
}

bool popsThrough(const FaceSide& f, double depth, const ResolverSettings& st) {
    float pop = f.material->popthrough;
    if (pop <= 0) return false;
    return depth * f.material->stiffness * st.maxStiffness >= pop * st.maxForce;
}

struct ContactResult {
    Vec3 proxy;
    double penetration = 0;
};

// Fills `blocking` with the faces that stop the proxy; `active` is working storage.
ContactResult resolveContacts(const std::vector<FaceSide>& sides, const Vec3& start,
                              const Vec3& device, const ResolverSettings& st,
                              std::vector<const FaceSide*>& active,
                              std::vector<const FaceSide*>& blocking) {
    ContactResult r;
    Vec3 pos = start;
    Vec3 target = device;
    active.clear();
    blocking.clear();
    // A resting proxy sits surfaceOffset in front of its face; this slack still counts it as on
    // the touchable side when rounding puts it slightly behind.
    const double sideEps = st.surfaceOffset * 0.5;
    // Each pass adds at most one face to active. If the eighth pass still hits something, the
    // proxy stays at that last hit instead of going on to the target.
    for (int iteration = 0; iteration < 8; ++iteration) {
        const FaceSide* hit = nullptr;
        // Beyond any real crossing, as t stays below 1.
        double hitT = 2;
        Vec3 hitPoint;
        for (const FaceSide& f : sides) {
            if (std::find(active.begin(), active.end(), &f) != active.end()) continue;
            double d0 = signedDistance(f, pos);
            double d1 = signedDistance(f, target);
            if (d0 < -sideEps || d1 >= 0) continue;  // not crossing from the touchable side
            // Fraction of the motion at which the plane is crossed: from 2 mm in front to 3 mm
            // behind gives 2 / (2 + 3) = 0.4.
            double t = d0 <= 0 ? 0 : d0 / (d0 - d1);
            Vec3 p = pos + (target - pos) * t;
            Vec3 onPlane = p - f.normal * signedDistance(f, p);
            if (!polygonContains(*f.polygon, onPlane, 1e-9)) continue;
            // Depth is taken from the device itself, not from target, which sliding has already
            // moved out of earlier faces and which would understate the push.
            if (popsThrough(f, -signedDistance(f, device), st)) continue;
            if (t < hitT) hitT = t, hit = &f, hitPoint = onPlane;
        }
        if (!hit) {
            pos = target;
            break;
        }
        active.push_back(hit);
        pos = hitPoint + hit->normal * st.surfaceOffset;
        // Slide: what remains of the motion, projected onto every face the proxy rests on.
        for (int k = 0; k < 3; ++k)
            for (const FaceSide* f : active) {
                // Lifts the target to the offset in front of the face, keeping its motion along
                // the face. Lifting it out of one face can push it into another, hence the
                // repeated passes.
                double d = signedDistance(*f, target);
                if (d < st.surfaceOffset) target = target + f->normal * (st.surfaceOffset - d);
            }
    }
    r.proxy = pos;
    for (const FaceSide* f : active) {
        double depth = -signedDistance(*f, device);
        double gap = std::fabs(signedDistance(*f, pos));
        // Faces met on the way count only if the device is behind them and the proxy still rests
        // at their plane. They keep the order in which they were hit.
        if (depth > 0 && gap <= st.surfaceOffset + st.touchTolerance) {
            blocking.push_back(f);
            r.penetration = std::max(r.penetration, depth);
        }
    }
    return r;
}

// Friction of a held constraint's material: the proxy stays where it was on the
// constraint until the pull along it (stiffness times the distance to the device's
// nearest point) exceeds static friction times the device's maximum force; sliding, it
// lags that nearest point by what dynamic friction holds back. Without a fresh
// resolution that finds it stuck, it slides: a stick and slip along the constraint.
Vec3 heldWithFriction(const ConstraintReach& holder, const Vec3& previous, const ResolverSettings& st) {
    const Material& m = holder.shape->properties.front;
    const Vec3 along = holder.point - previous;
    const double distance = length(along);
    const double stiffness = m.stiffness * st.maxStiffness;
    if (distance == 0 || distance * stiffness <= m.staticFriction * st.maxForce) return previous;
    const double lag = stiffness > 0 ? m.dynamicFriction * st.maxForce / stiffness : distance;
    if (lag >= distance) return previous;
    return holder.point - along * (lag / distance);
}

// Distance from p to a constraint shape's geometry, with a cheap bounds check first.
bool liesOn(const CapturedShape& s, const Vec3& p, double tolerance) {
    if (s.workspaceBounds.distanceTo(p) > tolerance) return false;
    // nearest() points into the result, which must outlive the pointer.
    const ClosestByKind features = closestFeatures(s.workspace, p);
    const ClosestFeature* f = features.nearest();
    return f && f->distance <= tolerance;
}

// Kind of the nearest feature at p, used to rank touched constraints; None for a shape without
// geometry.
PrimitiveKind kindAt(const CapturedShape& s, const Vec3& p) {
    ClosestByKind f = closestFeatures(s.workspace, p);
    const ClosestFeature* n = f.nearest();
    return n ? n->kind : PrimitiveKind::None;
}

}  // namespace

void resolveProxy(const std::vector<const CapturedShape*>& shapes, const ProxyInput& in,
                  const ResolverSettings& st, ResolverScratch& scratch, ResolvedProxy& out) {
    std::vector<unsigned> touched = std::move(out.touched);
    touched.clear();
    out = ResolvedProxy();
    out.touched = std::move(touched);

    std::vector<ConstraintReach>& reach = scratch.reach;
    std::vector<FaceSide>& sides = scratch.sides;
    std::vector<const FaceSide*>& blocking = scratch.blocking;
    reach.clear();
    sides.clear();
    blocking.clear();
    for (const CapturedShape* s : shapes) {
        if (s->properties.touchModel == TouchModel::Constraint) {
            ConstraintReach r = reachOf(*s, in.device);
            if (r.shape) reach.push_back(r);
        } else {
            touchableSides(*s, sides);
        }
    }

    const ConstraintReach* holder = reach.empty() ? nullptr : selectHolder(reach, in, st.constraintChoice);
    if (holder) {
        const Material& m = holder->shape->properties.front;
        const bool rubs = m.staticFriction > 0 || m.dynamicFriction > 0;
        const bool stillHeld = in.hasPrevious && in.hasHolder && in.holder == holder->shape->id;
        out.proxy = st.constraintFriction && rubs && stillHeld ? heldWithFriction(*holder, in.previousProxy, st)
                                                               : holder->point;
        out.constrained = true;
        out.holder = holder->shape->id;
    } else {
        Vec3 start = in.hasPrevious ? in.previousProxy : in.device;
        ContactResult c = resolveContacts(sides, start, in.device, st, scratch.active, blocking);
        out.proxy = c.proxy;
        out.penetration = c.penetration;
    }

    // Touched constraints: the holder first, then the others the proxy lies on, points
    // before segments before polygons.
    std::vector<Touch>& others = scratch.others;
    others.clear();
    for (const CapturedShape* s : shapes) {
        if (s->properties.touchModel != TouchModel::Constraint) continue;
        if (out.constrained && s->id == out.holder) continue;
        if (liesOn(*s, out.proxy, st.touchTolerance)) others.push_back({s->id, kindAt(*s, out.proxy)});
    }
    // Entries equal in kind and id are equal in all, so this orders them as a stable sort
    // would, without the buffer that one allocates.
    std::sort(others.begin(), others.end(), [](const Touch& a, const Touch& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.id < b.id;
    });
    if (out.constrained) out.touched.push_back(out.holder);
    for (const Touch& t : others)
        if (std::find(out.touched.begin(), out.touched.end(), t.id) == out.touched.end())
            out.touched.push_back(t.id);
    for (const FaceSide* f : blocking)
        if (std::find(out.touched.begin(), out.touched.end(), f->shape->id) == out.touched.end())
            out.touched.push_back(f->shape->id);

    if (out.constrained)
        out.touchNormal = normalized(out.proxy - in.device);
    else if (!blocking.empty())
        out.touchNormal = blocking.front()->normal;
}

// Uses fresh working lists on each call, so it suits occasional use rather than a loop.
ResolvedProxy resolveProxy(const std::vector<const CapturedShape*>& shapes, const ProxyInput& in,
                           const ResolverSettings& st) {
    ResolverScratch scratch;
    ResolvedProxy out;
    resolveProxy(shapes, in, st, scratch, out);
    return out;
}

}  // namespace omnisim

// The servo loop resolves with the same working lists and result at every step: nothing a
// step leaves in them may change the next one.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ProxyResolver.h"

using namespace omnisim;

namespace {

// Walks a device position through 400 steps and resolves each one twice from the same input: once
// with a fresh result, once with a scratch and result kept across all steps. The two must agree in
// every compared field, so anything left over from an earlier step shows up as a difference. The
// fresh result supplies the next step's previous proxy and holder, which keeps both resolutions on
// one history. Counters then check that the path was varied enough.
CapturedShape constraint(unsigned id, Geometry g, double snap) {
    CapturedShape s;
    s.id = id;
    s.properties.touchModel = TouchModel::Constraint;
    s.properties.snapDistance = snap;
    s.workspace = std::move(g);
    // Reads s.workspace because g has already been moved from.
    s.workspaceBounds = boundsOf(s.workspace);
    return s;
}

CapturedShape plane(unsigned id, double z, Face face) {
    CapturedShape s;
    s.id = id;
    s.properties.touchModel = TouchModel::Contact;
    s.properties.touchableFace = face;
    s.properties.front.stiffness = s.properties.back.stiffness = 1;
    Polygon p;
    // Counter-clockwise seen from +z, which makes +z the front side.
    p.vertices = {{-100, -100, z}, {100, -100, z}, {100, 100, z}, {-100, 100, z}};
    p.normal = polygonNormal(p.vertices);
    s.workspace.polygons = {p};
    s.workspaceBounds = boundsOf(s.workspace);
    return s;
}

TEST(ProxyResolverReuse, ReusedListsResolveEveryStepAsFreshOnesDo) {
    std::vector<CapturedShape> shapes;
    shapes.push_back(plane(1, -0.5, Face::Front));
    shapes.push_back(plane(2, 0.5, Face::Back));
    Geometry node, other, edge;
    node.points = {{0, 0, 0}};
    other.points = {{20, 0, 0}};
    edge.segments = {{{0, 0, 0}, {20, 0, 0}}};
    shapes.push_back(constraint(3, node, 4));
    shapes.push_back(constraint(4, other, 4));
    shapes.push_back(constraint(5, edge, 3));
    std::vector<const CapturedShape*> ptrs;
    // Taken after the last push_back: a later reallocation of shapes would leave these pointers
    // dangling.
    for (const CapturedShape& s : shapes) ptrs.push_back(&s);

    ResolverScratch scratch;
    ResolvedProxy reused, fresh;
    ProxyInput in;
    int constrained = 0, blocked = 0, free = 0;
    // In front of the slab, down into it, along the edge past both nodes, then away from
    // everything and pushing through the lower plane.
    for (int i = 0; i < 400; ++i) {
        double t = i / 400.0;
        // Steps 0 to 99 go from (-10, 0, 10) to nearly (0, 0, -1), steps 100 to 299 sweep x from
        // -10 towards 20 at z -1, and the rest sink from z -1 to about -3.5.
        in.device = t < 0.25 ? Vec3(-10 + 40 * t, 0, 10 - 44 * t)
                  : t < 0.75 ? Vec3(-10 + 60 * (t - 0.25), 0.5 * std::sin(i * 0.3), -1)
                             : Vec3(50, 50, -1 - 10 * (t - 0.75));
        fresh = resolveProxy(ptrs, in);
        resolveProxy(ptrs, in, ResolverSettings(), scratch, reused);
        ASSERT_EQ(reused.proxy, fresh.proxy) << "step " << i;
        ASSERT_EQ(reused.constrained, fresh.constrained) << "step " << i;
        ASSERT_EQ(reused.holder, fresh.holder) << "step " << i;
        ASSERT_EQ(reused.touched, fresh.touched) << "step " << i;
        ASSERT_EQ(reused.touchNormal, fresh.touchNormal) << "step " << i;
        ASSERT_EQ(reused.penetration, fresh.penetration) << "step " << i;
        constrained += fresh.constrained;
        blocked += !fresh.constrained && fresh.penetration > 0;
        free += fresh.touched.empty();
        in.hasPrevious = true;
        in.previousProxy = fresh.proxy;
        in.hasHolder = fresh.constrained;
        in.holder = fresh.holder;
    }
    // Without these counts the comparisons could pass on a path that never held, blocked or freed
    // the proxy.
    EXPECT_GT(constrained, 0);
    EXPECT_GT(blocked, 0);
    EXPECT_GT(free, 0) << "the path goes through every kind of resolution";
}

}  // namespace

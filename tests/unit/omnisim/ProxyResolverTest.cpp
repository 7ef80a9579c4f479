// Proxy resolution in workspace millimetres: constraint capture and release by snap
// distance, the precedence of points over segments, touches, and the contact slab.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ProxyResolver.h"

using namespace omnisim;

namespace {

CapturedShape pointShape(unsigned id, Vec3 p, double snap) {
    CapturedShape s;
    s.id = id;
    s.properties.touchModel = TouchModel::Constraint;
    s.properties.snapDistance = snap;
    s.workspace.points = {p};
    s.workspaceBounds = boundsOf(s.workspace);
    return s;
}

CapturedShape lineShape(unsigned id, Vec3 a, Vec3 b, double snap) {
    CapturedShape s;
    s.id = id;
    s.properties.touchModel = TouchModel::Constraint;
    s.properties.snapDistance = snap;
    s.workspace.segments = {{a, b}};
    s.workspaceBounds = boundsOf(s.workspace);
    return s;
}

// A large square at height z, counter-clockwise seen from +z, touchable on the given face.
CapturedShape planeShape(unsigned id, double z, Face face, float popthrough = 0) {
    CapturedShape s;
    s.id = id;
    s.properties.touchModel = TouchModel::Contact;
    s.properties.touchableFace = face;
    s.properties.front.stiffness = s.properties.back.stiffness = 1;
    s.properties.front.popthrough = s.properties.back.popthrough = popthrough;
    Polygon p;
    p.vertices = {{-100, -100, z}, {100, -100, z}, {100, 100, z}, {-100, 100, z}};
    p.normal = polygonNormal(p.vertices);
    s.workspace.polygons = {p};
    s.workspaceBounds = boundsOf(s.workspace);
    return s;
}

class Resolver {
public:
    std::vector<CapturedShape> shapes;
    ResolvedProxy last;
    bool started = false;

    const ResolvedProxy& step(Vec3 device) {
        std::vector<const CapturedShape*> ptrs;
        for (const CapturedShape& s : shapes) ptrs.push_back(&s);
        ProxyInput in;
        in.device = device;
        in.hasPrevious = started;
        in.previousProxy = last.proxy;
        in.hasHolder = last.constrained;
        in.holder = last.holder;
        last = resolveProxy(ptrs, in);
        started = true;
        return last;
    }
};

// Following an edge into its end node under each reading of which constraint holds the
// proxy: by kind the node takes it; the holder keeps it on the edge; the nearest is the
// edge, which is never farther than the node it runs into.
TEST(ProxyResolver, ConstraintChoiceDecidesWhetherTheNodeTakesTheProxyFromTheEdge) {
    struct Case {
        ConstraintChoice choice;
        unsigned holderAtNode;
    };
    for (const Case& c : {Case{ConstraintChoice::ByKind, 10u}, Case{ConstraintChoice::Holder, 20u},
                          Case{ConstraintChoice::Nearest, 20u}}) {
        std::vector<CapturedShape> shapes = {lineShape(20, {0, 0, 0}, {30, 0, 0}, 20.0),
                                             pointShape(10, {0, 0, 0}, 4.0)};
        std::vector<const CapturedShape*> ptrs;
        for (const CapturedShape& s : shapes) ptrs.push_back(&s);
        ResolverSettings settings;
        settings.constraintChoice = c.choice;
        ProxyInput in;
        in.device = {10, 0.5, 0};
        ResolvedProxy onEdge = resolveProxy(ptrs, in, settings);
        ASSERT_EQ(onEdge.holder, 20u);
        in.hasPrevious = true;
        in.previousProxy = onEdge.proxy;
        in.hasHolder = true;
        in.holder = onEdge.holder;
        in.device = {2, 0.5, 0};
        EXPECT_EQ(resolveProxy(ptrs, in, settings).holder, c.holderAtNode) << static_cast<int>(c.choice);
    }
}

// With friction on, the proxy held by a line stays put until the pull along the line
// (stiffness 1 N/mm at material stiffness 1) exceeds static friction x 3.3 N; without
// friction it follows the device's nearest point at once.
TEST(ProxyResolver, StaticFrictionHoldsTheProxyOnALineUntilThePullExceedsIt) {
    for (bool friction : {false, true}) {
        CapturedShape line = lineShape(20, {0, 0, 0}, {30, 0, 0}, 20.0);
        line.properties.front.stiffness = 1;
        line.properties.front.staticFriction = 0.5f;  // 1.65 N
        std::vector<const CapturedShape*> ptrs = {&line};
        ResolverSettings settings;
        settings.constraintFriction = friction;
        ProxyInput in;
        in.device = {10, 1, 0};
        ResolvedProxy p = resolveProxy(ptrs, in, settings);
        ASSERT_EQ(p.proxy, Vec3(10, 0, 0));
        in.hasPrevious = in.hasHolder = true;
        in.previousProxy = p.proxy;
        in.holder = p.holder;
        in.device = {11.5, 1, 0};  // 1.5 mm along: 1.5 N
        EXPECT_NEAR(resolveProxy(ptrs, in, settings).proxy.x, friction ? 10 : 11.5, 1e-9);
        in.device = {11.8, 1, 0};  // 1.8 N: slides
        EXPECT_NEAR(resolveProxy(ptrs, in, settings).proxy.x, 11.8, 1e-9);
    }
}

TEST(ProxyResolver, FirstResolutionPutsTheProxyAtTheDevice) {
    Resolver r;
    EXPECT_EQ(r.step({3, 4, 5}).proxy, Vec3(3, 4, 5));
    EXPECT_TRUE(r.last.touched.empty());
}

TEST(ProxyResolver, ConstraintCapturesWithinSnapAndReleasesBeyond) {
    Resolver r;
    r.shapes = {pointShape(7, {0, 0, 0}, 4.0)};
    struct Case {
        Vec3 device;
        bool held;
    } cases[] = {{{5, 0, 0}, false}, {{3.9, 0, 0}, true}, {{0, 4.0, 0}, true}, {{0, 4.01, 0}, false}, {{0, 0, 1}, true}};
    for (const Case& c : cases) {
        const ResolvedProxy& p = r.step(c.device);
        EXPECT_EQ(p.constrained, c.held) << c.device.x << "," << c.device.y << "," << c.device.z;
        if (c.held) {
            EXPECT_EQ(p.holder, 7u);
            EXPECT_EQ(p.proxy, Vec3(0, 0, 0));
            ASSERT_EQ(p.touched.size(), 1u);
            EXPECT_EQ(p.touched[0], 7u);
        } else {
            EXPECT_EQ(p.proxy, c.device);
            EXPECT_TRUE(p.touched.empty());
        }
    }
}

TEST(ProxyResolver, LineHoldsTheProxyOnItsNearestPoint) {
    Resolver r;
    r.shapes = {lineShape(3, {0, 0, 0}, {10, 0, 0}, 3.5)};
    const ResolvedProxy& p = r.step({4, 2, 1});
    EXPECT_TRUE(p.constrained);
    EXPECT_NEAR(p.proxy.x, 4, 1e-12);
    EXPECT_NEAR(p.proxy.y, 0, 1e-12);
    EXPECT_NEAR(p.proxy.z, 0, 1e-12);
    EXPECT_EQ(r.step({12, 0, 0}).proxy, Vec3(10, 0, 0)) << "clamped to the end";
    EXPECT_FALSE(r.step({14, 0, 0}).constrained);
}

TEST(ProxyResolver, PointWinsOverLineAndTouchesTheEdgeEndingThere) {
    Resolver r;
    // A node at the origin and an edge running into it; the device is nearer the edge.
    r.shapes = {lineShape(20, {0, 0, 0}, {30, 0, 0}, 20.0), pointShape(10, {0, 0, 0}, 4.0)};
    const ResolvedProxy& p = r.step({3, 0.5, 0});
    EXPECT_EQ(p.holder, 10u);
    EXPECT_EQ(p.proxy, Vec3(0, 0, 0));
    ASSERT_EQ(p.touched.size(), 2u);
    EXPECT_EQ(p.touched[0], 10u) << "the holder first";
    EXPECT_EQ(p.touched[1], 20u);

    // Moving along the edge beyond the node's snap distance: the edge takes over and the
    // node is no longer touched.
    const ResolvedProxy& q = r.step({6, 0.5, 0});
    EXPECT_EQ(q.holder, 20u);
    EXPECT_EQ(q.touched, std::vector<unsigned>{20});

    // Back towards the node: it captures the proxy from the edge.
    EXPECT_EQ(r.step({3.5, 0, 0}).holder, 10u);
}

TEST(ProxyResolver, ShortenedEdgeIsNotTouchedFromTheNode) {
    Resolver r;
    r.shapes = {pointShape(10, {0, 0, 0}, 4.0), lineShape(20, {2, 0, 0}, {30, 0, 0}, 3.5)};
    const ResolvedProxy& p = r.step({1, 0, 0});
    EXPECT_EQ(p.holder, 10u);
    EXPECT_EQ(p.touched, std::vector<unsigned>{10});
}

TEST(ProxyResolver, NearestOfTwoPointsWins) {
    Resolver r;
    r.shapes = {pointShape(1, {0, 0, 0}, 4.0), pointShape(2, {5, 0, 0}, 4.0)};
    EXPECT_EQ(r.step({2, 0, 0}).holder, 1u);
    // Still within the holder's reach, though the other point is now nearer: the
    // holder keeps the proxy until it is pulled beyond its snap distance.
    EXPECT_EQ(r.step({3, 0, 0}).holder, 1u);
    EXPECT_EQ(r.step({4.5, 0, 0}).holder, 2u);
}

TEST(ProxyResolver, HolderKeepsTheProxyAgainstANearerLine) {
    Resolver r;
    r.shapes = {lineShape(1, {-50, 0, 0}, {50, 0, 0}, 20.0), lineShape(2, {-50, 10, 0}, {50, 10, 0}, 20.0)};
    EXPECT_EQ(r.step({0, 2, 0}).holder, 1u);
    EXPECT_EQ(r.step({0, 8, 0}).holder, 1u);
    EXPECT_EQ(r.step({0, 21, 0}).holder, 2u);
}

TEST(ProxyResolver, ProxyFromTheViewerRestsOnTheLowerPlaneAndStaysInTheSlab) {
    Resolver r;
    r.shapes = {planeShape(1, -0.5, Face::Front), planeShape(2, 0.5, Face::Back)};
    r.step({0, 0, 20});
    const ResolvedProxy& down = r.step({0, 0, -10});
    EXPECT_GT(down.proxy.z, -0.5);
    EXPECT_LT(down.proxy.z, -0.5 + 0.01);
    EXPECT_EQ(down.touched, std::vector<unsigned>{1});
    EXPECT_NEAR(down.penetration, 9.5, 1e-3);
    EXPECT_NEAR(down.touchNormal.z, 1, 1e-12);

    // Sliding along the surface follows the device sideways.
    const ResolvedProxy& slide = r.step({7, -3, -10});
    EXPECT_NEAR(slide.proxy.x, 7, 1e-9);
    EXPECT_NEAR(slide.proxy.y, -3, 1e-9);
    EXPECT_GT(slide.proxy.z, -0.5);

    // Between the planes the proxy is free and touches nothing.
    const ResolvedProxy& free = r.step({7, -3, 0.1});
    EXPECT_EQ(free.proxy, Vec3(7, -3, 0.1));
    EXPECT_TRUE(free.touched.empty());

    // Up towards the viewer: the upper plane, touchable from below, holds it.
    const ResolvedProxy& up = r.step({7, -3, 30});
    EXPECT_LT(up.proxy.z, 0.5);
    EXPECT_GT(up.proxy.z, 0.49);
    EXPECT_EQ(up.touched, std::vector<unsigned>{2});
}

TEST(ProxyResolver, PopthroughLetsAHardPushThrough) {
    Resolver r;
    // popthrough 0.1: 0.33 N, reached 0.33 mm into a stiffness-1 surface (1 N/mm).
    r.shapes = {planeShape(1, 0, Face::Front, 0.1f)};
    r.step({0, 0, 5});
    EXPECT_GT(r.step({0, 0, -0.2}).proxy.z, 0);
    EXPECT_NEAR(r.step({0, 0, -0.5}).proxy.z, -0.5, 1e-12);
}

TEST(ProxyResolver, ThousandNodesAndEdgesResolve) {
    Resolver r;
    for (unsigned i = 0; i < 1000; ++i) {
        double x = -75.0 + (i % 40) * 4.0, y = -55.0 + (i / 40) * 4.0;
        r.shapes.push_back(pointShape(1 + i, {x, y, 0}, 4.0));
        r.shapes.push_back(lineShape(2000 + i, {x, y, 0}, {x + 4, y, 0}, 3.5));
    }
    r.shapes.push_back(planeShape(5000, -0.2, Face::Front));
    const ResolvedProxy& p = r.step({-74.5, -55.2, 0});
    EXPECT_EQ(p.holder, 1u);
    ASSERT_GE(p.touched.size(), 2u);
    EXPECT_EQ(p.touched[1], 2000u);
}

// The servo loop resolves with the same working lists and result at every step: nothing a
// step leaves in them may change the next one.
TEST(ProxyResolverReuse, ReusedListsResolveEveryStepAsFreshOnesDo) {
    std::vector<CapturedShape> shapes;
    shapes.push_back(planeShape(1, -0.5, Face::Front));
    shapes.push_back(planeShape(2, 0.5, Face::Back));
    shapes.push_back(pointShape(3, {0, 0, 0}, 4));
    shapes.push_back(pointShape(4, {20, 0, 0}, 4));
    shapes.push_back(lineShape(5, {0, 0, 0}, {20, 0, 0}, 3));
    std::vector<const CapturedShape*> ptrs;
    for (const CapturedShape& s : shapes) ptrs.push_back(&s);

    ResolverScratch scratch;
    ResolvedProxy reused, fresh;
    ProxyInput in;
    int constrained = 0, blocked = 0, free = 0;
    // In front of the slab, down into it, along the edge past both nodes, then away from
    // everything and pushing through the lower plane.
    for (int i = 0; i < 400; ++i) {
        double t = i / 400.0;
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
    EXPECT_GT(constrained, 0);
    EXPECT_GT(blocked, 0);
    EXPECT_GT(free, 0) << "the path goes through every kind of resolution";
}

}  // namespace

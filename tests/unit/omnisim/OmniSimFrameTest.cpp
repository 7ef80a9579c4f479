// The simulated HD and HL libraries driven the way the Omni library drives them, through a
// real GL window (Xvfb) and GL feedback mode.
#include <GL/gl.h>
#include <HL/hl.h>
#include <OmniSim/OmniSim.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>

#include "GlScene.h"

using namespace glscene;

namespace {

constexpr int width = 640, height = 480;

class OmniSimFrames : public ::testing::Test {
protected:
    static Session* session;

    static void SetUpTestSuite() {
        if (!openWindow(width, height)) return;
        session = new Session();
        if (!session->start()) {
            delete session;
            session = nullptr;
            return;
        }
        reshape(width, height);
    }

    void SetUp() override {
        if (!session) GTEST_SKIP() << "no display";
        // Start every case from a quiet scene with the stylus in front of the diagram.
        double away[3] = {0, 0, 20};
        omniSimMoveDevice(away);
        Scene free;
        free.planes = false;
        session->frames(free, 2);
        session->take();
        while (HL_ERROR(hlGetError())) {
        }
    }

    void TearDown() override {
        if (!session) return;
        HLerror e = hlGetError();
        EXPECT_EQ(std::string(e.errorCode), "HL_NO_ERROR") << "a normal run raises no HL error";
        while (HL_ERROR(hlGetError())) {
        }
    }

    // Moves the device onto a world point of the diagram plane.
    static void moveToWorld(double x, double y, double z = 0) {
        double w[3] = {x, y, z};
        ASSERT_TRUE(omniSimMoveDeviceWorld(w));
    }

    static std::vector<HLuint> touched() {
        HLuint ids[16];
        int n = omniSimGetTouchedShapes(ids, 16);
        return std::vector<HLuint>(ids, ids + std::min(n, 16));
    }
};

Session* OmniSimFrames::session = nullptr;

TEST_F(OmniSimFrames, ShapesCaptureFeedbackGeometryInWorldCoordinates) {
    HLuint node = hlGenShapes(1), edge = hlGenShapes(1);
    Scene scene;
    scene.nodes = {{node, 1.0, -0.5}};
    // A segment shortened by 0.06 at the node end, as the library emits it.
    scene.edges = {{edge, {{1.0 - 0.06, -0.5, 0.5, -0.5}}}};
    session->frames(scene, 1);

    OmniSimShapeInfo info;
    ASSERT_TRUE(omniSimGetShapeInfo(node, &info));
    EXPECT_STREQ(info.touchModel, "HL_CONSTRAINT");
    EXPECT_FLOAT_EQ(info.snapDistance, 4.0);
    EXPECT_EQ(info.pointCount, 1);
    EXPECT_EQ(info.feedbackBufferFloats, 12);
    double p[3];
    ASSERT_EQ(omniSimGetShapePoints(node, p, 1), 1);
    EXPECT_NEAR(p[0], 1.0, 1e-5);
    EXPECT_NEAR(p[1], -0.5, 1e-5);
    EXPECT_NEAR(p[2], 0.0, 1e-5);

    double s[6];
    ASSERT_EQ(omniSimGetShapeSegments(edge, s, 1), 1);
    EXPECT_NEAR(s[0], 0.94, 1e-5);
    EXPECT_NEAR(s[3], 0.5, 1e-5);
    EXPECT_NEAR(s[4], -0.5, 1e-5);

    ASSERT_TRUE(omniSimGetShapeInfo(session->frontPlane, &info));
    EXPECT_STREQ(info.touchModel, "HL_CONTACT");
    EXPECT_STREQ(info.touchableFace, "HL_FRONT");
    EXPECT_GE(info.polygonCount, 1) << "GL may split the quad into triangles";
    double v[12], n[3];
    ASSERT_GE(omniSimGetShapePolygon(session->frontPlane, 0, v, 4, n), 3);
    EXPECT_NEAR(v[2], -0.005, 1e-5);
    EXPECT_NEAR(n[2], 1.0, 1e-9) << "counter-clockwise from +z: the front faces the viewer";
    ASSERT_TRUE(omniSimGetShapeInfo(session->backPlane, &info));
    EXPECT_STREQ(info.touchableFace, "HL_BACK");
    EXPECT_STREQ(info.touchModel, "HL_CONTACT") << "the touch model carries over from the lower plane";
    hlDeleteShapes(node, 1);
    hlDeleteShapes(edge, 1);
}

// A shape rendered twice in one frame is the later rendering, once, in its first place.
TEST_F(OmniSimFrames, AShapeRenderedTwiceInAFrameIsItsLaterRendering) {
    HLuint first = hlGenShapes(1), twice = hlGenShapes(1), last = hlGenShapes(1);
    Scene scene;
    scene.nodes = {{first, 0.5, 0.5}, {twice, 1.0, -0.5}, {last, -0.5, -0.5}, {twice, -1.0, 0.25}};
    session->frames(scene, 1);

    HLuint ids[16];
    const int n = omniSimGetFrameShapes(ids, 16);
    std::vector<HLuint> nodes;
    for (int i = 0; i < std::min(n, 16); ++i)
        if (ids[i] == first || ids[i] == twice || ids[i] == last) nodes.push_back(ids[i]);
    EXPECT_EQ(nodes, (std::vector<HLuint>{first, twice, last}));
    double p[3];
    ASSERT_EQ(omniSimGetShapePoints(twice, p, 1), 1);
    EXPECT_NEAR(p[0], -1.0, 1e-5);
    EXPECT_NEAR(p[1], 0.25, 1e-5);
    hlDeleteShapes(first, 1);
    hlDeleteShapes(twice, 1);
    hlDeleteShapes(last, 1);
}

TEST_F(OmniSimFrames, PlanesHoldTheProxyInTheSlab) {
    // From the viewer's side down through the diagram plane: the proxy rests on the lower plane.
    double x = 1.3, y = -1.0;
    moveToWorld(x, y, 0.5);
    session->frames(Scene(), 1);
    moveToWorld(x, y, -0.3);
    session->frames(Scene(), 2);
    double proxy[3];
    omniSimGetProxyPositionWorld(proxy);
    EXPECT_GT(proxy[2], -0.005);
    EXPECT_LT(proxy[2], 0.005);
    EXPECT_TRUE(omniSimIsTouching(session->frontPlane));
    std::vector<Event> ev = session->take();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].event, HL_EVENT_TOUCH);
    EXPECT_EQ(ev[0].object, session->frontPlane);
    EXPECT_EQ(ev[1].event, HL_EVENT_MOTION) << "after the touch of the same frame";
    EXPECT_NEAR(ev[1].proxy[2], -0.005, 1e-4);

    // Back up towards the viewer: the upper plane stops it from below.
    moveToWorld(x, y, 0.4);
    session->frames(Scene(), 2);
    omniSimGetProxyPositionWorld(proxy);
    EXPECT_GT(proxy[2], -0.005);
    EXPECT_LT(proxy[2], 0.005);
    EXPECT_TRUE(omniSimIsTouching(session->backPlane));
    EXPECT_FALSE(omniSimIsTouching(session->frontPlane));

    // The coupling spring pulls the device back towards the slab, stiffness 1 of 1 N/mm.
    long long t0 = omniSimGetServoTicks();
    while (omniSimGetServoTicks() < t0 + 3) session->frames(Scene(), 1);
    double f[3], proxyWs[3], deviceWs[3];
    omniSimGetCouplingForce(f);
    omniSimGetProxyPosition(proxyWs);
    omniSimGetDevicePosition(deviceWs);
    EXPECT_NEAR(f[2], (proxyWs[2] - deviceWs[2]) * 1.0, 0.05);
    EXPECT_LT(f[2], -1.0);
}

TEST_F(OmniSimFrames, NodeCapturesProxyAndTouchesEdgeEndingThere) {
    HLuint node = hlGenShapes(1), edge = hlGenShapes(1);
    Scene scene;
    scene.nodes = {{node, 1.0, -1.0}};
    scene.edges = {{edge, {{1.0, -1.0, 1.6, -1.0}}}};
    session->frames(scene, 1);
    // 2 mm beside the node, in the plane: within its snap distance of 4 mm.
    double nodeWorld[3] = {1.0, -1.0, 0}, ws[3];
    worldToWorkspace(nodeWorld, ws);
    ws[1] += 2.0;
    omniSimMoveDevice(ws);
    session->frames(scene, 2);

    EXPECT_EQ(omniSimGetConstraintShape(), node);
    std::vector<HLuint> t = touched();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], node);
    EXPECT_EQ(t[1], edge);
    double proxy[3];
    omniSimGetProxyPositionWorld(proxy);
    EXPECT_NEAR(proxy[0], 1.0, 1e-5);
    EXPECT_NEAR(proxy[1], -1.0, 1e-5);

    std::vector<Event> ev = session->take();
    ASSERT_GE(ev.size(), 2u);
    EXPECT_EQ(ev[0].event, HL_EVENT_TOUCH);
    EXPECT_EQ(ev[0].object, node) << "the node first";
    EXPECT_EQ(ev[1].event, HL_EVENT_TOUCH);
    EXPECT_EQ(ev[1].object, edge);

    HLboolean b = HL_FALSE;
    hlGetShapeBooleanv(node, HL_PROXY_IS_TOUCHING, &b);
    EXPECT_EQ(b, HL_TRUE);

    // Pulled 6 mm along the edge: the node (snap 4 mm) lets go, the edge holds the proxy.
    ws[1] -= 2.0;
    ws[0] += 6.0;
    omniSimMoveDevice(ws);
    session->frames(scene, 2);
    EXPECT_EQ(omniSimGetConstraintShape(), edge);
    EXPECT_FALSE(omniSimIsTouching(node));
    ev = session->take();
    ASSERT_GE(ev.size(), 1u);
    EXPECT_EQ(ev[0].event, HL_EVENT_UNTOUCH);
    EXPECT_EQ(ev[0].object, node);
    bool motion = false;
    for (const Event& e : ev) motion = motion || e.event == HL_EVENT_MOTION;
    EXPECT_TRUE(motion) << "the proxy moved 6 mm, beyond the linear tolerance of 5 mm";

    // Pulled 10 mm off the edge (snap 3.5 mm): released.
    ws[1] += 10.0;
    omniSimMoveDevice(ws);
    session->frames(scene, 2);
    EXPECT_EQ(omniSimGetConstraintShape(), static_cast<HLuint>(HL_OBJECT_ANY));
    EXPECT_TRUE(touched().empty());
    hlDeleteShapes(node, 1);
    hlDeleteShapes(edge, 1);
}

// As in the vendor's servo thread: a device moved between two frames touches the last
// frame's shapes within a few servo steps, and the event waits for the next hlCheckEvents.
TEST_F(OmniSimFrames, TouchesAreFoundBetweenFramesAndDeliveredAtTheNextCheck) {
    HLuint node = hlGenShapes(1);
    Scene scene;
    scene.nodes = {{node, -1.0, 0.5}};
    session->frames(scene, 1);
    session->take();

    double nodeWorld[3] = {-1.0, 0.5, 0}, ws[3];
    worldToWorkspace(nodeWorld, ws);
    ws[0] += 1.0;
    omniSimMoveDevice(ws);
    // No frame meanwhile: only the servo steps can find the touch.
    const long long ticks = omniSimGetServoTicks();
    for (int i = 0; i < 100000 && !omniSimIsTouching(node); ++i) usleep(100);  // up to 10 s
    EXPECT_TRUE(omniSimIsTouching(node)) << "touched without a frame";
    EXPECT_GT(omniSimGetServoTicks(), ticks);
    EXPECT_EQ(omniSimGetConstraintShape(), node);
    EXPECT_TRUE(session->take().empty()) << "nothing delivered before hlCheckEvents";

    hlCheckEvents();
    std::vector<Event> ev = session->take();
    ASSERT_GE(ev.size(), 1u);
    EXPECT_EQ(ev[0].event, HL_EVENT_TOUCH);
    EXPECT_EQ(ev[0].object, node);
    hlDeleteShapes(node, 1);
}

TEST_F(OmniSimFrames, ButtonEventsNameTheMostRecentlyTouchedShape) {
    HLuint node = hlGenShapes(1);
    Scene scene;
    scene.nodes = {{node, 0.8, -0.8}};
    session->frames(scene, 1);
    omniSimSetButton(1, 1);
    omniSimSetButton(1, 0);
    session->frames(scene, 1);
    std::vector<Event> ev = session->take();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].event, HL_EVENT_1BUTTONDOWN);
    EXPECT_EQ(ev[0].object, static_cast<HLuint>(HL_OBJECT_ANY));
    EXPECT_EQ(ev[1].event, HL_EVENT_1BUTTONUP);

    moveToWorld(0.8, -0.8);
    session->frames(scene, 2);
    session->take();
    omniSimSetButton(2, 1);
    session->frames(scene, 1);
    ev = session->take();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].event, HL_EVENT_2BUTTONDOWN);
    EXPECT_EQ(ev[0].object, node);
    omniSimSetButton(2, 0);
    hlDeleteShapes(node, 1);
}

TEST_F(OmniSimFrames, ADoubleClickReachesOneFrameWhateverWasHeld) {
    Scene scene;
    session->frames(scene, 1);
    session->take();
    omniSimSetButton(1, 1); // held down already: released first
    EXPECT_EQ(omniSimDoubleClick(1), 1);
    EXPECT_EQ(omniSimGetButtons(), 0);
    session->frames(scene, 1);
    const std::vector<Event> ev = session->take();
    const std::vector<HLenum> expected = {HL_EVENT_1BUTTONDOWN, HL_EVENT_1BUTTONUP, HL_EVENT_1BUTTONDOWN,
                                          HL_EVENT_1BUTTONUP, HL_EVENT_1BUTTONDOWN, HL_EVENT_1BUTTONUP};
    ASSERT_EQ(ev.size(), expected.size());
    for (size_t i = 0; i < ev.size(); ++i)
        EXPECT_EQ(ev[i].event, expected[i]) << "event " << i;
    EXPECT_EQ(omniSimDoubleClick(4), 0);
    session->frames(scene, 1);
    EXPECT_TRUE(session->take().empty());
}

TEST_F(OmniSimFrames, FeedbackOverflowLosesTheShapesGeometry) {
    HLuint edge = hlGenShapes(1);
    Scene scene;
    // Two segments (14 floats) with a hint of 3 vertices (12 floats).
    scene.edges = {{edge, {{0.5, -0.5, 0.7, -0.5}, {0.7, -0.5, 0.9, -0.6}}, 3.5, 3}};
    session->frames(scene, 1);
    OmniSimShapeInfo info;
    ASSERT_TRUE(omniSimGetShapeInfo(edge, &info));
    EXPECT_EQ(info.feedbackOverflow, 1);
    EXPECT_EQ(info.segmentCount, 0);
    scene.edges[0].vertexHint = 4;
    session->frames(scene, 1);
    ASSERT_TRUE(omniSimGetShapeInfo(edge, &info));
    EXPECT_EQ(info.feedbackOverflow, 0);
    EXPECT_EQ(info.segmentCount, 2);
    hlDeleteShapes(edge, 1);
}

// Frames reuse the slots of earlier ones: a shape that takes over the slot of a larger one
// has only its own geometry, and a shape no longer rendered is gone.
TEST_F(OmniSimFrames, AShapeInTheSlotOfALargerOneHasOnlyItsOwnGeometry) {
    HLuint large = hlGenShapes(1), small = hlGenShapes(1);
    Scene scene;
    scene.planes = false;
    scene.edges = {{large, {{0.5, -0.5, 0.7, -0.5}, {0.7, -0.5, 0.9, -0.6}, {0.9, -0.6, 1.1, -0.6}}, 3.5, 8},
                   {small, {{-0.5, 0.25, -0.75, 0.25}}}};
    session->frames(scene, 3);
    scene.edges.erase(scene.edges.begin());
    session->frames(scene, 3);

    OmniSimShapeInfo info;
    EXPECT_FALSE(omniSimGetShapeInfo(large, &info));
    HLuint ids[4];
    ASSERT_EQ(omniSimGetFrameShapes(ids, 4), 1);
    EXPECT_EQ(ids[0], small);
    ASSERT_TRUE(omniSimGetShapeInfo(small, &info));
    EXPECT_EQ(info.pointCount, 0);
    EXPECT_EQ(info.segmentCount, 1);
    EXPECT_EQ(info.polygonCount, 0);
    double s[6 * 4];
    ASSERT_EQ(omniSimGetShapeSegments(small, s, 4), 1);
    EXPECT_NEAR(s[0], -0.5, 1e-5);
    EXPECT_NEAR(s[3], -0.75, 1e-5);
    EXPECT_NEAR(s[4], 0.25, 1e-5);
    hlDeleteShapes(large, 1);
    hlDeleteShapes(small, 1);
}

TEST_F(OmniSimFrames, EffectsRunWithTheirPropertiesAndOutputForce) {
    HLuint friction = hlGenEffects(1), attract = hlGenEffects(1), spring = hlGenEffects(1);
    double ws[3] = {10, 0, 0};
    omniSimMoveDevice(ws);
    hlBeginFrame();
    hlStartEffect(HL_EFFECT_FRICTION, friction);
    hlPushAttrib(HL_EFFECT_BIT);
    double dir[3] = {0, 1, 0};
    hlEffectdv(HL_EFFECT_PROPERTY_DIRECTION, dir);
    hlEffectd(HL_EFFECT_PROPERTY_GAIN, 0.5);
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, 0.5);
    hlStartEffect(HL_EFFECT_CONSTANT, attract);
    hlPopAttrib();
    hlEndFrame();
    OmniSimEffectInfo e;
    ASSERT_TRUE(omniSimGetEffect(friction, &e));
    EXPECT_EQ(e.gain, 0);
    EXPECT_EQ(e.magnitude, 0);
    ASSERT_TRUE(omniSimGetEffect(attract, &e));
    EXPECT_STREQ(e.type, "HL_EFFECT_CONSTANT");
    EXPECT_EQ(e.direction[1], 1);
    // Popped: the context's effect properties are back to their defaults.
    hlBeginFrame();
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, 0.4f);
    hlEffectd(HL_EFFECT_PROPERTY_GAIN, 1.0);
    hlUpdateEffect(friction);
    hlEndFrame();
    ASSERT_TRUE(omniSimGetEffect(friction, &e));
    EXPECT_DOUBLE_EQ(e.magnitude, 0.4000000059604645);
    EXPECT_EQ(e.gain, 1.0);

    long long t0 = omniSimGetServoTicks();
    while (omniSimGetServoTicks() < t0 + 20) session->frames(Scene(), 1);
    double f[3];
    omniSimGetEffectsForce(f);
    EXPECT_NEAR(f[0], 0, 1e-9);
    EXPECT_NEAR(f[1], 0.5 * 3.3, 1e-9) << "magnitude 0.5 of the 3.3 N maximum, along the direction";

    // The spring pulls the device towards its anchor, given in world coordinates (like
    // HL_PROXY_POSITION) and mapped through the frame's chain: the world point of
    // workspace (5, 0, 0) here.
    double anchorWorkspace[3] = {5, 0, 0};
    double anchor[3];
    omniSimMoveDevice(anchorWorkspace);
    omniSimGetDevicePositionWorld(anchor);
    omniSimMoveDevice(ws);
    hlBeginFrame();
    hlStopEffect(attract);
    hlPushAttrib(HL_EFFECT_BIT);
    hlEffectd(HL_EFFECT_PROPERTY_GAIN, 0.3);
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, 0.5);
    hlEffectdv(HL_EFFECT_PROPERTY_POSITION, anchor);
    hlStartEffect(HL_EFFECT_SPRING, spring);
    hlPopAttrib();
    hlEndFrame();
    EXPECT_FALSE(omniSimGetEffect(attract, &e));
    ASSERT_TRUE(omniSimGetEffect(spring, &e));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e.position[i], anchorWorkspace[i], 1e-9) << "the anchor in workspace mm, axis " << i;
    double given[3];
    hlGetEffectdv(spring, HL_EFFECT_PROPERTY_POSITION, given);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(given[i], anchor[i]) << "HL gives the position back as it was set, axis " << i;
    t0 = omniSimGetServoTicks();
    while (omniSimGetServoTicks() < t0 + 20) session->frames(Scene(), 1);
    omniSimGetEffectsForce(f);
    EXPECT_NEAR(f[0], -0.3 * 1.0 * 5, 1e-9) << "gain 0.3 of 1 N/mm, 5 mm from the anchor";
    // Farther away the force stops at the magnitude.
    double far[3] = {20, 0, 0};
    omniSimMoveDevice(far);
    t0 = omniSimGetServoTicks();
    // Long enough for the velocity of the jump, and with it the friction, to die away.
    while (omniSimGetServoTicks() < t0 + 15) session->frames(Scene(), 1);
    omniSimGetEffectsForce(f);
    EXPECT_NEAR(f[0], -0.5 * 3.3, 1e-9);

    hlBeginFrame();
    hlStopEffect(spring);
    hlStopEffect(friction);
    hlEndFrame();
    hlDeleteEffects(friction, 1);
    hlDeleteEffects(attract, 1);
    hlDeleteEffects(spring, 1);
}

// HL hands a frame's effect changes to the servo loop together at hlEndFrame: the first
// servo step after the frame runs them, every servo step records the force it gave, and
// under effect-update=at-once each change goes to the servo loop when it is made.
TEST_F(OmniSimFrames, EffectChangesOfAFrameReachTheServoLoopAtItsEnd) {
    HLuint pull = hlGenEffects(1);
    double dir[3] = {1, 0, 0};
    hlBeginFrame();
    hlPushAttrib(HL_EFFECT_BIT);
    hlEffectdv(HL_EFFECT_PROPERTY_DIRECTION, dir);
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, 0.2);
    hlStartEffect(HL_EFFECT_CONSTANT, pull);
    OmniSimEffectInfo e;
    EXPECT_FALSE(omniSimGetEffect(pull, &e)) << "started inside the frame: runs from its end";
    hlEndFrame();
    ASSERT_TRUE(omniSimGetEffect(pull, &e));
    EXPECT_EQ(e.magnitude, 0.2);
    const long long started = omniSimGetServoTicks();
    while (omniSimGetServoTicks() < started + 3) session->frames(Scene(), 1);

    hlBeginFrame();
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, 0.5);
    hlUpdateEffect(pull);
    ASSERT_TRUE(omniSimGetEffect(pull, &e));
    EXPECT_EQ(e.magnitude, 0.2) << "the update waits for the end of the frame";
    const long long before = omniSimGetServoTicks();
    hlEndFrame();
    const long long after = omniSimGetServoTicks();
    while (omniSimGetServoTicks() < after + 3) session->frames(Scene(), 1);
    long long ticks[64];
    double millis[64], forces[3 * 64];
    const int n = omniSimGetForceTrace(before - 1, ticks, millis, forces, 64);
    ASSERT_GE(n, 3);
    int changes = 0;
    for (int i = 1; i < n; ++i) {
        EXPECT_EQ(ticks[i], ticks[i - 1] + 1) << "one record per servo step";
        EXPECT_GE(millis[i], millis[i - 1]);
        if (forces[3 * i] != forces[3 * (i - 1)]) {
            ++changes;
            EXPECT_NEAR(forces[3 * (i - 1)], 0.2 * 3.3, 1e-9);
            EXPECT_NEAR(forces[3 * i], 0.5 * 3.3, 1e-9);
            EXPECT_GT(ticks[i], before) << "not before the frame ended";
            EXPECT_LE(ticks[i], after + 1) << "the first servo step after the frame";
        }
    }
    EXPECT_EQ(changes, 1);

    ASSERT_EQ(omniSimSetReadings("effect-update=at-once"), 1);
    hlBeginFrame();
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, 0.3);
    hlUpdateEffect(pull);
    ASSERT_TRUE(omniSimGetEffect(pull, &e));
    EXPECT_EQ(e.magnitude, 0.3) << "at once, inside the frame";
    hlStopEffect(pull);
    EXPECT_FALSE(omniSimGetEffect(pull, &e));
    hlPopAttrib();
    hlEndFrame();
    ASSERT_EQ(omniSimSetReadings("default"), 1);
    hlDeleteEffects(pull, 1);
}

TEST_F(OmniSimFrames, MisuseQueuesTheMatchingErrorsInOrder) {
    hlEndFrame();
    hlBeginFrame();
    hlBeginFrame();
    hlBeginShape(HL_SHAPE_FEEDBACK_BUFFER, 987654);
    hlEndShape();
    hlEndShape();
    hlEndFrame();
    hlPopAttrib();
    const char* expected[] = {"HL_INVALID_OPERATION", "HL_INVALID_OPERATION", "HL_INVALID_OPERATION",
                              "HL_INVALID_OPERATION", "HL_STACK_UNDERFLOW"};
    for (const char* code : expected) EXPECT_STREQ(hlGetError().errorCode, code);
    EXPECT_EQ(hlGetError().errorCode, HL_NO_ERROR);
}

// Under misuse-error=value, the misuses the reference lists with HL_INVALID_VALUE raise it;
// others keep their code. Shape queries of a shape not in the last frame raise it under
// shape-query=rendered, and a freed shape id comes back at once under id-reuse=lowest.
TEST_F(OmniSimFrames, ReadingsChangeTheErrorsAndIdsTheReferenceLeavesOpen) {
    ASSERT_EQ(omniSimSetReadings("misuse-error=value,shape-query=rendered,id-reuse=lowest"), 1);
    hlDeleteShapes(987654, 1);
    HLuint effect = hlGenEffects(1);
    hlUpdateEffect(effect);  // not running
    hlEndShape();            // no shape begun: still HL_INVALID_OPERATION
    HLboolean touching = HL_TRUE;
    hlGetShapeBooleanv(987654, HL_PROXY_IS_TOUCHING, &touching);
    const char* expected[] = {"HL_INVALID_VALUE", "HL_INVALID_VALUE", "HL_INVALID_OPERATION", "HL_INVALID_VALUE"};
    for (const char* code : expected) EXPECT_STREQ(hlGetError().errorCode, code);
    EXPECT_EQ(hlGetError().errorCode, HL_NO_ERROR);

    HLuint a = hlGenShapes(1);
    HLuint b = hlGenShapes(1);
    hlDeleteShapes(a, 1);
    EXPECT_EQ(hlGenShapes(1), a);
    hlDeleteShapes(a, 1);
    hlDeleteShapes(b, 1);
    hlDeleteEffects(effect, 1);
    ASSERT_EQ(omniSimSetReadings("default"), 1);
    EXPECT_EQ(hlGetError().errorCode, HL_NO_ERROR);
}

}  // namespace

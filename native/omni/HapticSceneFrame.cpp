// The haptic frame: once per displayed frame the whole diagram, as the frame
// read it, is described to the device again, between hlBeginFrame and
// hlEndFrame, together with the plane slab that holds the proxy in the diagram
// plane and the three force effects. Every shape is a feedback-buffer shape:
// the GL primitives issued inside it become its geometry and are not drawn
// (the picture is drawn separately, by DiagramView).

#include <GL/gl.h>
#include <HL/hl.h>

#include <chrono>

#include "CollectionsManager.h"
#include "EdgeSegments.h"
#include "HapticProbe.h"
#include "HapticScene.h"
#include "ShapeQueries.h"
#include "Matrix.h"
#include "ShapeVertices.h"

namespace {

constexpr int solidPattern = 0xFFFF;
constexpr int dottedPattern = 0xAAAA;
constexpr int dashedPattern = 0xF0F0;

// The slab's surfaces lie just off the diagram plane, in single precision.
constexpr float lowerPlaneHeight = -0.005f;
constexpr float upperPlaneHeight = 0.005f;

// HL's material stiffness is a fraction of the device's own, 0..1: every shape is as
// stiff as the device allows.
constexpr float fullStiffness = 1.0f;
// The static friction of a solid edge's line, in HL's 0..1 (1 the most resistance).
constexpr float solidEdgeStaticFriction = 0.5f;

// Reused by every node and edge shape.
ShapeVertices shapeVertices;

HLbitfield attribBits(HLint bits)
{
    return static_cast<HLbitfield>(bits);
}

// The shape calls, timed in test builds: a device library captures the shape's
// geometry in them (on the simulated Omni, a good part of the frame).
void beginFeedbackShape(HLuint shape)
{
    probeShapeCallStart();
    hlBeginShape(HL_SHAPE_FEEDBACK_BUFFER, shape);
    probeShapeCallEnd();
}

void endFeedbackShape()
{
    probeShapeCallStart();
    hlEndShape();
    probeShapeCallEnd();
}

void startFrictionOnce(HapticScene& scene)
{
    // With the HL context's default properties; the frame updates it from then on.
    if (scene.texture().startOnce())
        hlStartEffect(HL_EFFECT_FRICTION, scene.handles().frictionEffect);
}

// The lower surface is felt from the viewer's side and the upper one only from
// below, so a proxy coming from the viewer passes the upper one, rests on the
// lower one and then stays between the two.
void renderPlaneSlab(HapticScene& scene)
{
    const SceneHandles& handles = scene.handles();
    hlPushAttrib(attribBits(HL_TOUCH_BIT | HL_MATERIAL_BIT));

    beginFeedbackShape(handles.frontPlaneShape);
    hlMaterialf(HL_FRONT_AND_BACK, HL_STIFFNESS, fullStiffness);
    hlMaterialf(HL_FRONT, HL_POPTHROUGH, 0);
    hlMaterialf(HL_FRONT, HL_STATIC_FRICTION, 0);
    hlMaterialf(HL_FRONT, HL_DYNAMIC_FRICTION, 0);
    hlTouchModel(HL_CONTACT);
    hlTouchableFace(HL_FRONT);
    scene.drawPlaneQuad(lowerPlaneHeight);
    endFeedbackShape();
    scene.rendered().add(handles.frontPlaneShape);

    beginFeedbackShape(handles.backPlaneShape);
    hlMaterialf(HL_BACK, HL_STIFFNESS, fullStiffness);
    hlTouchableFace(HL_BACK);
    hlMaterialf(HL_FRONT, HL_POPTHROUGH, 0);
    hlMaterialf(HL_FRONT, HL_STATIC_FRICTION, 0);
    hlMaterialf(HL_FRONT, HL_DYNAMIC_FRICTION, 0);
    scene.drawPlaneQuad(upperPlaneHeight); // still HL_CONTACT
    endFeedbackShape();
    scene.rendered().add(handles.backPlaneShape);

    hlPopAttrib();
}

// World to device workspace as HL maps this frame: the modelview hlBeginFrame took,
// then the view-touch and the touch-workspace matrices.
Matrix worldToWorkspace()
{
    Matrix modelview;
    Matrix viewTouch;
    Matrix touchWorkspace;
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    hlGetDoublev(HL_VIEWTOUCH_MATRIX, viewTouch.data());
    hlGetDoublev(HL_TOUCHWORKSPACE_MATRIX, touchWorkspace.data());
    return multiplyMatrices(multiplyMatrices(modelview, viewTouch), touchWorkspace);
}

// The node nearest the device among those within their snap distance of it, if any
// (see segmentAtNode).
struct NodeInReach {
    bool found = false;
    SegmentVertex point{0, 0};
    double distance = 0; // device millimetres
};

void considerNode(NodeInReach& reach, const FrameDiagram::Node& node, const Matrix& toWorkspace, const Point3& device)
{
    const Point3 p = transformPoint(toWorkspace, Point3{node.x, node.y, 0});
    const double distance = vectorLength(Point3{p.x - device.x, p.y - device.y, p.z - device.z});
    if (!(distance <= nodeSnapDistance) || (reach.found && distance >= reach.distance))
        return;
    reach.found = true;
    reach.point = {node.x, node.y};
    reach.distance = distance;
}

// Each node is a magnetic point. Only the hint is saved around it, so its
// materials (no damping, no friction) stay current for the edges after it.
NodeInReach renderNodes(HapticScene& scene)
{
    const Matrix toWorkspace = worldToWorkspace();
    double deviceWorld[3] = {0, 0, 0};
    hlGetDoublev(HL_DEVICE_POSITION, deviceWorld);
    const Point3 device = transformPoint(toWorkspace, Point3{deviceWorld[0], deviceWorld[1], deviceWorld[2]});
    NodeInReach reach;

    for (const FrameDiagram::Node& node : scene.diagram().nodes) {
        const HLuint shape = static_cast<HLuint>(node.hapticId);

        hlPushAttrib(attribBits(HL_HINT_BIT));
        hlHinti(HL_SHAPE_FEEDBACK_BUFFER_VERTICES, 3); // room for its one point at 3 or 4 floats a vertex
        beginFeedbackShape(shape);
        hlTouchModel(HL_CONSTRAINT);
        hlTouchModelf(HL_SNAP_DISTANCE, nodeSnapDistance);
        hlMaterialf(HL_FRONT_AND_BACK, HL_STIFFNESS, fullStiffness);
        hlMaterialf(HL_FRONT_AND_BACK, HL_DAMPING, 0);
        hlMaterialf(HL_FRONT_AND_BACK, HL_STATIC_FRICTION, 0);
        hlMaterialf(HL_FRONT_AND_BACK, HL_DYNAMIC_FRICTION, 0);
        shapeVertices.clear();
        shapeVertices.add(node.x, node.y, 0);
        shapeVertices.draw(GL_POINTS);
        endFeedbackShape();
        hlPopAttrib();
        scene.rendered().add(shape);
        considerNode(reach, node, toWorkspace, device);
        scene.pull().placeTarget(shape, node.x, node.y);
    }
    return reach;
}

// Firm edges hold on strongly while nothing is held or about to be; otherwise
// edges hold on weakly.
bool edgesHoldFirmly(const HapticScene& scene)
{
    return scene.edgeMode() == EdgeMode::firm && nothingHeld(scene.carry().stage());
}

float edgeSnapDistance(const HapticScene& scene)
{
    return edgesHoldFirmly(scene) ? firmEdgeSnapDistance : softEdgeSnapDistance;
}

// The edge's segments by the segment rule or, while a node in reach is to hold the
// proxy alone, only that node's point (see segmentAtNode).
void renderEdge(HapticScene& scene, const FrameDiagram::Edge& edge, bool runIntoNodes, const NodeInReach& nodeAlone)
{
    const FrameDiagram& diagram = scene.diagram();
    const EdgePoints points{diagram.xs.data() + edge.firstPoint, diagram.ys.data() + edge.firstPoint, edge.nodeStart};
    const HLuint shape = static_cast<HLuint>(edge.hapticId);

    hlPushAttrib(attribBits(HL_HINT_BIT | HL_MATERIAL_BIT));
    // Hinting only the point count would undersize the feedback buffer: a chain
    // of n points emits 2(n - 1) vertices, and the segments beyond the hint are lost.
    hlHinti(HL_SHAPE_FEEDBACK_BUFFER_VERTICES, feedbackVertexHint(edgeVertexHint(edge.size, edge.pairCount)));
    beginFeedbackShape(shape);
    hlTouchModel(HL_CONSTRAINT);
    hlTouchModelf(HL_SNAP_DISTANCE, edgeSnapDistance(scene));
    hlMaterialf(HL_FRONT_AND_BACK, HL_STIFFNESS, fullStiffness);
    // Solid edges get their feel from the shape; dotted and dashed ones from the friction effect.
    if (edge.stipplePattern == solidPattern)
        hlMaterialf(HL_FRONT_AND_BACK, HL_STATIC_FRICTION, solidEdgeStaticFriction);

    glLineWidth(1.0f);
    shapeVertices.clear();
    for (std::size_t k = edge.firstPair; k < edge.firstPair + edge.pairCount; ++k) {
        const uint32_t i = diagram.pairs[k].i;
        const uint32_t j = diagram.pairs[k].j;
        SegmentVertex segment[2];
        const int vertices = nodeAlone.found ? segmentAtNode(points, i, j, nodeAlone.point, segment)
                                             : hapticSegment(points, i, j, runIntoNodes, segment);
        if (vertices == 2) {
            shapeVertices.add(segment[0].x, segment[0].y, 0);
            shapeVertices.add(segment[1].x, segment[1].y, 0);
        }
    }
    shapeVertices.draw(GL_LINES);
    endFeedbackShape();
    hlPopAttrib();
    scene.rendered().add(shape);
    scene.pull().placeTarget(shape, edge.attractPointX, edge.attractPointY);
}

void renderEdges(HapticScene& scene, const NodeInReach& reach)
{
    if (scene.carry().takeEdgeSkip()) {
        // Right after a node drop: Java has not yet moved the edges to the node's new place.
        probeEdgesSkipped();
        return;
    }
    const bool runIntoNodes = edgesRunIntoNodes(scene.edgeMode(), scene.carry().stage(), scene.pull().stage());
    // Only edges that hold firmly (snap 20 mm) give way to a node in reach: a light edge
    // (3.5 mm) reduced to the node's point would let go of a device that leaves the node
    // within the frame, and be touched again, and announced again, in the next one.
    const NodeInReach nodeAlone = edgesHoldFirmly(scene) ? reach : NodeInReach();
    for (const FrameDiagram::Edge& edge : scene.diagram().edges)
        renderEdge(scene, edge, runIntoNodes, nodeAlone);
}

bool lastTouchedEdgeExists(const HapticScene& scene)
{
    return scene.lookUps().isEdge(static_cast<int>(scene.touches().lastTouchedEdge()),
                                     "Haptic frame: Could not look up the last touched edge");
}

// Milliseconds on a monotonic clock, for the effect ramps.
double frameMillis()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void setFriction(TextureProperties properties)
{
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, properties.magnitude);
    hlEffectd(HL_EFFECT_PROPERTY_GAIN, properties.gain);
}

// The properties the texture of dotted and dashed edges is to have; false when this
// frame leaves the effect as it is.
bool aimFrictionForEdge(HapticScene& scene, double nowMs)
{
    TouchTracking& touches = scene.touches();
    EdgeTexture& texture = scene.texture();
    if (touches.lastTouchedEdge() == noShape()) {
        if (!touches.takeEdgeForgotten())
            return false;
        texture.aim(noTexture, nowMs); // the edge was forgotten while touched last
        return true;
    }
    if (!lastTouchedEdgeExists(scene)) {
        touches.edgeLeftDiagram();
        texture.aim(noTexture, nowMs);
    } else if (touches.nodeTouchPending() || touches.lastTouchedEdgeReleased()) {
        texture.aim(noTexture, nowMs);
    } else if (touches.lastTouchedEdgeStipple() == dottedPattern) {
        texture.aim(dottedTexture, nowMs);
    } else if (touches.lastTouchedEdgeStipple() == dashedPattern) {
        texture.aim(dashedTexture, nowMs);
    }
    return true;
}

// The texture of dotted and dashed edges. The properties are set outside any
// saved attribute group, so they stay the context's current ones: an edge of
// another pattern keeps what was set last (normally 0, after leaving an edge).
void updateFriction(HapticScene& scene, double nowMs)
{
    const bool due = aimFrictionForEdge(scene, nowMs);
    EdgeTexture& texture = scene.texture();
    if (!due && texture.settled())
        return;
    texture.advance(nowMs);
    setFriction(texture.now());
    hlUpdateEffect(scene.handles().frictionEffect);
}

// The spring at the ramp's level: gain and magnitude scaled together scale its
// force, stretched or saturated, by the level.
void setSpring(const CarrySpring& carry, double level)
{
    hlEffectd(HL_EFFECT_PROPERTY_GAIN, springGain * level);
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, springMagnitude * level);
    hlEffectdv(HL_EFFECT_PROPERTY_POSITION, carry.anchor());
}

// The spring of a pick-up starts at no force and grows to its full pull; a drop or a
// cancel lets it fade out, and it stops once it gives nothing.
void runPickUpSpring(HapticScene& scene, double nowMs)
{
    CarrySpring& carry = scene.carry();
    const HLuint spring = scene.handles().springEffect;
    if (carry.startDue()) {
        // In world coordinates, as HL takes every effect position: the pick-up point on
        // the diagram plane.
        carry.startHolding(nowMs);
        hlPushAttrib(attribBits(HL_EFFECT_BIT));
        setSpring(carry, 0);
        hlStartEffect(HL_EFFECT_SPRING, spring);
        hlPopAttrib();
        return;
    }
    carry.fadeOutIfStopping(nowMs);
    if (!carry.levelMoving())
        return; // nothing running, or running at full strength
    const double level = carry.advance(nowMs);
    if (carry.faded()) {
        hlStopEffect(spring);
        carry.springStopped();
        return;
    }
    hlPushAttrib(attribBits(HL_EFFECT_BIT));
    setSpring(carry, level);
    hlUpdateEffect(spring);
    hlPopAttrib();
}

// A target already under the proxy needs no pull: a requested attraction ends
// at once (the display callback then reports the touch); a running force is
// stopped below.
void checkAttractionArrival(HapticScene& scene)
{
    TargetPull& pull = scene.pull();
    if (!pull.pulling() || pull.target() == noShape())
        return;
    if (proxyTouches(scene.rendered(), pull.target()))
        pull.arrive();
}

// The pull grows from nothing when an attraction starts (or from what is left of
// one fading out) and fades out once the target is reached or gone; HL's constant
// force is as strong as its magnitude, so the ramp scales that.
void runAttraction(HapticScene& scene, double nowMs)
{
    TargetPull& pull = scene.pull();
    const HLuint effect = scene.handles().pullEffect;
    pull.fadeOutIfStopping(nowMs);
    const bool pulling = pull.pulling();
    if (pulling) {
        double device[3] = {0, 0, 0};
        hlGetDoublev(HL_DEVICE_POSITION, device);
        pull.aimFrom(device, nowMs);
    } else if (!pull.forceRunning()) {
        return;
    }
    const double level = pull.advance(nowMs);
    if (!pulling && level == 0) {
        hlStopEffect(effect);
        pull.forceStopped();
        return;
    }
    hlPushAttrib(attribBits(HL_EFFECT_BIT));
    hlEffectdv(HL_EFFECT_PROPERTY_DIRECTION, pull.direction());
    hlEffectd(HL_EFFECT_PROPERTY_GAIN, pullGain);
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, pullMagnitude * level);
    if (pull.forceRunning()) {
        hlUpdateEffect(effect);
    } else {
        hlStartEffect(HL_EFFECT_CONSTANT, effect);
        pull.forceStarted();
    }
    hlPopAttrib();
    pull.confirmPulling();
}

} // namespace

void HapticScene::readDiagram()
{
    diagram_.readNodes(*collections_, leftOut_);
    diagram_.readEdges(*collections_, leftOut_);
}

void HapticScene::renderFrame()
{
    probeHapticFrameStart();
    rendered_.clear();
    hlBeginFrame();
    startFrictionOnce(*this);
    renderPlaneSlab(*this);
    const NodeInReach nodeInReach = renderNodes(*this);
    renderEdges(*this, nodeInReach);
    const double nowMs = frameMillis();
    updateFriction(*this, nowMs);
    runPickUpSpring(*this, nowMs);
    checkAttractionArrival(*this);
    runAttraction(*this, nowMs);
    probeEndFrameStart();
    hlEndFrame();
    probeHapticFrameEnd();
}

// The quad is counter-clockwise seen from +z. It is drawn from a vertex array,
// not a display list: once a display list has been played back in feedback mode
// (as every haptic shape is drawn), the GL driver (Mesa 22.3) never frees the
// list's buffers, not even with their context, so every run kept 1.5 MiB for good.
void HapticScene::drawPlaneQuad(float z)
{
    const GLfloat corners[] = {-5.0f, -5.0f, z, 5.0f, -5.0f, z, 5.0f, 5.0f, z, -5.0f, 5.0f, z};
    glPushAttrib(GL_ENABLE_BIT);
    glPolygonOffset(1.0f, 1.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, corners);
    glDrawArrays(GL_QUADS, 0, 4);
    glPopClientAttrib();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPopAttrib();
}

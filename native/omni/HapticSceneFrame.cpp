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

bool attracting(const HapticScene& scene)
{
    return ::attracting(scene.attractState);
}

void startFrictionOnce(HapticScene& scene)
{
    if (scene.frictionStarted)
        return;
    // With the HL context's default properties; the frame updates it from then on.
    hlStartEffect(HL_EFFECT_FRICTION, scene.frictionEffect);
    scene.frictionStarted = true;
}

// The lower surface is felt from the viewer's side and the upper one only from
// below, so a proxy coming from the viewer passes the upper one, rests on the
// lower one and then stays between the two.
void renderPlaneSlab(HapticScene& scene)
{
    hlPushAttrib(attribBits(HL_TOUCH_BIT | HL_MATERIAL_BIT));

    beginFeedbackShape(scene.frontPlaneShape);
    hlMaterialf(HL_FRONT_AND_BACK, HL_STIFFNESS, 1.0f);
    hlMaterialf(HL_FRONT, HL_POPTHROUGH, 0);
    hlMaterialf(HL_FRONT, HL_STATIC_FRICTION, 0);
    hlMaterialf(HL_FRONT, HL_DYNAMIC_FRICTION, 0);
    hlTouchModel(HL_CONTACT);
    hlTouchableFace(HL_FRONT);
    scene.drawPlaneQuad(lowerPlaneHeight);
    endFeedbackShape();
    scene.rendered.add(scene.frontPlaneShape);

    beginFeedbackShape(scene.backPlaneShape);
    hlMaterialf(HL_BACK, HL_STIFFNESS, 1.0f);
    hlTouchableFace(HL_BACK);
    hlMaterialf(HL_FRONT, HL_POPTHROUGH, 0);
    hlMaterialf(HL_FRONT, HL_STATIC_FRICTION, 0);
    hlMaterialf(HL_FRONT, HL_DYNAMIC_FRICTION, 0);
    scene.drawPlaneQuad(upperPlaneHeight); // still HL_CONTACT
    endFeedbackShape();
    scene.rendered.add(scene.backPlaneShape);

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

    for (const FrameDiagram::Node& node : scene.diagram.nodes) {
        const HLuint shape = static_cast<HLuint>(node.hapticId);

        hlPushAttrib(attribBits(HL_HINT_BIT));
        hlHinti(HL_SHAPE_FEEDBACK_BUFFER_VERTICES, 3); // room for its one point at 3 or 4 floats a vertex
        beginFeedbackShape(shape);
        hlTouchModel(HL_CONSTRAINT);
        hlTouchModelf(HL_SNAP_DISTANCE, nodeSnapDistance);
        hlMaterialf(HL_FRONT_AND_BACK, HL_STIFFNESS, 1.0f);
        hlMaterialf(HL_FRONT_AND_BACK, HL_DAMPING, 0);
        hlMaterialf(HL_FRONT_AND_BACK, HL_STATIC_FRICTION, 0);
        hlMaterialf(HL_FRONT_AND_BACK, HL_DYNAMIC_FRICTION, 0);
        shapeVertices.clear();
        shapeVertices.add(node.x, node.y, 0);
        shapeVertices.draw(GL_POINTS);
        endFeedbackShape();
        hlPopAttrib();
        scene.rendered.add(shape);
        considerNode(reach, node, toWorkspace, device);

        if (attracting(scene) && shape == scene.attractTarget) {
            scene.attractPoint[0] = node.x;
            scene.attractPoint[1] = node.y;
            scene.attractPoint[2] = 0;
        }
    }
    return reach;
}

// Snap distance in device millimetres: edges hold on strongly in the default
// mode, weakly while something is held or about to be.
float edgeSnapDistance(const HapticScene& scene)
{
    return scene.button2Toggle && nothingHeld(scene.pickUpState) ? 20.0f : 3.5f;
}

// The edge's segments by the segment rule or, while a node in reach is to hold the
// proxy alone, only that node's point (see segmentAtNode).
void renderEdge(HapticScene& scene, const FrameDiagram::Edge& edge, bool runIntoNodes, const NodeInReach& nodeAlone)
{
    const FrameDiagram& diagram = scene.diagram;
    const EdgePoints points{diagram.xs.data() + edge.firstPoint, diagram.ys.data() + edge.firstPoint, edge.nodeStart};
    const HLuint shape = static_cast<HLuint>(edge.hapticId);

    hlPushAttrib(attribBits(HL_HINT_BIT | HL_MATERIAL_BIT));
    // Hinting only the point count would undersize the feedback buffer: a chain
    // of n points emits 2(n - 1) vertices, and the segments beyond the hint are lost.
    hlHinti(HL_SHAPE_FEEDBACK_BUFFER_VERTICES, feedbackVertexHint(edgeVertexHint(edge.size, edge.pairCount)));
    beginFeedbackShape(shape);
    hlTouchModel(HL_CONSTRAINT);
    hlTouchModelf(HL_SNAP_DISTANCE, edgeSnapDistance(scene));
    hlMaterialf(HL_FRONT_AND_BACK, HL_STIFFNESS, 1.0f);
    // Solid edges get their feel from the shape; dotted and dashed ones from the friction effect.
    if (edge.stipplePattern == solidPattern)
        hlMaterialf(HL_FRONT_AND_BACK, HL_STATIC_FRICTION, 0.5f);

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
    scene.rendered.add(shape);

    if (attracting(scene) && shape == scene.attractTarget) {
        scene.attractPoint[0] = edge.attractPointX;
        scene.attractPoint[1] = edge.attractPointY;
        scene.attractPoint[2] = 0;
    }
}

void renderEdges(HapticScene& scene, const NodeInReach& reach)
{
    if (scene.skipEdgesOnce) {
        // Right after a node drop: Java has not yet moved the edges to the node's new place.
        scene.skipEdgesOnce = false;
        probeEdgesSkipped();
        return;
    }
    const bool runIntoNodes = edgesRunIntoNodes(scene.button2Toggle, scene.pickUpState, scene.attractState);
    // Only strong edges (snap 20 mm) give way to a node in reach: a light edge (3.5 mm)
    // reduced to the node's point would let go of a device that leaves the node within
    // the frame, and be touched again, and announced again, in the next one.
    const bool strongEdges = scene.button2Toggle && nothingHeld(scene.pickUpState);
    const NodeInReach nodeAlone = strongEdges ? reach : NodeInReach();
    for (const FrameDiagram::Edge& edge : scene.diagram.edges)
        renderEdge(scene, edge, runIntoNodes, nodeAlone);
}

bool lastTouchedEdgeExists(const HapticScene& scene)
{
    return scene.lookUps->isEdge(static_cast<int>(scene.lastTouchedEdge),
                                     "Haptic frame: Could not look up the last touched edge");
}

// Milliseconds on a monotonic clock, for the effect ramps.
double frameMillis()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void setFriction(double magnitude, double gain)
{
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, magnitude);
    hlEffectd(HL_EFFECT_PROPERTY_GAIN, gain);
}

// The texture's magnitude (0) or gain (1) at the ramp's present level.
double frictionNow(const HapticScene& scene, int property)
{
    const double level = scene.frictionRamp.level();
    return scene.frictionTo[property] * level + scene.frictionFrom[property] * (1 - level);
}

// The texture blends from what it has now to the new properties.
void aimFriction(HapticScene& scene, double magnitude, double gain, double nowMs)
{
    if (scene.frictionTo[0] == magnitude && scene.frictionTo[1] == gain)
        return;
    scene.frictionFrom[0] = frictionNow(scene, 0);
    scene.frictionFrom[1] = frictionNow(scene, 1);
    scene.frictionTo[0] = magnitude;
    scene.frictionTo[1] = gain;
    scene.frictionRamp.restart(nowMs);
}

// The properties the texture of dotted and dashed edges is to have; false when this
// frame leaves the effect as it is.
bool aimFrictionForEdge(HapticScene& scene, double nowMs)
{
    if (scene.lastTouchedEdge == noShape()) {
        if (!scene.frictionResetPending)
            return false;
        scene.frictionResetPending = false; // the edge was forgotten while touched last
        aimFriction(scene, 0, 0, nowMs);
        return true;
    }
    if (!lastTouchedEdgeExists(scene)) {
        scene.lastTouchedEdge = noShape(); // the edge has left the diagram
        aimFriction(scene, 0, 0, nowMs);
    } else if (scene.nodeTouchPending || scene.lastTouchedEdgeReleased) {
        aimFriction(scene, 0, 0, nowMs);
    } else if (scene.lastTouchedEdgeStipple == dottedPattern) {
        aimFriction(scene, 0.4f, 1.0, nowMs); // the float 0.4, 0.4000000059604645
    } else if (scene.lastTouchedEdgeStipple == dashedPattern) {
        aimFriction(scene, 0.6, 0.6, nowMs);
    }
    return true;
}

// The texture of dotted and dashed edges. The properties are set outside any
// saved attribute group, so they stay the context's current ones: an edge of
// another pattern keeps what was set last (normally 0, after leaving an edge).
void updateFriction(HapticScene& scene, double nowMs)
{
    const bool due = aimFrictionForEdge(scene, nowMs);
    if (!due && scene.frictionRamp.settled())
        return;
    scene.frictionRamp.advance(nowMs);
    setFriction(frictionNow(scene, 0), frictionNow(scene, 1));
    hlUpdateEffect(scene.frictionEffect);
}

// The spring at the ramp's level: gain and magnitude scaled together scale its
// force, stretched or saturated, by the level.
void setSpring(const HapticScene& scene, double level)
{
    hlEffectd(HL_EFFECT_PROPERTY_GAIN, 0.3 * level);
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, 0.5 * level);
    hlEffectdv(HL_EFFECT_PROPERTY_POSITION, scene.dragAnchor);
}

// The spring of a pick-up starts at no force and grows to its full pull; a drop or a
// cancel lets it fade out, and it stops once it gives nothing.
void runPickUpSpring(HapticScene& scene, double nowMs)
{
    if (scene.pickUpState == PickUpState::requested) {
        // In world coordinates, as HL takes every effect position: the pick-up point on
        // the diagram plane.
        scene.dragAnchor[0] = scene.pickUpProxyPosition[0];
        scene.dragAnchor[1] = scene.pickUpProxyPosition[1];
        scene.dragAnchor[2] = 0;
        scene.dragRamp.restart(nowMs);
        hlPushAttrib(attribBits(HL_EFFECT_BIT));
        setSpring(scene, 0);
        hlStartEffect(HL_EFFECT_SPRING, scene.dragEffect);
        hlPopAttrib();
        scene.dragRunning = true;
        scene.pickUpState = PickUpState::holding;
        return;
    }
    if (scene.pickUpState == PickUpState::stopping) {
        scene.pickUpState = PickUpState::idle;
        scene.dragRamp.rampTo(0, nowMs);
    }
    if (!scene.dragRunning || (scene.dragRamp.settled() && scene.dragRamp.level() > 0))
        return; // nothing running, or running at full strength
    const double level = scene.dragRamp.advance(nowMs);
    if (level == 0 && scene.dragRamp.settled()) {
        hlStopEffect(scene.dragEffect);
        scene.dragRunning = false;
        return;
    }
    hlPushAttrib(attribBits(HL_EFFECT_BIT));
    setSpring(scene, level);
    hlUpdateEffect(scene.dragEffect);
    hlPopAttrib();
}

// A target already under the proxy needs no pull: a requested attraction ends
// at once (the display callback then reports the touch); a running force is
// stopped below.
void checkAttractionArrival(HapticScene& scene)
{
    if (!attracting(scene) || scene.attractTarget == noShape())
        return;
    if (!proxyTouches(scene.rendered, scene.attractTarget))
        return;
    if (scene.attractState == AttractState::pulling) {
        scene.attractState = AttractState::stopping;
    } else {
        scene.attractState = AttractState::idle;
        scene.targetAlreadyTouched_ = true;
    }
}

// The unit vector from the device to the attraction point (a zero vector as it is).
void aimAttraction(HapticScene& scene)
{
    double device[3] = {0, 0, 0};
    hlGetDoublev(HL_DEVICE_POSITION, device);
    Point3 d;
    d.x = scene.attractPoint[0] - device[0];
    d.y = scene.attractPoint[1] - device[1];
    d.z = scene.attractPoint[2] - device[2];
    const double length = vectorLength(d);
    if (length != 0) { // a zero vector goes as it is
        d.x /= length;
        d.y /= length;
        d.z /= length;
    }
    scene.attractDirection[0] = d.x;
    scene.attractDirection[1] = d.y;
    scene.attractDirection[2] = d.z;
}

// The pull grows from nothing when an attraction starts (or from what is left of
// one fading out) and fades out once the target is reached or gone; HL's constant
// force is as strong as its magnitude, so the ramp scales that.
void runAttraction(HapticScene& scene, double nowMs)
{
    if (scene.attractState == AttractState::stopping) {
        scene.attractState = AttractState::idle;
        scene.attractRamp.rampTo(0, nowMs);
    }
    const bool pulling = attracting(scene);
    if (pulling) {
        aimAttraction(scene);
        scene.attractRamp.rampTo(1, nowMs);
    } else if (!scene.attractRunning) {
        return;
    }
    const double level = scene.attractRamp.advance(nowMs);
    if (!pulling && level == 0) {
        hlStopEffect(scene.attractEffect);
        scene.attractRunning = false;
        return;
    }
    hlPushAttrib(attribBits(HL_EFFECT_BIT));
    hlEffectdv(HL_EFFECT_PROPERTY_DIRECTION, scene.attractDirection);
    hlEffectd(HL_EFFECT_PROPERTY_GAIN, 0.5);
    hlEffectd(HL_EFFECT_PROPERTY_MAGNITUDE, 0.5 * level);
    if (scene.attractRunning) {
        hlUpdateEffect(scene.attractEffect);
    } else {
        hlStartEffect(HL_EFFECT_CONSTANT, scene.attractEffect);
        scene.attractRunning = true;
    }
    hlPopAttrib();
    if (scene.attractState == AttractState::requested)
        scene.attractState = AttractState::pulling;
}

} // namespace

void HapticScene::readDiagram()
{
    diagram.readNodes(*collections, leftOut);
    diagram.readEdges(*collections, leftOut);
}

void HapticScene::renderFrame()
{
    probeHapticFrameStart();
    rendered.clear();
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

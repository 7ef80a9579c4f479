// The HL event callbacks and the per-frame click resolution: what the device
// reports (touches, button presses, motion) becomes scene state and commands
// to the Java listener. Everything here runs on the haptics thread, the
// callbacks from inside hlCheckEvents after the Haptics monitor was released,
// so they may call the bridge's look-ups and the listener, which both wait on Java.

#include <HL/hl.h>

#include <cmath>

#include "ClickTimer.h"
#include "CollectionsManager.h"
#include "HapticProbe.h"
#include "HapticScene.h"
#include "ShapeQueries.h"

namespace {

// Beyond this distance from the node it touched (world units), the device has
// left the node, and an edge it slid onto meanwhile gets announced.
constexpr double nodeDepartureDistance = 0.03;

HapticScene& sceneOf(void* userdata)
{
    return *static_cast<HapticScene*>(userdata);
}

// The two plane surfaces only hold the proxy in the diagram plane.
bool isPlane(const HapticScene& scene, HLuint object)
{
    return object == scene.handles().frontPlaneShape || object == scene.handles().backPlaneShape;
}

// Tells Java that the element is the one now touched: 's' then 't'.
void announce(HapticScene& scene, HLuint element, int diagramId)
{
    scene.report('s', diagramId, 0, 0, 0, 0);
    scene.touches().announce(element);
    scene.report('t', diagramId, 0, 0, 0, 0);
}

// An element the frame drew may be gone from Java by the time its touch is
// delivered: it is then taken as never touched.
void touchEdge(HapticScene& scene, HLuint object, const EdgeData* edge)
{
    const int diagramId = edge->diagramId;
    TouchTracking& touches = scene.touches();
    touches.touchEdge(object, edge->stipplePattern);

    // While the proxy rests on a node (or on the element just dropped) the edges
    // that run into it are touched too; those wait until the device leaves the
    // node (motionCallback). The attraction target is announced at once.
    const bool nodeStillTouched =
        touches.lastTouchedNode() != noShape() && proxyTouches(scene.rendered(), touches.lastTouchedNode());
    if ((!nodeStillTouched && !touches.droppedElementTouched()) || object == scene.pull().target())
        announce(scene, object, diagramId);
    else if (scene.edgeMode() == EdgeMode::soft)
        scene.report('p', diagramId, 0, 0, 0, 0);
}

void touchNode(HapticScene& scene, HLuint object, const NodeData* node)
{
    scene.touches().touchNode(object, node->x, node->y);
    announce(scene, object, node->diagramId);
}

} // namespace

void HLCALLBACK button1Callback(HLenum event, HLuint, HLenum, HLcache*, void* userdata)
{
    // Whatever shape HL names with the press (the touched one, the first one, none, or a
    // plane the proxy also rests on), the click handling finds the touched element itself.
    HapticScene& scene = sceneOf(userdata);
    if (event != HL_EVENT_1BUTTONDOWN)
        return;
    scene.clicks().press(elapsedMilliseconds());
}

void HLCALLBACK button2Callback(HLenum event, HLuint, HLenum, HLcache*, void* userdata)
{
    // Presses on the planes count too: the mode switch works anywhere.
    if (event != HL_EVENT_2BUTTONDOWN)
        return;
    HapticScene& scene = sceneOf(userdata);
    const EdgeMode mode = scene.switchEdgeMode();
    scene.report('g', commandValue(mode), 0, 0, 0, 0);
    // Back to firm edges while holding cancels the pick-up: the spring stops and
    // no drop is reported, so the element stays where it was.
    if (mode == EdgeMode::firm)
        scene.cancelPickUp();
}

void HLCALLBACK touchCallback(HLenum, HLuint object, HLenum, HLcache*, void* userdata)
{
    HapticScene& scene = sceneOf(userdata);
    if (isPlane(scene, object))
        return;
    // The contact has ended already: its untouch came first.
    if (!scene.touches().deliverTouch(object))
        return;
    const char* const failure = "Touch Call Back: Could not retrieve element from ID";
    HapticIdLookUps& lookUps = scene.lookUps();
    const int id = static_cast<int>(object);
    // The records belong to the bridge: each is used before the next look-up. An edge
    // waits for the end of the event check: HL may deliver the touch of the node it runs
    // into after it, and on a node the edge is not announced.
    if (lookUps.getEdgeDataFromID(id, failure) != nullptr) {
        scene.touches().deferEdgeTouch(object);
    } else if (const NodeData* node = lookUps.getNodeDataFromID(id, failure)) {
        scene.touches().touchDropped(object);
        touchNode(scene, object, node);
    }
    // Neither: Java removed the element after the frame that drew it.
}

void HapticScene::endEventCheck()
{
    for (HLuint edge : touches_.pendingEdgeTouches()) {
        if (!touches_.touchDelivered(edge))
            continue; // its untouch came in the same check
        const EdgeData* data = lookUps_->getEdgeDataFromID(static_cast<int>(edge),
                                                           "Touch Call Back: Could not retrieve element from ID");
        if (data == nullptr)
            continue; // Java removed it meanwhile
        touches_.touchDropped(edge);
        touchEdge(*this, edge, data);
    }
    touches_.clearPendingEdgeTouches();
}

void HLCALLBACK untouchCallback(HLenum, HLuint object, HLenum, HLcache*, void* userdata)
{
    HapticScene& scene = sceneOf(userdata);
    if (isPlane(scene, object))
        return;
    bool wasAnnounced = false;
    if (scene.touches().untouch(object, wasAnnounced) && wasAnnounced)
        scene.report('u', 0, 0, 0, 0, 0);
}

void HLCALLBACK motionCallback(HLenum, HLuint, HLenum, HLcache*, void* userdata)
{
    HapticScene& scene = sceneOf(userdata);
    // The touches that came with this motion are all in: the edges among them first.
    scene.endEventCheck();
    if (scene.carry().countMotion())
        scene.report('g', 3, 0, 0, 0, 0);
    TouchTracking& touches = scene.touches();
    if (!touches.nodeTouchPending())
        return;

    double device[3] = {0, 0, 0};
    hlGetDoublev(HL_DEVICE_POSITION, device);
    const double* node = touches.touchedNodePosition();
    const double dx = device[0] - node[0];
    const double dy = device[1] - node[1];
    const double dz = device[2] - node[2];
    if (touches.lastTouchedEdge() == noShape())
        return;
    if (!(std::sqrt(dx * dx + dy * dy + dz * dz) > nodeDepartureDistance))
        return;
    touches.leaveNode();

    // The device has left the node while on an edge that the touch callback did
    // not announce: announce it now ('t' before 's' here).
    if (!proxyTouches(scene.rendered(), touches.lastTouchedEdge()))
        return;
    const EdgeData* edge = scene.lookUps().getEdgeDataFromID(static_cast<int>(touches.lastTouchedEdge()),
                                                             "Motion callback: Could not retrieve edge from ID");
    if (edge == nullptr)
        return; // Java removed the edge after the frame that drew it; the next frame forgets it
    const int diagramId = edge->diagramId;
    const HLuint hapticId = static_cast<HLuint>(edge->hapticId);
    scene.report('t', diagramId, 0, 0, 0, 0);
    touches.announceEdgeOffNode(hapticId);
    scene.report('s', diagramId, 0, 0, 0, 0);
}

int HapticScene::pollClick()
{
    const int click = clicks_.resolve(carry_.pending(), elapsedMilliseconds());
    probeClickPolled(click);
    return click;
}

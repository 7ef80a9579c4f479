// Attraction and pick-up requests, and what a resolved button-1 click does:
// inspect (double click), select (single click) and drop (single click while
// an element is carried). The forces themselves are run by renderFrame.

#include <HL/hl.h>

#include "CollectionsManager.h"
#include "HapticScene.h"
#include "ShapeQueries.h"
#include "Point3.h"

#include <optional>

namespace {

const char* const nodeLookupFailed = "Button 1 callback: Could not retrieve node from ID";
const char* const edgeLookupFailed = "Button 1 callback: Could not retrieve edge from ID";
const char* const dropLookupFailed = "Button 1 callback: Could not retrieve element from ID";

// The diagram id of the node or edge a click names, by haptic id; nothing when
// Java has removed it since the frame that drew it.
std::optional<int> nodeDiagramId(HapticIdLookUps* lookUps, HLuint node, const char* failure)
{
    const NodeData* found = lookUps->getNodeDataFromID(static_cast<int>(node), failure);
    return found ? std::optional<int>(found->diagramId) : std::nullopt;
}

std::optional<int> edgeDiagramId(HapticIdLookUps* lookUps, HLuint edge, const char* failure)
{
    const EdgeData* found = lookUps->getEdgeDataFromID(static_cast<int>(edge), failure);
    return found ? std::optional<int>(found->diagramId) : std::nullopt;
}

// A world point on the diagram plane as a Java window position: pixels from the
// top left. z = 1 is the near plane, where worldToScreen inverts the bridge's
// own conversion of Java positions.
void javaPosition(const HapticScene& scene, const double world[3], double& x, double& y)
{
    Point3 in;
    in.x = world[0];
    in.y = world[1];
    in.z = 1;
    Point3 window; // a failed conversion leaves (0, 0)
    worldToScreen(in, window);
    x = window.x;
    y = scene.conversion->windowHeight - window.y;
}

// Double click: names the touched node, else the touched edge. The dropped
// element counts as touched until the proxy leaves it, even when HL does not
// report the contact. An element Java has removed meanwhile is not named: the
// click names nothing.
void inspect(HapticScene& scene)
{
    if (scene.lastTouchedNode == noShape())
        return; // no node touched yet: nothing, even over an edge
    if (proxyTouches(scene.rendered, scene.lastTouchedNode) || scene.lastTouchedNode == scene.droppedElement) {
        if (const std::optional<int> id = nodeDiagramId(scene.lookUps, scene.lastTouchedNode, nodeLookupFailed))
            scene.listener('i', *id, 0, 0, 0, 0);
    } else if (scene.lastTouchedEdge != noShape()
               && (proxyTouches(scene.rendered, scene.lastTouchedEdge)
                   || scene.lastTouchedEdge == scene.droppedElement)) {
        if (const std::optional<int> id = edgeDiagramId(scene.lookUps, scene.lastTouchedEdge, edgeLookupFailed))
            scene.listener('i', *id, 0, 0, 0, 0);
    }
}

bool countsAsTouched(const HapticScene& scene, HLuint shape)
{
    return proxyTouches(scene.rendered, shape) || (scene.droppedElementTouched && scene.droppedElement == shape);
}

// Single click with nothing carried: the touched node, else the touched edge,
// becomes the selection. Java answers 'c' with a pick-up request if it wants
// the element carried; no force changes here. An element Java has removed
// meanwhile is not selected, and the click selects nothing.
void select(HapticScene& scene)
{
    if (scene.lastTouchedNode != noShape() && countsAsTouched(scene, scene.lastTouchedNode)) {
        if (const std::optional<int> id = nodeDiagramId(scene.lookUps, scene.lastTouchedNode, nodeLookupFailed)) {
            scene.selectedElement = scene.lastTouchedNode;
            scene.listener('c', *id, 0, 0, 0, 0);
        }
        return; // a node just removed takes the click with it: not the edges under it
    }
    const std::optional<int> edgeId = edgeDiagramId(scene.lookUps, scene.lastTouchedEdge, edgeLookupFailed);
    if (edgeId && countsAsTouched(scene, scene.lastTouchedEdge)) {
        scene.selectedElement = scene.lastTouchedEdge;
        scene.listener('c', *edgeId, 0, 0, 0, 0);
    }
}

// Single click while carrying: reports where the selected element goes. A node
// drop sends only the new position; an edge drop also where it was picked up,
// because Java moves an edge by the difference.
void drop(HapticScene& scene)
{
    if (scene.pickUpState != PickUpState::holding)
        return; // the spring has not started, or is stopping: the click is consumed
    scene.pickUpState = PickUpState::stopping;

    double proxy[3] = {0, 0, 0};
    hlGetDoublev(HL_PROXY_POSITION, proxy);
    double x = 0, y = 0;
    javaPosition(scene, proxy, x, y);

    // One look-up per kind: Java may remove the element between any two.
    HapticIdLookUps* lookUps = scene.lookUps;
    const HLuint selected = scene.selectedElement;
    if (const std::optional<int> nodeId = nodeDiagramId(lookUps, selected, dropLookupFailed)) {
        // No edge in the next frame: those at the node's old place would catch the
        // proxy before Java has moved them.
        scene.skipEdgesOnce = true;
        scene.listener('m', *nodeId, x, y, 0, 0);
    } else if (const std::optional<int> edgeId = edgeDiagramId(lookUps, selected, dropLookupFailed)) {
        double startX = 0, startY = 0;
        javaPosition(scene, scene.pickUpProxyPosition, startX, startY);
        scene.listener('m', *edgeId, x, y, startX, startY);
    }
    // An element that has gone meanwhile is dropped without a report.
    scene.droppedElement = selected;
    scene.pickUpPending = false;
}

} // namespace

void HapticScene::setAttractTo(int hapticId)
{
    // A running or pending attraction is only retargeted; there is no cancel.
    if (attractState == AttractState::idle)
        attractState = AttractState::requested;
    attractTarget = static_cast<HLuint>(hapticId);
    targetAlreadyTouched_ = false;
}

bool HapticScene::targetAlreadyTouched()
{
    return targetAlreadyTouched_;
}

void HapticScene::pickUp()
{
    // The element carried is always the one selected last; Java's pickUpHapticId is not used.
    pickUpState = PickUpState::requested;
    pickUpPending = true;
    hlGetDoublev(HL_PROXY_POSITION, pickUpProxyPosition);
}

// The element held goes back where it was picked up: the spring stops next frame
// and no drop is reported. Nothing happens unless an element is held.
void HapticScene::cancelPickUp()
{
    if (pickUpState != PickUpState::holding)
        return;
    pickUpState = PickUpState::stopping;
    pickUpPending = false;
}

void HapticScene::handleClick(bool isDoubleClick)
{
    if (isDoubleClick) {
        inspect(*this);
        cancelPickUp();
    } else if (pickUpPending) {
        drop(*this);
    } else {
        select(*this);
    }
}

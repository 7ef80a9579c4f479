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
std::optional<int> nodeDiagramId(HapticIdLookUps& lookUps, HLuint node, const char* failure)
{
    const NodeData* found = lookUps.getNodeDataFromID(static_cast<int>(node), failure);
    return found ? std::optional<int>(found->diagramId) : std::nullopt;
}

std::optional<int> edgeDiagramId(HapticIdLookUps& lookUps, HLuint edge, const char* failure)
{
    const EdgeData* found = lookUps.getEdgeDataFromID(static_cast<int>(edge), failure);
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
    y = scene.conversion().windowHeight - window.y;
}

// Double click: names the touched node, else the touched edge. The dropped
// element counts as touched until the proxy leaves it, even when HL does not
// report the contact. An element Java has removed meanwhile is not named: the
// click names nothing.
void inspect(HapticScene& scene)
{
    const TouchTracking& touches = scene.touches();
    const HLuint node = touches.lastTouchedNode();
    const HLuint edge = touches.lastTouchedEdge();
    if (node == noShape())
        return; // no node touched yet: nothing, even over an edge
    if (proxyTouches(scene.rendered(), node) || node == touches.droppedElement()) {
        if (const std::optional<int> id = nodeDiagramId(scene.lookUps(), node, nodeLookupFailed))
            scene.report('i', *id, 0, 0, 0, 0);
    } else if (edge != noShape() && (proxyTouches(scene.rendered(), edge) || edge == touches.droppedElement())) {
        if (const std::optional<int> id = edgeDiagramId(scene.lookUps(), edge, edgeLookupFailed))
            scene.report('i', *id, 0, 0, 0, 0);
    }
}

bool countsAsTouched(const HapticScene& scene, HLuint shape)
{
    const TouchTracking& touches = scene.touches();
    return proxyTouches(scene.rendered(), shape)
           || (touches.droppedElementTouched() && touches.droppedElement() == shape);
}

// Single click with nothing carried: the touched node, else the touched edge,
// becomes the selection. Java answers 'c' with a pick-up request if it wants
// the element carried; no force changes here. An element Java has removed
// meanwhile is not selected, and the click selects nothing.
void select(HapticScene& scene)
{
    const HLuint node = scene.touches().lastTouchedNode();
    if (node != noShape() && countsAsTouched(scene, node)) {
        if (const std::optional<int> id = nodeDiagramId(scene.lookUps(), node, nodeLookupFailed)) {
            scene.carry().select(node);
            scene.report('c', *id, 0, 0, 0, 0);
        }
        return; // a node just removed takes the click with it: not the edges under it
    }
    const HLuint edge = scene.touches().lastTouchedEdge();
    const std::optional<int> edgeId = edgeDiagramId(scene.lookUps(), edge, edgeLookupFailed);
    if (edgeId && countsAsTouched(scene, edge)) {
        scene.carry().select(edge);
        scene.report('c', *edgeId, 0, 0, 0, 0);
    }
}

// Single click while carrying: reports where the selected element goes. A node
// drop sends only the new position; an edge drop also where it was picked up,
// because Java moves an edge by the difference.
void drop(HapticScene& scene)
{
    CarrySpring& carry = scene.carry();
    if (!carry.drop())
        return;

    double proxy[3] = {0, 0, 0};
    hlGetDoublev(HL_PROXY_POSITION, proxy);
    double x = 0, y = 0;
    javaPosition(scene, proxy, x, y);

    // One look-up per kind: Java may remove the element between any two.
    HapticIdLookUps& lookUps = scene.lookUps();
    const HLuint selected = carry.selected();
    if (const std::optional<int> nodeId = nodeDiagramId(lookUps, selected, dropLookupFailed)) {
        // No edge in the next frame: those at the node's old place would catch the
        // proxy before Java has moved them.
        carry.droppedNode();
        scene.report('m', *nodeId, x, y, 0, 0);
    } else if (const std::optional<int> edgeId = edgeDiagramId(lookUps, selected, dropLookupFailed)) {
        double startX = 0, startY = 0;
        javaPosition(scene, carry.pickUpPosition(), startX, startY);
        scene.report('m', *edgeId, x, y, startX, startY);
    }
    // An element that has gone meanwhile is dropped without a report.
    scene.touches().dropped(selected);
}

} // namespace

void HapticScene::setAttractTo(int hapticId)
{
    pull_.request(static_cast<HLuint>(hapticId));
}

void HapticScene::pickUp()
{
    // The element carried is always the one selected last; Java's pickUpHapticId is not used.
    // A failed read leaves the last pick-up's position, as it leaves any array it fills.
    const double* last = carry_.pickUpPosition();
    double proxy[3] = {last[0], last[1], last[2]};
    hlGetDoublev(HL_PROXY_POSITION, proxy);
    carry_.request(proxy);
}

void HapticScene::cancelPickUp()
{
    carry_.cancel();
}

void HapticScene::handleClick(bool isDoubleClick)
{
    if (isDoubleClick) {
        inspect(*this);
        cancelPickUp();
    } else if (carry_.pending()) {
        drop(*this);
    } else {
        select(*this);
    }
}

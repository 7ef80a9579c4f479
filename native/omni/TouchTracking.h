#pragma once
#include <HL/hl.h>

#include <unordered_set>
#include <vector>

#include "ShapeQueries.h"

// What the device touches, as HL's touch and untouch events tell it: the node and the
// edge touched last, the element announced to Java, the edges whose touch waits for the
// end of an event check, and the element just dropped, which counts as touched until the
// proxy leaves it.
//
// HL may deliver a shape's untouch before its touch, in the same event check or one
// check earlier; such untouches are remembered for that long, and the touch that comes
// after one is not taken, for the contact has ended already. (An untouch whose touch
// went to an earlier run of the library has no touch to wait for.)
class TouchTracking {
public:
    // Before each hlCheckEvents: early untouches older than the last check expire.
    void beginEventCheck();

    // A touch of a node or an edge is delivered: false when its untouch came first, and
    // the touch is not taken.
    bool deliverTouch(HLuint shape);
    // The touch of an edge waits for the end of the event check.
    void deferEdgeTouch(HLuint edge) { pendingEdgeTouches_.push_back(edge); }
    const std::vector<HLuint>& pendingEdgeTouches() const { return pendingEdgeTouches_; }
    void clearPendingEdgeTouches() { pendingEdgeTouches_.clear(); }
    // Whether a touch was delivered for the shape and its untouch has not come yet.
    bool touchDelivered(HLuint shape) const { return touchesDelivered_.count(shape) != 0; }

    // The node is touched at its position (x, y) on the diagram plane; it waits to be
    // left (nodeTouchPending) before an edge the device slides onto gets announced.
    void touchNode(HLuint node, double x, double y);
    // The edge, of that stipple pattern, is touched.
    void touchEdge(HLuint edge, int stipplePattern);
    // The element's touch counts for the dropped element's, if it is that one.
    void touchDropped(HLuint element);
    // Java hears that the element is the one touched.
    void announce(HLuint element) { announcedElement_ = element; }
    // The device has left the node touched last.
    void leaveNode() { nodeTouchPending_ = false; }
    // The edge the device is on once it has left the node is announced now.
    void announceEdgeOffNode(HLuint edge);
    // An untouch: false when it came before its touch. Otherwise the contact ends,
    // and `wasAnnounced` tells whether Java is to hear of it ('u').
    bool untouch(HLuint shape, bool& wasAnnounced);

    // The element just dropped counts as touched until the proxy leaves it.
    void dropped(HLuint element) { droppedElement_ = element; }
    // The edge touched last has left the diagram.
    void edgeLeftDiagram() { lastTouchedEdge_ = noShape(); }
    // Java released the shape id, which HL may hand out again at once for a new element:
    // nothing remembered of the old element may stand for the new one.
    void forget(HLuint shape);
    // Once true after the edge touched last was forgotten: its texture is to go.
    bool takeEdgeForgotten();

    HLuint lastTouchedNode() const { return lastTouchedNode_; }
    HLuint lastTouchedEdge() const { return lastTouchedEdge_; }
    int lastTouchedEdgeStipple() const { return lastTouchedEdgeStipple_; }
    // The edge touched last has had its untouch.
    bool lastTouchedEdgeReleased() const { return lastTouchedEdgeReleased_; }
    HLuint announcedElement() const { return announcedElement_; }
    bool nodeTouchPending() const { return nodeTouchPending_; }
    // Where the node touched last lies, on the diagram plane (z = 0).
    const double* touchedNodePosition() const { return touchedNodePosition_; }
    HLuint droppedElement() const { return droppedElement_; }
    bool droppedElementTouched() const { return droppedElementTouched_; }

private:
    HLuint lastTouchedNode_ = noShape();
    HLuint lastTouchedEdge_ = noShape();
    int lastTouchedEdgeStipple_ = 0;
    bool lastTouchedEdgeReleased_ = false;
    HLuint announcedElement_ = noShape();
    bool nodeTouchPending_ = false;
    double touchedNodePosition_[3] = {0, 0, 0};
    HLuint droppedElement_ = noShape();
    bool droppedElementTouched_ = false;
    bool edgeForgotten_ = false;
    std::unordered_set<HLuint> touchesDelivered_;
    std::unordered_set<HLuint> untouchedBeforeTouch_, untouchedBeforeTouchLastCheck_;
    std::vector<HLuint> pendingEdgeTouches_;
};

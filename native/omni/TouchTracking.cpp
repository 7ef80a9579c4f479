#include "TouchTracking.h"

#include <algorithm>

void TouchTracking::beginEventCheck()
{
    untouchedBeforeTouchLastCheck_.swap(untouchedBeforeTouch_);
    untouchedBeforeTouch_.clear();
}

bool TouchTracking::deliverTouch(HLuint shape)
{
    if (untouchedBeforeTouch_.erase(shape) + untouchedBeforeTouchLastCheck_.erase(shape) != 0)
        return false;
    touchesDelivered_.insert(shape);
    return true;
}

void TouchTracking::touchNode(HLuint node, double x, double y)
{
    lastTouchedNode_ = node;
    touchedNodePosition_[0] = x;
    touchedNodePosition_[1] = y;
    touchedNodePosition_[2] = 0;
    nodeTouchPending_ = true;
}

void TouchTracking::touchEdge(HLuint edge, int stipplePattern)
{
    lastTouchedEdge_ = edge;
    lastTouchedEdgeReleased_ = false;
    lastTouchedEdgeStipple_ = stipplePattern;
}

void TouchTracking::touchDropped(HLuint element)
{
    if (element == droppedElement_)
        droppedElementTouched_ = true;
}

void TouchTracking::announceEdgeOffNode(HLuint edge)
{
    lastTouchedEdge_ = edge;
    announcedElement_ = edge;
}

bool TouchTracking::untouch(HLuint shape, bool& wasAnnounced)
{
    wasAnnounced = false;
    if (touchesDelivered_.erase(shape) == 0) {
        // Before its touch: the touch, when it comes, is for a contact already over.
        untouchedBeforeTouch_.insert(shape);
        return false;
    }
    if (shape == droppedElement_) {
        droppedElement_ = noShape();
        droppedElementTouched_ = false;
    }
    if (shape == announcedElement_) {
        announcedElement_ = noShape();
        wasAnnounced = true;
    }
    if (shape == lastTouchedEdge_)
        lastTouchedEdgeReleased_ = true;
    // lastTouchedNode stays: the click handling asks HL whether it is still touched.
    return true;
}

void TouchTracking::forget(HLuint shape)
{
    const HLuint none = noShape();
    if (lastTouchedNode_ == shape) {
        lastTouchedNode_ = none;
        nodeTouchPending_ = false;
    }
    if (lastTouchedEdge_ == shape) {
        lastTouchedEdge_ = none;
        lastTouchedEdgeReleased_ = false;
        edgeForgotten_ = true;
    }
    if (droppedElement_ == shape) {
        droppedElement_ = none;
        droppedElementTouched_ = false;
    }
    // The old element's contact still ends with an untouch (and its 'u' if it was
    // announced), so a touch delivered for it stays remembered; an early untouch must
    // not swallow the new element's first touch.
    untouchedBeforeTouch_.erase(shape);
    untouchedBeforeTouchLastCheck_.erase(shape);
    pendingEdgeTouches_.erase(std::remove(pendingEdgeTouches_.begin(), pendingEdgeTouches_.end(), shape),
                              pendingEdgeTouches_.end());
}

bool TouchTracking::takeEdgeForgotten()
{
    const bool forgotten = edgeForgotten_;
    edgeForgotten_ = false;
    return forgotten;
}

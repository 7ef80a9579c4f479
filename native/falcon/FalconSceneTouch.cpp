// Which node or edge the proxy touches, and the 's'/'t' and 'u' commands that say so.
#include "FalconScene.h"

bool FalconScene::flushUntouch()
{
    if (!untouchPending)
        return false;
    untouchPending = false;
    send('u', 0);
    return true;
}

// The attraction ends once the user reaches its target by touch.
static void noteTargetReached(FalconScene& scene, int id)
{
    if (scene.attractState == 2 && id == scene.attractTarget)
        scene.attractState = 1;
}

bool FalconScene::trackNodeTouch()
{
    bool left = false;
    if (touchedPoint && distanceToPoint(*touchedPoint) > touchReach) {
        touchedPoint.reset();
        left = true;
    }
    PrimitiveRef nearest;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double d = distanceToPoint(i);
        if (d < touchReach && (!nearest || d < nearestDistance)) {
            nearest = i;
            nearestDistance = d;
        }
    }
    if (!nearest) {
        if (left)
            send('u', 0);
        return false;
    }
    if (nearest == touchedPoint)
        return true;
    // Straight from one node to another, or from an edge to a node: no 'u' in between.
    touchedPoint = nearest;
    touchedSegment.reset();
    const int id = pointId(nearest);
    send('s', id);
    send('t', id);
    noteTargetReached(*this, id);
    return true;
}

bool FalconScene::trackEdgeTouch()
{
    const int previousId = touchedSegment ? segmentId(touchedSegment) : -1;
    bool left = false;
    if (touchedSegment && distanceToSegment(*touchedSegment) > touchReach) {
        touchedSegment.reset();
        left = true;
    }
    PrimitiveRef nearest;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const double d = distanceToSegment(i);
        if (d < touchReach && (!nearest || d < nearestDistance)) {
            nearest = i;
            nearestDistance = d;
        }
    }
    if (!nearest) {
        if (left)
            send('u', 0);
        return false;
    }
    touchedSegment = nearest;
    touchedPoint.reset();
    const int id = segmentId(nearest);
    // Sliding from one segment of an edge onto the next is not news.
    if (id == previousId)
        return true;
    send('s', id);
    send('t', id);
    noteTargetReached(*this, id);
    return true;
}

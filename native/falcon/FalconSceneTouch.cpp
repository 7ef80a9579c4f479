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
    if (scene.attractState == FalconScene::AttractState::attracting && id == scene.attractTarget)
        scene.attractState = FalconScene::AttractState::ended;
}

namespace {

// Where the proxy is among the points, or among the segments: whether it has just left the
// one touched (which is then forgotten), and the nearest one within reach.
struct Reach {
    bool left = false;
    PrimitiveRef nearest;
};

template <typename Distance>
Reach reachAmong(PrimitiveRef& touched, std::size_t count, Distance distance)
{
    Reach reach;
    if (touched && distance(*touched) > FalconScene::touchReach) {
        touched.reset();
        reach.left = true;
    }
    double nearestDistance = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double d = distance(i);
        if (d < FalconScene::touchReach && (!reach.nearest || d < nearestDistance)) {
            reach.nearest = i;
            nearestDistance = d;
        }
    }
    return reach;
}

} // namespace

bool FalconScene::trackNodeTouch()
{
    if (!handKnown)
        return false;
    const Reach reach = reachAmong(touchedPoint, points.size(), [this](std::size_t i) { return distanceToPoint(i); });
    const PrimitiveRef nearest = reach.nearest;
    if (!nearest) {
        if (reach.left)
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
    if (!handKnown)
        return false;
    const int previousId = touchedSegment ? segmentId(touchedSegment) : -1;
    const Reach reach =
        reachAmong(touchedSegment, segments.size(), [this](std::size_t i) { return distanceToSegment(i); });
    const PrimitiveRef nearest = reach.nearest;
    if (!nearest) {
        if (reach.left)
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

// Which node or edge the hand touches, and the 's'/'t' and 'u' commands that say so.
#include "FalconScene.h"
#include "FalconSettings.h"

bool FalconScene::flushUntouch()
{
    if (!touch.takeUntouch())
        return false;
    send('u', 0);
    return true;
}

namespace {

// Where the hand is among the points, or among the segments: whether it has just left the
// one touched, and the nearest one within reach.
struct Reach {
    bool left = false;
    PrimitiveRef nearest;
};

template <typename Distance>
Reach reachAmong(PrimitiveRef touched, std::size_t count, Distance distance)
{
    Reach reach;
    reach.left = touched && distance(*touched) > FalconSettings::touchReach;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double d = distance(i);
        if (d < FalconSettings::touchReach && (!reach.nearest || d < nearestDistance)) {
            reach.nearest = i;
            nearestDistance = d;
        }
    }
    return reach;
}

} // namespace

void FalconScene::announceTouch(int id)
{
    send('s', id);
    send('t', id);
    // The attraction ends once the user reaches its target by touch.
    attraction.noteTouched(id);
}

bool FalconScene::trackNodeTouch()
{
    if (!handKnown)
        return false;
    const Reach reach = reachAmong(touch.point(), points.size(), [this](std::size_t i) { return distanceToPoint(i); });
    if (reach.left)
        touch.leavePoint();
    const PrimitiveRef nearest = reach.nearest;
    if (!nearest) {
        if (reach.left)
            send('u', 0);
        return false;
    }
    if (nearest == touch.point())
        return true;
    touch.touchPoint(*nearest);
    announceTouch(pointId(nearest));
    return true;
}

bool FalconScene::trackEdgeTouch()
{
    if (!handKnown)
        return false;
    const int previousId = touch.segment() ? segmentId(touch.segment()) : -1;
    const Reach reach =
        reachAmong(touch.segment(), segments.size(), [this](std::size_t i) { return distanceToSegment(i); });
    if (reach.left)
        touch.leaveSegment();
    const PrimitiveRef nearest = reach.nearest;
    if (!nearest) {
        if (reach.left)
            send('u', 0);
        return false;
    }
    touch.touchSegment(*nearest);
    // Sliding from one segment of an edge onto the next is not news.
    const int id = segmentId(nearest);
    if (id == previousId)
        return true;
    announceTouch(id);
    return true;
}

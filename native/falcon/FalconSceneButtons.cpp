// The grip's buttons (bit 1 picks and drops, bit 4 toggles soft and firm edges,
// bits 2 and 8 ask for information) and the drag report while holding.
#include "FalconScene.h"
#include "PlaneDistance.h"
#include "WindowPixels.h"

bool FalconScene::handleButtons()
{
    const int b = device->getButtonStatus();
    // One press at a time: nothing else is handled until the held bits are released.
    if (heldButton != 0) {
        if (!(b & heldButton))
            heldButton = 0;
        return false;
    }
    if (b & 4) {
        heldButton = 4;
        rebuildRequested = true;
        softEdges = !softEdges;
        send('g', softEdges ? 0 : 1);
        return true;
    }
    if (b & 1) {
        heldButton = 1;
        if (pickState == PickState::idle) {
            // A choice replaces the one before, of either kind, so the drop reports what was carried.
            if (touchedPoint) {
                pickedPoint = touchedPoint;
                pickedSegment.reset();
                const HAPI::Vec3& p = points[*touchedPoint].position;
                dragReference = Point3{p.x, p.y, p.z};
                pickedId = pointId(touchedPoint);
                send('c', pickedId);
            } else if (touchedSegment) {
                pickedSegment = touchedSegment;
                pickedPoint.reset();
                pickedSegmentPosition = handPosition;
                dragReference = handPosition;
                pickedId = segmentId(touchedSegment);
                send('c', pickedId);
            }
            return false;
        }
        if (pickState == PickState::holding) {
            drop();
            return true;
        }
        // Confirmed: the pick-up's spring is not placed yet.
        return false;
    }
    if ((b & 2) || (b & 8)) {
        // Bits 2 and 8 are one information button: a press of either or both
        // is held until neither is down.
        heldButton = 2 | 8;
        if (touchedPoint) {
            send('i', pointId(touchedPoint));
            return true;
        }
        if (touchedSegment) {
            send('i', segmentId(touchedSegment));
            return true;
        }
    }
    return false;
}

// A node drop sends only where the hand is; an edge drop also where the edge
// was taken. A pick-up Java asked for with nothing chosen drops as the edge
// form with id 0.
void FalconScene::drop()
{
    Point3 at = handPosition;
    toWindowPixels(at, scale->windowWidth, scale->windowHeight);
    pickState = PickState::idle;
    if (pickedPoint) {
        send('m', pointId(pickedPoint), at.x, at.y, 0, 0);
        pickedPoint.reset();
    } else {
        // pickedSegmentPosition stays in device units: a later drop with nothing
        // chosen reports it again.
        Point3 start = pickedSegmentPosition;
        toWindowPixels(start, scale->windowWidth, scale->windowHeight);
        send('m', segmentId(pickedSegment), at.x, at.y, start.x, start.y);
        pickedSegment.reset();
    }
}

bool FalconScene::trackDrag()
{
    if (pickState != PickState::holding || !handKnown || planeDistance(handPosition, dragReference) <= dragStep)
        return false;
    dragReference = handPosition;
    send('g', 3);
    return true;
}

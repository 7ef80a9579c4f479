// What the grip's buttons send (the pick button chooses and drops, the edge-mode
// button switches soft and firm edges, the information button asks about the touched
// element) and the drag report while holding.
#include "FalconScene.h"
#include "WindowPixels.h"

bool FalconScene::handleButtons()
{
    switch (buttons.take(device->getButtonStatus())) {
    case GripButtons::Press::edgeMode:
        send('g', commandValue(edgeMode.toggle()));
        return true;
    case GripButtons::Press::pick:
        if (held.choosing()) {
            if (const PrimitiveRef point = touch.point()) {
                const HAPI::Vec3& p = points[*point].position;
                held.choosePoint(*point, pointId(point), Point3{p.x, p.y, p.z});
                send('c', held.id());
            } else if (const PrimitiveRef segment = touch.segment()) {
                held.chooseSegment(*segment, segmentId(segment), handPosition);
                send('c', held.id());
            }
            return false;
        }
        if (held.holding()) {
            drop();
            return true;
        }
        // Confirmed: the pick-up's spring is not placed yet.
        return false;
    case GripButtons::Press::information:
        if (const PrimitiveRef point = touch.point()) {
            send('i', pointId(point));
            return true;
        }
        if (const PrimitiveRef segment = touch.segment()) {
            send('i', segmentId(segment));
            return true;
        }
        return false;
    case GripButtons::Press::none:
        return false;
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
    if (held.point()) {
        send('m', pointId(held.point()), at.x, at.y, 0, 0);
    } else {
        Point3 start = held.segmentTakenAt();
        toWindowPixels(start, scale->windowWidth, scale->windowHeight);
        send('m', segmentId(held.segment()), at.x, at.y, start.x, start.y);
    }
    held.putDown();
}

bool FalconScene::trackDrag()
{
    if (!handKnown || !held.dragTo(handPosition))
        return false;
    send('g', 3);
    return true;
}

/*
 * Tracks the touched point or segment by index, and remembers across a rebuild whether losing it
 * still has to be reported.
 */
#include "PrimitiveTouch.h"

// Straight from one node to another, or between a node and an edge: no 'u' in between.
void PrimitiveTouch::touchPoint(std::size_t point)
{
    point_ = point;
    segment_.reset();
}

void PrimitiveTouch::touchSegment(std::size_t segment)
{
    segment_ = segment;
    point_.reset();
}

void PrimitiveTouch::leavePoint()
{
    point_.reset();
}

void PrimitiveTouch::leaveSegment()
{
    segment_.reset();
}

void PrimitiveTouch::beginRebuild(int pointId, int segmentId)
{
    pointIdAtRebuild_ = pointId;
    segmentIdAtRebuild_ = segmentId;
}

void PrimitiveTouch::keepPoint(PrimitiveRef found)
{
    keep(point_, found);
}

void PrimitiveTouch::keepSegment(PrimitiveRef found)
{
    keep(segment_, found);
}

void PrimitiveTouch::keep(PrimitiveRef& touched, PrimitiveRef found)
{
    // A rebuild with an empty list passes an empty reference even when nothing of that kind was
    // touched; without this check that would leave a 'u' pending.
    if (!touched)
        return;
    touched = found;
    if (!found)
        untouchPending_ = true;
}

bool PrimitiveTouch::takeUntouch()
{
    const bool pending = untouchPending_;
    untouchPending_ = false;
    return pending;
}

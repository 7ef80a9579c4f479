#pragma once
#include <map>

#include "Point3.h"
#include "PrimitiveRef.h"

// The element the user chose with the pick button, and its carry. A press chooses the
// touched point or segment; Java then confirms a pick-up, the next rebuild turns it
// into a spring that holds the hand where it is, and the next press drops the element.
// Positions are device space.
class HeldElement {
public:
    // True while a press chooses: nothing is picked up or waiting for its spring.
    bool choosing() const { return stage == Stage::choosing; }
    // True once Java confirmed a pick-up, until the next rebuild places its spring.
    bool springDue() const { return stage == Stage::confirmed; }
    bool holding() const { return stage == Stage::holding; }
    // True from Java's confirmation to the drop.
    bool pickedUp() const { return stage != Stage::choosing; }

    // The chosen point, or segment (at most one of the two), and the haptic id of the
    // element chosen last.
    PrimitiveRef point() const { return point_; }
    PrimitiveRef segment() const { return segment_; }
    int id() const { return id_; }
    // Where the hand was when it chose the segment; an edge's drop reports it as the
    // start. Kept in device space: a pick-up with nothing chosen reports it again.
    const Point3& segmentTakenAt() const { return segmentTakenAt_; }

    // A choice replaces the one before, of either kind, so the drop reports what was
    // carried. A drag is measured from the point's position, or from the hand.
    void choosePoint(std::size_t point, int id, const Point3& position);
    void chooseSegment(std::size_t segment, int id, const Point3& hand);
    // Java asked for the pick-up.
    void confirm();
    // The rebuild placed the spring that holds the element.
    void hold();
    // A rebuild renumbered the primitives (position -> haptic id): the chosen element
    // is found again by its id. One that has gone is forgotten, as if it had never
    // been chosen, and its carry ends (no spring, no drop).
    void renumber(const std::map<std::size_t, int>& pointIds, const std::map<std::size_t, int>& segmentIds);
    // The element was dropped: nothing is chosen or carried.
    void putDown();
    // While holding, true when the hand has moved more than a drag step (in x and y)
    // from where the last drag was reported, which it then is.
    bool dragTo(const Point3& hand);

private:
    // confirmed: Java asked for the pick-up and the next rebuild places the spring.
    enum class Stage { choosing, confirmed, holding };
    Stage stage = Stage::choosing;
    PrimitiveRef point_;
    PrimitiveRef segment_;
    int id_ = 0;
    Point3 segmentTakenAt_;
    Point3 dragReference;
};

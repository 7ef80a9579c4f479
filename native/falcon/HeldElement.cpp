/*
 * Moves one chosen element through the stages choosing, confirmed and holding, and finds it again
 * by id when a rebuild changes the indices.
 */
#include "HeldElement.h"

#include "FalconSettings.h"
#include "PlaneDistance.h"

void HeldElement::choosePoint(std::size_t point, int id, const Point3& position)
{
    point_ = point;
    segment_.reset();
    dragReference = position;
    id_ = id;
}

void HeldElement::chooseSegment(std::size_t segment, int id, const Point3& hand)
{
    segment_ = segment;
    point_.reset();
    segmentTakenAt_ = hand;
    dragReference = hand;
    id_ = id;
}

void HeldElement::confirm()
{
    stage = Stage::confirmed;
}

void HeldElement::hold()
{
    if (stage == Stage::confirmed)
        stage = Stage::holding;
}

void HeldElement::renumber(const std::map<std::size_t, int>& pointIds, const std::map<std::size_t, int>& segmentIds)
{
    const auto positionOf = [this](const std::map<std::size_t, int>& ids) -> PrimitiveRef {
        // Segments of one edge share its id, so the lowest index wins, which may not be the
        // segment first chosen.
        for (const auto& [index, id] : ids)
            if (id == id_)
                return index;
        return std::nullopt;
    };
    // Noted before the lookups empty the references: a pick-up confirmed with nothing chosen keeps
    // its stage.
    const bool chosen = point_ || segment_;
    if (point_)
        point_ = positionOf(pointIds);
    if (segment_)
        segment_ = positionOf(segmentIds);
    if (chosen && !point_ && !segment_)
        stage = Stage::choosing;
}

void HeldElement::putDown()
{
    stage = Stage::choosing;
    point_.reset();
    segment_.reset();
}

bool HeldElement::dragTo(const Point3& hand)
{
    // A refused move leaves the reference alone, so small steps add up: 0.006 twice in one
    // direction reports at 0.012.
    if (stage != Stage::holding || planeDistance(hand, dragReference) <= FalconSettings::dragStep)
        return false;
    dragReference = hand;
    return true;
}

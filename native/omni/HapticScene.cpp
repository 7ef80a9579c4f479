/*
 * Tells which element the scene pulls towards or carries, switches the edge mode, and clears a
 * released shape id out of the touch, carry and pull state.
 */
#include "HapticScene.h"

#include <iostream>

#include "ShapeQueries.h"

// The shape and effect handles get their values in initDevice, once HL is up.
HapticScene::HapticScene(CollectionsManager* collections, HapticIdLookUps* lookUps,
                         const ViewConversion* conversion, HapticListenerFunction listener)
    : collections_(collections), lookUps_(lookUps), conversion_(conversion), listener_(listener)
{
}

void HapticScene::endAttractionToMissing(int hapticId)
{
    std::cerr << "Attraction ended: no node or edge has the haptic id " << hapticId << std::endl;
    pull_.endForMissingTarget(); // a running force stops in the next haptic frame
}

std::optional<int> HapticScene::attractionTarget() const
{
    if (!pull_.pulling())
        return std::nullopt;
    return static_cast<int>(pull_.target());
}

std::optional<int> HapticScene::carriedElement() const
{
    // A selection alone is not enough: a single click selects an element before Java asks for the
    // pick-up.
    if (!carry_.holding())
        return std::nullopt;
    return static_cast<int>(carry_.selected());
}

void HapticScene::forgetShape(HLuint shape)
{
    if (shape == noShape())
        return;
    touches_.forget(shape);
    carry_.forget(shape);
    // A target no longer pulled towards is forgotten too, without a message; otherwise a new
    // element given the same id would be taken for it.
    if (pull_.target() == shape) {
        if (pull_.pulling())
            endAttractionToMissing(static_cast<int>(shape));
        pull_.forgetTarget();
    }
}

EdgeMode HapticScene::switchEdgeMode()
{
    edgeMode_ = toggled(edgeMode_);
    return edgeMode_;
}

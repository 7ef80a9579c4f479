#include "HapticScene.h"

#include <algorithm>
#include <iostream>

#include "EffectStates.h"
#include "ShapeQueries.h"

// The shape, effect and id fields get their values in initDevice, once HL is up.
HapticScene::HapticScene(CollectionsManager* collections, HapticIdLookUps* lookUps,
                         const ViewConversion* conversion, HapticListenerFunction listener)
    : collections(collections), lookUps(lookUps), conversion(conversion), listener(listener)
{
}

void HapticScene::endAttractionToMissing(int hapticId)
{
    std::cerr << "Attraction ended: no node or edge has the haptic id " << hapticId << std::endl;
    if (attractState == AttractState::pulling)
        attractState = AttractState::stopping; // the next haptic frame stops the running force
    else if (attractState == AttractState::requested)
        attractState = AttractState::idle;
}

void HapticScene::forgetShape(HLuint shape)
{
    const HLuint none = noShape();
    if (shape == none)
        return;
    if (lastTouchedNode == shape) {
        lastTouchedNode = none;
        nodeTouchPending = false;
    }
    if (lastTouchedEdge == shape) {
        lastTouchedEdge = none;
        lastTouchedEdgeReleased = false;
        frictionResetPending = true;
    }
    if (selectedElement == shape)
        selectedElement = none;
    if (droppedElement == shape) {
        droppedElement = none;
        droppedElementTouched = false;
    }
    if (attractTarget == shape) {
        if (attracting(attractState))
            endAttractionToMissing(static_cast<int>(shape));
        attractTarget = none;
    }
    // The old element's contact still ends with an untouch (and its 'u' if it was
    // announced), so a touch delivered for it stays remembered; an early untouch must
    // not swallow the new element's first touch.
    untouchedBeforeTouch.erase(shape);
    untouchedBeforeTouchLastCheck.erase(shape);
    pendingEdgeTouches.erase(std::remove(pendingEdgeTouches.begin(), pendingEdgeTouches.end(), shape),
                             pendingEdgeTouches.end());
}

void HapticScene::beginEventCheck()
{
    untouchedBeforeTouchLastCheck.swap(untouchedBeforeTouch);
    untouchedBeforeTouch.clear();
}

#include "HapticScene.h"

#include <iostream>

// The shape, effect and id fields get their values in initDevice, once HL is up.
HapticScene::HapticScene(CollectionsManager* collections, HapticListenerFunction listener)
    : collections(collections), listener(listener)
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

#include "HapticScene.h"

bool skipEdgesOnce = false;

// The shape, effect and id fields get their values in initDevice, once HL is up.
HapticScene::HapticScene(CollectionsManager* collections, HapticListenerFunction listener)
    : collections(collections), listener(listener)
{
}

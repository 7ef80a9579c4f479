#pragma once
#include <jni.h>

#include <memory>

#include "FalconScale.h"

class CollectionsManager;
class FalconScene;

// Tarnwell's own state in a run of initFalcon: its Haptics fields and its
// objects. All of it belongs to the haptics thread; the run's JNI environment,
// Haptics object and monitor are the bridge's (LibraryRun.h).
struct TarnwellLibrary {
    jfieldID collectionsChangedFieldId = nullptr;
    jfieldID attractToFieldId = nullptr;
    jfieldID pickUpFieldId = nullptr;
    FalconScale scale; // the reader's conversion; the window size follows the reshapes
    std::unique_ptr<CollectionsManager> collections;
    std::unique_ptr<FalconScene> scene;
    // Set by a reshape, consumed by the next frame, which then rebuilds the scene.
    bool windowReshaped = false;
};

extern TarnwellLibrary library;

// The reshape step of the run: the window size for the conversions, and the view.
void reshapeCallback(int width, int height);

#pragma once
#include <HD/hd.h>
#include <HL/hl.h>
#include <jni.h>

#include <memory>

class CollectionsManager;
class DiagramView;
class HapticIdLookUps;
class HapticScene;
class ViewConversion;

// Pellmoor's own state in a run of initOmni: its Haptics fields, its objects and
// its device. All of it belongs to the haptics thread; the run's JNI environment,
// Haptics object and monitor are the bridge's (LibraryRun.h).
struct PellmoorLibrary {
    jfieldID newHapticIdFieldId = nullptr;
    jfieldID dumpHapticIdFieldId = nullptr;
    jfieldID attractToFieldId = nullptr;
    jfieldID attractToHapticIdFieldId = nullptr;
    jfieldID pickUpFieldId = nullptr;
    jfieldID pickUpHapticIdFieldId = nullptr;
    jfieldID currentHapticIdFieldId = nullptr;
    std::unique_ptr<ViewConversion> conversion;
    std::unique_ptr<CollectionsManager> collections;
    std::unique_ptr<HapticIdLookUps> lookUps;
    std::unique_ptr<HapticScene> scene;
    std::unique_ptr<DiagramView> view;
    HHD deviceHandle = HD_INVALID_HANDLE;
    HHLRC hapticContext = nullptr;
};

extern PellmoorLibrary library;

#pragma once
#include <HD/hd.h>
#include <HL/hl.h>
#include <jni.h>

#include <csetjmp>

#include "HapticsMonitor.h"

class CollectionsManager;
class HapticIdLookUps;
class ViewConversion;
class HapticScene;
class DiagramView;

// The state of the one run of initOmni, reached by every callback. All of it
// belongs to the haptics thread.
struct LibraryState {
    JNIEnv* env = nullptr;
    jobject haptics = nullptr; // the entry point's own parameter; valid until it returns
    jclass hapticsClass = nullptr;
    jclass listenerClass = nullptr;
    jfieldID newHapticIdFieldId = nullptr;
    jfieldID dumpHapticIdFieldId = nullptr;
    jfieldID hapticInitFailedFieldId = nullptr;
    jfieldID shutdownFieldId = nullptr;
    jfieldID attractToFieldId = nullptr;
    jfieldID attractToHapticIdFieldId = nullptr;
    jfieldID pickUpFieldId = nullptr;
    jfieldID pickUpHapticIdFieldId = nullptr;
    jfieldID hapticListenerFieldId = nullptr;
    jfieldID currentHapticIdFieldId = nullptr;
    HapticsMonitor monitor;
    ViewConversion* conversion = nullptr;
    CollectionsManager* collections = nullptr;
    HapticIdLookUps* lookUps = nullptr;
    HapticScene* scene = nullptr;
    DiagramView* view = nullptr;
    HHD deviceHandle = HD_INVALID_HANDLE;
    HHLRC hapticContext = nullptr;
    int window = 0; // the run's GLUT window, 0 when none is open
    std::jmp_buf mainLoopExit;
};

extern LibraryState library;

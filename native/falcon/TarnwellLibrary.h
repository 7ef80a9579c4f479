#pragma once
#include <jni.h>

#include <csetjmp>

#include "FalconScale.h"
#include "HapticsMonitor.h"

class CollectionsManager;
class FalconScene;

// The state of one run of Tarnwell, written at entry and used only on the
// haptics thread (the Java thread that called initFalcon), by every callback.
struct TarnwellLibrary {
    JNIEnv* env = nullptr;
    jobject haptics = nullptr; // the entry point's own argument, valid until it returns
    jclass hapticsClass = nullptr;
    jclass listenerClass = nullptr;
    jfieldID initFailedFieldId = nullptr;
    jfieldID shutdownFieldId = nullptr;
    jfieldID collectionsChangedFieldId = nullptr;
    jfieldID attractToFieldId = nullptr;
    jfieldID pickUpFieldId = nullptr;
    jfieldID hapticListenerFieldId = nullptr;
    HapticsMonitor monitor;
    FalconScale scale; // the reader's conversion; the window size follows the reshapes
    CollectionsManager* collections = nullptr;
    FalconScene* scene = nullptr;
    // Set by a reshape, consumed by the next frame, which then rebuilds the scene.
    bool windowReshaped = false;
    int window = 0; // the run's GLUT window, 0 when none is open
    // Where the display callback leaves the GLUT main loop on shutdown.
    std::jmp_buf returnPoint;
};

extern TarnwellLibrary library;

void initHapticsIds();
void displayCallback();
void reshapeCallback(int width, int height);
void idleCallback();
// Releases the device of a run that started.
void freeHapticResources();
void endRun();

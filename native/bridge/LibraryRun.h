#pragma once
#include <jni.h>

#include "HapticsMonitor.h"

// The run of a haptics library, from the call of its entry point to its return,
// the same for both libraries: the guard against a second run, the binding, the
// window, the library's objects, the device start and its handshake, the frame
// loop, the end. Each library gives its own steps as LibraryHooks.

// The Haptics fields the run itself uses, bound by the library in its own order.
struct RunFields {
    jfieldID startFailed = nullptr;    // set when the device did not start
    jfieldID shutdown = nullptr;       // read by every frame: true ends the run
    jfieldID hapticListener = nullptr; // the listener object, read once
};

struct LibraryHooks {
    const char* name;                 // GLUT's program name; names the library in messages
    const char* windowTitle;
    const char* startFailedFieldName; // the start's failure flag, for a refused start
    StartMessages startMessages;
    // Starts the library's state afresh and binds its Haptics fields, in its order.
    RunFields (*bindFields)();
    // The library's objects, created once its window is open.
    void (*createObjects)();
    // The device start, under the Haptics monitor. True on success.
    bool (*startDevice)();
    // The device's release, after a run whose device started.
    void (*freeHapticResources)();
    // Deletes whatever createObjects made, at the end of every run, before the window closes.
    void (*deleteObjects)();
    // One frame after the shutdown check. Entered with the Haptics monitor held,
    // which it leaves; the run swaps the buffers after it.
    void (*frame)();
    void (*reshape)(int width, int height);
    // What the library does between frames; may be null.
    void (*betweenFrames)();
};

// The run going on, for the library's steps. All of it belongs to the haptics thread.
struct LibraryRun {
    JNIEnv* env = nullptr;
    jobject haptics = nullptr; // the entry point's own argument; valid until it returns
    jclass hapticsClass = nullptr;
    jclass listenerClass = nullptr;
    RunFields fields;
    HapticsMonitor monitor;
    int window = 0; // the run's GLUT window, 0 when none is open
};

// The run of the loaded library.
extern LibraryRun libraryRun;

// The whole run of an entry point: 0 after a shutdown, an interrupt or the user's
// closing of the window, -1 when the start failed or was refused.
jint runLibrary(JNIEnv* env, jobject haptics, jint width, jint height, const LibraryHooks& library);

// For the library's binding: a field of the Haptics class; a missing one ends the
// process with the message given.
jfieldID bindHapticsField(const char* name, const char* signature, const char* message);
// The two fields of RunFields both libraries have alike, each bound where the
// library's order puts it.
jfieldID bindShutdownField();
jfieldID bindHapticListenerField();

// A boolean of the Haptics object counts as true only when it reads as 1.
bool readFlag(jfieldID field);
void clearFlag(jfieldID field);

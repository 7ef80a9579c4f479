#pragma once
#include <jni.h>

// The Haptics object's monitor, under which Java and the haptics thread hand each other the
// requests of a frame and the result of the start. Not a scoped monitor: each exit has its
// own message and outcome.
struct HapticsMonitor {
    JNIEnv* env = nullptr;
    jobject haptics = nullptr;
    jmethodID notifyMethod = nullptr; // Haptics.notify()

    void enter() const;
    // Wakes a Java thread waiting on the Haptics object.
    void notify() const;
    // A failed exit ends the process.
    void exit() const;
    // For leaving the frame loop: a failed exit is only reported.
    void exitQuietly() const;
};

// What a library prints about its start: the line on standard output either way, and on
// standard error why it was refused before its device was tried.
struct StartMessages {
    const char* successLine;
    const char* failureLine;
    const char* runningAlready;
    const char* otherLibraryRunning;
};

// The start-up handshake. With the window open, tries the device under the monitor, so that
// a Java thread waiting on it sees the final failure flag when it wakes; without one
// (another library holds GLUT) the start is refused the same way. True on success.
bool startUnderMonitor(const HapticsMonitor& monitor, jfieldID failedField, bool windowOpen,
                       bool (*startDevice)(), const StartMessages& messages);

// Refuses a start the way a failed device start is reported, using only the caller's own
// arguments: under the host's monitor, the failure flag set, then notify().
void refuseStart(JNIEnv* env, jobject haptics, const char* failedFieldName, const StartMessages& messages);

// The Haptics class of the host object, and the listener class.
jclass bindHapticsClass(JNIEnv* env, jobject haptics);
jclass bindListenerClass(JNIEnv* env);
// The descriptor of Haptics.hapticListener.
extern const char* const hapticListenerSignature;

// After the library's own Haptics fields: the listener channel (its fields, the listener
// the host set before the start, its notify() and wait()) and Haptics.notify().
HapticsMonitor bindListenerChannel(JNIEnv* env, jobject haptics, jclass hapticsClass, jclass listenerClass,
                                   jfieldID hapticListenerField);

#pragma once
#include <jni.h>

// The command channel to the Java HapticListenerThread: one command is a
// character code, an element id and four coordinates, handed over with a
// notify()/wait() handshake on the listener object's monitor.

struct ListenerChannel {
    JNIEnv* env = nullptr;
    jobject listener = nullptr; // local reference of the entry point's call, valid for the run
    jfieldID cmdFieldId = nullptr;
    jfieldID diagramElementIDFieldId = nullptr;
    jfieldID xFieldId = nullptr;
    jfieldID yFieldId = nullptr;
    jfieldID startXFieldId = nullptr;
    jfieldID startYFieldId = nullptr;
    jmethodID notifyMethodId = nullptr;
    jmethodID waitMethodId = nullptr;
    // The haptics thread was interrupted in (or before) a listener wait: the run
    // ends in its next frame, as after a shutdown, and no further command goes out.
    bool interrupted = false;
};

// The one channel of the loaded library, filled in by its binding.
extern ListenerChannel listenerChannel;

// The type of a scene's listener function: where every report to Java goes.
using HapticListenerFunction = void (*)(char cmd, int diagramElementID, double x, double y,
                                        double startX, double startY);

// Sends one command and returns once the Java listener has taken it.
void notifyHapticListener(char cmd, int diagramElementID, double x, double y, double startX,
                          double startY);

// At the end of a run that an interrupt ended: says so on standard error and
// interrupts the thread again, so that the caller of the entry point sees the
// interrupt it sent. Nothing for any other run.
void passOnListenerInterrupt(const char* library);

// Binding helpers, called by each library's binding at the places its order asks for.
// The six fields cmd, diagramElementID, x, y, startX, startY, in that order.
void bindListenerFields(JNIEnv* env, jclass listenerClass);
// notify() and wait() of the listener class, in that order.
void bindListenerMethods(JNIEnv* env, jclass listenerClass);

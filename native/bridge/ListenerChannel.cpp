#include "ListenerChannel.h"

#include "JniBinding.h"
#include "JniFailures.h"
#include "ThreadInterrupt.h"

#include <iostream>

ListenerChannel listenerChannel;

void bindListenerFields(JNIEnv* env, jclass listenerClass)
{
    ListenerChannel& c = listenerChannel;
    c.env = env;
    c.interrupted = false;
    c.cmdFieldId = bindField(env, listenerClass, "cmd", "C",
                             "failed to find the cmd field id of the hapticListener class");
    c.diagramElementIDFieldId =
        bindField(env, listenerClass, "diagramElementID", "I",
                  "failed to find the diagramElement field id of the hapticListener class");
    c.xFieldId = bindField(env, listenerClass, "x", "D",
                           "failed to find the x field id of the hapticListener class");
    c.yFieldId = bindField(env, listenerClass, "y", "D",
                           "failed to find the y field id of the hapticListener class");
    c.startXFieldId = bindField(env, listenerClass, "startX", "D",
                                "failed to find the startX field id of the hapticListener class");
    c.startYFieldId = bindField(env, listenerClass, "startY", "D",
                                "failed to find the startY field id of the hapticListener class");
}

void bindListenerMethods(JNIEnv* env, jclass listenerClass)
{
    ListenerChannel& c = listenerChannel;
    c.notifyMethodId = bindMethod(env, listenerClass, "notify", "()V", "failed to find the notify method id");
    c.waitMethodId = bindMethod(env, listenerClass, "wait", "()V", "failed to find the wait method id");
}

void notifyHapticListener(char cmd, int diagramElementID, double x, double y, double startX,
                          double startY)
{
    ListenerChannel& c = listenerChannel;
    JNIEnv* env = c.env;
    // After an interrupt the run ends in the next frame. The listener may still be
    // reading the last command, so no further one is written over it.
    if (c.interrupted)
        return;

    // Not a scoped monitor: a failed exit has its own message and must not be
    // mistaken for the entry's failure.
    if (env->MonitorEnter(c.listener) != 0)
        fatalError("Could not allocate memory for haptic listener thread monitor");
    checkJniException(env, "Could not enter monitor on the haptic listener");

    // All six fields on every command, zeros included, so Java never reads a
    // stale argument of an earlier command.
    env->SetCharField(c.listener, c.cmdFieldId, static_cast<jchar>(static_cast<unsigned char>(cmd)));
    env->SetIntField(c.listener, c.diagramElementIDFieldId, diagramElementID);
    env->SetDoubleField(c.listener, c.xFieldId, x);
    env->SetDoubleField(c.listener, c.yFieldId, y);
    env->SetDoubleField(c.listener, c.startXFieldId, startX);
    env->SetDoubleField(c.listener, c.startYFieldId, startY);

    env->CallVoidMethod(c.listener, c.notifyMethodId);
    checkJniException(env, "Could not call notify() on HapticListener");
    // Releases the monitor so the Java listener can take the command; returns
    // when it calls notify() on the listener object, or with an
    // InterruptedException, the monitor held again, when the thread was interrupted.
    env->CallVoidMethod(c.listener, c.waitMethodId);
    if (takeInterruption(env))
        c.interrupted = true;
    checkJniException(env, "Could not call wait() on HapticListener");

    if (env->MonitorExit(c.listener) != 0)
        fatalError("Could not release memory for haptic listener thread monitor");
}

void passOnListenerInterrupt(const char* library)
{
    if (!listenerChannel.interrupted)
        return;
    // Not a failure: an informational line, like the run's other ones.
    std::cout << library << ": the haptics thread was interrupted, the haptics run ends" << std::endl;
    interruptCurrentThread(listenerChannel.env);
}

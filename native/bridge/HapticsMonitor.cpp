/*
 * Carries the start-up handshake with Java on the Haptics object. startUnderMonitor tries the
 * device and refuseStart turns the start down, but both enter the monitor first and finish in
 * announceStart, so a waiting Java thread meets the same sequence whatever the outcome. The bind
 * functions supply the ids this needs, and bindListenerChannel also fills the shared
 * listenerChannel that later commands to Java go through.
 */
#include "HapticsMonitor.h"

#include <iostream>

#include "JniBinding.h"
#include "JniFailures.h"
#include "ListenerChannel.h"

const char* const hapticListenerSignature = "Lveltra/haptics/HapticListenerThread;";

void HapticsMonitor::enter() const
{
    if (env->MonitorEnter(haptics) != 0)
        fatalError("Could not allocate memory for haptic thread monitor");
    checkJniException(env, "Could not enter monitor on Haptics");
}

void HapticsMonitor::notify() const
{
    // Java's notify() throws unless the calling thread owns the monitor, and the check below would
    // then end the process, so enter() has to come first.
    env->CallVoidMethod(haptics, notifyMethod);
    checkJniException(env, "Could not call notify() on Haptics");
}

void HapticsMonitor::exit() const
{
    if (env->MonitorExit(haptics) != 0)
        fatalError("Could not release memory for haptic thread monitor");
}

void HapticsMonitor::exitQuietly() const
{
    if (env->MonitorExit(haptics) != 0)
        std::cerr << "Could not release memory for haptic thread monitor" << std::endl;
}

namespace {

// The end of the handshake, the monitor held: the outcome, then notify() and exit.
void announceStart(const HapticsMonitor& monitor, jfieldID failedField, const char* refusal,
                   bool started, const StartMessages& messages)
{
    if (refusal != nullptr)
        std::cerr << refusal << std::endl;
    // Only a failure writes the flag; a successful start leaves it as it was.
    if (!started)
        monitor.env->SetBooleanField(monitor.haptics, failedField, JNI_TRUE);
    std::cout << (started ? messages.successLine : messages.failureLine) << std::endl;
    // The woken thread cannot return from wait() until exit() gives up the monitor, so the flag
    // must be written before that.
    monitor.notify();
    monitor.exit();
}

} // namespace

bool startUnderMonitor(const HapticsMonitor& monitor, jfieldID failedField, bool windowOpen,
                       bool (*startDevice)(), const StartMessages& messages)
{
    monitor.enter();
    // With windowOpen false the && stops early: startDevice is not called, started is false, and
    // the refusal text goes out with the failure line.
    const bool started = windowOpen && startDevice();
    announceStart(monitor, failedField, windowOpen ? nullptr : messages.otherLibraryRunning, started, messages);
    return started;
}

void refuseStart(JNIEnv* env, jobject haptics, const char* failedFieldName, const StartMessages& messages)
{
    jclass hapticsClass = bindHapticsClass(env, haptics);
    const jfieldID failed =
        bindField(env, hapticsClass, failedFieldName, "Z", "failed to find the failure flag field id");
    const HapticsMonitor monitor{
        env, haptics, bindMethod(env, hapticsClass, "notify", "()V", "failed to find the notify method id")};
    monitor.enter();
    announceStart(monitor, failed, messages.runningAlready, false, messages);
    // The ids outlive this reference, because haptics itself keeps its class loaded.
    env->DeleteLocalRef(hapticsClass);
}

jclass bindHapticsClass(JNIEnv* env, jobject haptics)
{
    jclass hapticsClass = env->GetObjectClass(haptics);
    if (hapticsClass == nullptr)
        fatalError("Could not find the Haptics class");
    return hapticsClass;
}

jclass bindListenerClass(JNIEnv* env)
{
    return bindClass(env, "veltra/haptics/HapticListenerThread", "Could not find the haptic listener class");
}

HapticsMonitor bindListenerChannel(JNIEnv* env, jobject haptics, jclass hapticsClass, jclass listenerClass,
                                   jfieldID hapticListenerField)
{
    bindListenerFields(env, listenerClass);
    // Used without a check: Java sets the listener before it starts the library.
    listenerChannel.listener = env->GetObjectField(haptics, hapticListenerField);
    const HapticsMonitor monitor{
        env, haptics, bindMethod(env, hapticsClass, "notify", "()V", "failed to find the notify method id")};
    bindListenerMethods(env, listenerClass);
    return monitor;
}

/*
 * Turns down a start through the host object it was given, using no state beyond the arguments.
 * The ids are looked up first, then the flag, the messages and notify() all follow under the
 * object's monitor.
 */
#include "RunGuard.h"

#include <iostream>

#include "JniBinding.h"
#include "JniFailures.h"

void refuseStart(JNIEnv* env, jobject haptics, const char* failureField, const char* message, const char* failureLine)
{
    jclass hapticsClass = env->GetObjectClass(haptics);
    if (hapticsClass == nullptr)
        fatalError("Could not find the Haptics class");
    const jfieldID failed = bindField(env, hapticsClass, failureField, "Z", "failed to find the failure flag field id");
    const jmethodID notify = bindMethod(env, hapticsClass, "notify", "()V", "failed to find the notify method id");
    if (env->MonitorEnter(haptics) != 0)
        fatalError("Could not allocate memory for haptic thread monitor");
    checkJniException(env, "Could not enter monitor on Haptics");
    // Set before notify() and the exit, so a thread woken from wait() finds the flag already true.
    env->SetBooleanField(haptics, failed, JNI_TRUE);
    std::cerr << message << std::endl;
    std::cout << failureLine << std::endl;
    env->CallVoidMethod(haptics, notify);
    checkJniException(env, "Could not call notify() on Haptics");
    if (env->MonitorExit(haptics) != 0)
        fatalError("Could not release memory for haptic thread monitor");
    env->DeleteLocalRef(hapticsClass);
}

#include "ThreadInterrupt.h"

#include "JniBinding.h"
#include "JniFailures.h"
#include "LocalRef.h"

bool takeInterruption(JNIEnv* env)
{
    LocalRef<jthrowable> pending(env, env->ExceptionOccurred());
    if (!pending)
        return false;
    // FindClass may not be called with an exception pending: it is cleared for
    // the look-up and thrown again when it is something else.
    env->ExceptionClear();
    LocalRef<jclass> interrupted(
        env, bindClass(env, "java/lang/InterruptedException", "Could not find java.lang.InterruptedException"));
    if (env->IsInstanceOf(pending.get(), interrupted.get()))
        return true;
    env->Throw(pending.get());
    return false;
}

void interruptCurrentThread(JNIEnv* env)
{
    LocalRef<jclass> threadClass(env, bindClass(env, "java/lang/Thread", "Could not find java.lang.Thread"));
    const jmethodID currentThread = env->GetStaticMethodID(threadClass.get(), "currentThread", "()Ljava/lang/Thread;");
    if (currentThread == nullptr)
        fatalError("failed to find the currentThread method id");
    const jmethodID interrupt =
        bindMethod(env, threadClass.get(), "interrupt", "()V", "failed to find the interrupt method id");
    LocalRef<jobject> self(env, env->CallStaticObjectMethod(threadClass.get(), currentThread));
    checkJniException(env, "Could not call Thread.currentThread()");
    env->CallVoidMethod(self.get(), interrupt);
    checkJniException(env, "Could not call interrupt() on the haptics thread");
}

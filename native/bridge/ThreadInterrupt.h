#pragma once
#include <jni.h>

// Thread.interrupt() on the haptics thread, as an editor that stops its threads
// sends it (an executor's shutdownNow): the next Object.wait() of the thread
// throws InterruptedException instead of waiting.

// When the pending Java exception is an InterruptedException: clears it and
// returns true. Any other exception stays pending, for checkJniException.
bool takeInterruption(JNIEnv* env);

// Sets the interrupt status of the calling thread again, so that the Java code
// the entry point returns to sees the interrupt that ended the run.
void interruptCurrentThread(JNIEnv* env);

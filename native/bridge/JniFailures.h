#pragma once
#include <jni.h>

// The two ways a JNI failure ends the process. Nothing is retried and nothing
// is returned to Java: the haptics thread cannot go on without the Java side.

// Returns when no Java exception is pending; otherwise prints "Exception occurred!!!"
// and the message to standard output, describes the exception and exits with -1.
void checkJniException(JNIEnv* env, const char* message);

// Prints the message and a line end to standard error and exits with -1.
[[noreturn]] void fatalError(const char* message);

#pragma once
#include <jni.h>

// Binding of the Java members a library uses, once at start. A member that
// cannot be found ends the process through fatalError with the message given,
// which names that member.
//
// Classes are named to FindClass as binary names ("java/util/BitSet"): the
// descriptor form ("Ljava/util/BitSet;") is accepted by HotSpot only as a
// deprecated leniency that -Xcheck:jni reports and later JDKs may refuse.

jclass bindClass(JNIEnv* env, const char* name, const char* message);
jfieldID bindField(JNIEnv* env, jclass cls, const char* name, const char* signature, const char* message);
jmethodID bindMethod(JNIEnv* env, jclass cls, const char* name, const char* signature, const char* message);

// A field a JDK may not have (a private field of a java.util class): null, and
// no pending exception, when it is missing.
jfieldID bindOptionalField(JNIEnv* env, jclass cls, const char* name, const char* signature);

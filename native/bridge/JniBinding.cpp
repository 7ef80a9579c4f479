/*
 * Looks up Java classes and members by name; a null result is fatal except in bindOptionalField,
 * which hands it back.
 */
#include "JniBinding.h"

#include "JniFailures.h"

jclass bindClass(JNIEnv* env, const char* name, const char* message)
{
    jclass found = env->FindClass(name);
    if (found == nullptr)
        fatalError(message);
    return found;
}

jfieldID bindField(JNIEnv* env, jclass cls, const char* name, const char* signature, const char* message)
{
    jfieldID id = env->GetFieldID(cls, name, signature);
    if (id == nullptr)
        fatalError(message);
    return id;
}

jmethodID bindMethod(JNIEnv* env, jclass cls, const char* name, const char* signature, const char* message)
{
    jmethodID id = env->GetMethodID(cls, name, signature);
    if (id == nullptr)
        fatalError(message);
    return id;
}

jfieldID bindOptionalField(JNIEnv* env, jclass cls, const char* name, const char* signature)
{
    jfieldID id = env->GetFieldID(cls, name, signature);
    // A failed GetFieldID leaves a Java exception pending, and most JNI calls must not be made
    // until it is cleared.
    if (id == nullptr)
        env->ExceptionClear();
    return id;
}

#pragma once
#include <jni.h>

#include "JniFailures.h"

// Holds a JNI local frame for one scope. Every local reference made inside it
// is dropped when the scope ends, in one call instead of one per reference.
// capacity is the most references alive in the frame at once.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env)
    {
        if (env->PushLocalFrame(capacity) != 0)
            fatalError("Could not allocate memory for the program.\nAborting...");
    }
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

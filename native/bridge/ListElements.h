#pragma once
#include <jni.h>

// Reads the size and the elements of one of the diagram's lists.
//
// A list whose class is exactly java.util.ArrayList is read from its size and
// elementData fields: ArrayList.size() and get(i) answer from just those, so
// reading them runs no Java code and cannot be told from asking. A list of any
// other class (a subclass may override size or get, or throw) is asked through
// its own methods, as Java would see it.
class ListElements {
public:
    // Binds the fields of java.util.ArrayList. A JDK whose ArrayList keeps its
    // elements otherwise leaves every list to its methods.
    void bind(JNIEnv* env, jclass arrayListClass, jmethodID sizeMethodId, jmethodID getMethodId);

    // Takes list for the element reads that follow and returns its size; a
    // failed size() ends the run with sizeMessage. The previous list's array
    // reference goes; list itself stays the caller's.
    jint take(JNIEnv* env, jobject list, const char* sizeMessage);

    // Element i of list, the one taken last, as a new local reference (null
    // for a null element); a failed get(i) ends the run with getMessage.
    jobject get(JNIEnv* env, jobject list, jint i, const char* getMessage) const;

private:
    jobjectArray plainArray(JNIEnv* env, jobject list, jint& size) const;

    jclass arrayListClass_ = nullptr;
    jmethodID sizeMethodId_ = nullptr;
    jmethodID getMethodId_ = nullptr;
    jfieldID sizeFieldId_ = nullptr;
    jfieldID elementDataFieldId_ = nullptr;
    jobjectArray elements_ = nullptr;
    jint size_ = 0;
};

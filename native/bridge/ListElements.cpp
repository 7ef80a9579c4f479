#include "ListElements.h"

#include "JniBinding.h"
#include "JniFailures.h"

void ListElements::bind(JNIEnv* env, jclass arrayListClass, jmethodID sizeMethodId, jmethodID getMethodId)
{
    arrayListClass_ = arrayListClass;
    sizeMethodId_ = sizeMethodId;
    getMethodId_ = getMethodId;
    sizeFieldId_ = bindOptionalField(env, arrayListClass, "size", "I");
    if (sizeFieldId_ != nullptr)
        elementDataFieldId_ = bindOptionalField(env, arrayListClass, "elementData", "[Ljava/lang/Object;");
}

jint ListElements::take(JNIEnv* env, jobject list, const char* sizeMessage)
{
    if (elements_ != nullptr)
        env->DeleteLocalRef(elements_);
    jint size = 0;
    elements_ = plainArray(env, list, size);
    size_ = size;
    if (elements_ != nullptr)
        return size;
    size = env->CallIntMethod(list, sizeMethodId_);
    checkJniException(env, sizeMessage);
    return size;
}

// The array of an exact ArrayList, with its size, or null when the list must be
// asked. An array shorter than the size cannot come from a sound ArrayList;
// such a list is asked too, and answers as it would in Java.
jobjectArray ListElements::plainArray(JNIEnv* env, jobject list, jint& size) const
{
    if (elementDataFieldId_ == nullptr)
        return nullptr;
    const jclass listClass = env->GetObjectClass(list);
    const bool plain = env->IsSameObject(listClass, arrayListClass_) == JNI_TRUE;
    env->DeleteLocalRef(listClass);
    if (!plain)
        return nullptr;
    size = env->GetIntField(list, sizeFieldId_);
    const auto elements = static_cast<jobjectArray>(env->GetObjectField(list, elementDataFieldId_));
    if (elements != nullptr && size >= 0 && env->GetArrayLength(elements) >= size)
        return elements;
    if (elements != nullptr)
        env->DeleteLocalRef(elements);
    return nullptr;
}

// An index beyond the size is left to get(i), which fails as in Java.
jobject ListElements::get(JNIEnv* env, jobject list, jint i, const char* getMessage) const
{
    if (elements_ != nullptr && i >= 0 && i < size_)
        return env->GetObjectArrayElement(elements_, i);
    const jobject element = env->CallObjectMethod(list, getMethodId_, i);
    checkJniException(env, getMessage);
    return element;
}

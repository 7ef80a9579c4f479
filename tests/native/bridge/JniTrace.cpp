#include "JniTrace.h"

#include <cstdarg>
#include <map>
#include <type_traits>

namespace jnitrace {
namespace {

JNIEnv* realEnv = nullptr;
JNINativeInterface_ table{};
JNIEnv tracingEnv{};
uint64_t calls = 0;
bool recordingOn = false;
std::vector<std::string> recorded;

// What each id and each live reference stands for, learnt as they are handed out.
std::map<const void*, std::string> idNames;
std::map<const void*, std::string> refNames;

std::string lookUp(const std::map<const void*, std::string>& names, const void* p)
{
    if (p == nullptr)
        return "null";
    auto found = names.find(p);
    return found == names.end() ? "?" : found->second;
}

std::string nameOf(jmethodID id) { return lookUp(idNames, id); }
std::string nameOf(jfieldID id) { return lookUp(idNames, id); }
std::string nameOf(jobject ref) { return lookUp(refNames, ref); }

void note(const std::string& entry)
{
    ++calls;
    if (recordingOn)
        recorded.push_back(entry);
}

template <typename T>
T named(T result, const std::string& name)
{
    if (result != nullptr) {
        constexpr bool isId = std::is_same_v<T, jmethodID> || std::is_same_v<T, jfieldID>;
        (isId ? idNames : refNames)[result] = name;
    }
    return result;
}

const JNINativeInterface_& real()
{
    return *realEnv->functions;
}

jclass JNICALL getObjectClass(JNIEnv*, jobject obj)
{
    note("GetObjectClass");
    return named(real().GetObjectClass(realEnv, obj), "Haptics class");
}

jclass JNICALL findClass(JNIEnv*, const char* name)
{
    note(std::string("FindClass ") + name);
    return named(real().FindClass(realEnv, name), name);
}

jmethodID JNICALL getMethodID(JNIEnv*, jclass cls, const char* name, const char* sig)
{
    note(std::string("GetMethodID ") + name + " " + sig);
    return named(real().GetMethodID(realEnv, cls, name, sig), name);
}

jfieldID JNICALL getFieldID(JNIEnv*, jclass cls, const char* name, const char* sig)
{
    note(std::string("GetFieldID ") + name + " " + sig);
    return named(real().GetFieldID(realEnv, cls, name, sig), name);
}

jobject JNICALL getObjectField(JNIEnv*, jobject obj, jfieldID field)
{
    note("GetObjectField " + nameOf(field));
    return named(real().GetObjectField(realEnv, obj, field), nameOf(field));
}

jint JNICALL getIntField(JNIEnv*, jobject obj, jfieldID field)
{
    note("GetIntField " + nameOf(field));
    return real().GetIntField(realEnv, obj, field);
}

jdouble JNICALL getDoubleField(JNIEnv*, jobject obj, jfieldID field)
{
    note("GetDoubleField " + nameOf(field));
    return real().GetDoubleField(realEnv, obj, field);
}

jint JNICALL callIntMethodV(JNIEnv*, jobject obj, jmethodID method, va_list args)
{
    note("CallIntMethod " + nameOf(method));
    return real().CallIntMethodV(realEnv, obj, method, args);
}

jobject JNICALL callObjectMethodV(JNIEnv*, jobject obj, jmethodID method, va_list args)
{
    note("CallObjectMethod " + nameOf(method));
    jobject result = real().CallObjectMethodV(realEnv, obj, method, args);
    return named(result, nameOf(method) + " result");
}

jboolean JNICALL callBooleanMethodV(JNIEnv*, jobject obj, jmethodID method, va_list args)
{
    note("CallBooleanMethod " + nameOf(method));
    return real().CallBooleanMethodV(realEnv, obj, method, args);
}

jthrowable JNICALL exceptionOccurred(JNIEnv*)
{
    note("ExceptionOccurred");
    return real().ExceptionOccurred(realEnv);
}

void JNICALL exceptionDescribe(JNIEnv*)
{
    note("ExceptionDescribe");
    real().ExceptionDescribe(realEnv);
}

void JNICALL deleteLocalRef(JNIEnv*, jobject obj)
{
    note("DeleteLocalRef " + nameOf(obj));
    refNames.erase(obj);
    real().DeleteLocalRef(realEnv, obj);
}

jsize JNICALL getArrayLength(JNIEnv*, jarray array)
{
    note("GetArrayLength " + nameOf(array));
    return real().GetArrayLength(realEnv, array);
}

jobject JNICALL getObjectArrayElement(JNIEnv*, jobjectArray array, jsize index)
{
    note("GetObjectArrayElement " + nameOf(array) + " " + std::to_string(index));
    return named(real().GetObjectArrayElement(realEnv, array, index), "row");
}

jdouble* JNICALL getDoubleArrayElements(JNIEnv*, jdoubleArray array, jboolean* isCopy)
{
    note("GetDoubleArrayElements " + nameOf(array));
    return real().GetDoubleArrayElements(realEnv, array, isCopy);
}

void JNICALL releaseDoubleArrayElements(JNIEnv*, jdoubleArray array, jdouble* elems, jint mode)
{
    note("ReleaseDoubleArrayElements " + nameOf(array) + " " + std::to_string(mode));
    real().ReleaseDoubleArrayElements(realEnv, array, elems, mode);
}

jint JNICALL monitorEnter(JNIEnv*, jobject obj)
{
    note("MonitorEnter");
    return real().MonitorEnter(realEnv, obj);
}

jint JNICALL monitorExit(JNIEnv*, jobject obj)
{
    note("MonitorExit");
    return real().MonitorExit(realEnv, obj);
}

} // namespace

JNIEnv* wrap(JNIEnv* real)
{
    realEnv = real;
    table = JNINativeInterface_{};
    table.GetObjectClass = getObjectClass;
    table.FindClass = findClass;
    table.GetMethodID = getMethodID;
    table.GetFieldID = getFieldID;
    table.GetObjectField = getObjectField;
    table.GetIntField = getIntField;
    table.GetDoubleField = getDoubleField;
    table.CallIntMethodV = callIntMethodV;
    table.CallObjectMethodV = callObjectMethodV;
    table.CallBooleanMethodV = callBooleanMethodV;
    table.ExceptionOccurred = exceptionOccurred;
    table.ExceptionDescribe = exceptionDescribe;
    table.DeleteLocalRef = deleteLocalRef;
    table.GetArrayLength = getArrayLength;
    table.GetObjectArrayElement = getObjectArrayElement;
    table.GetDoubleArrayElements = getDoubleArrayElements;
    table.ReleaseDoubleArrayElements = releaseDoubleArrayElements;
    table.MonitorEnter = monitorEnter;
    table.MonitorExit = monitorExit;
    tracingEnv.functions = &table;
    return &tracingEnv;
}

uint64_t callCount()
{
    return calls;
}

void setRecording(bool recording)
{
    recordingOn = recording;
}

std::vector<std::string> take()
{
    std::vector<std::string> out;
    out.swap(recorded);
    return out;
}

} // namespace jnitrace

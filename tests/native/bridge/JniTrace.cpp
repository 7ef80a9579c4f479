/*
 * Builds a JNI function table whose entries log a call and then run the same function of the real
 * environment. wrap() stores that environment and fills the table; each forwarder goes through
 * note(), which counts the call and, while recording, keeps a line of text for take(). The names
 * in those lines come from maps filled by earlier calls, so an id or reference that was not
 * obtained through the wrapped environment shows up as "?". All state is global and unlocked, so
 * calls must stay on one thread.
 */
#include "JniTrace.h"

#include <cstdarg>
#include <map>

namespace jnitrace {
namespace {

// Null until wrap() runs; real() dereferences it unchecked.
JNIEnv* realEnv = nullptr;
JNINativeInterface_ table{};
JNIEnv tracingEnv{};
uint64_t calls = 0;
bool recordingOn = false;
std::vector<std::string> recorded;

// Forwarders call through this and realEnv, not through the JNIEnv they receive. That one is the
// tracing environment, and using it would re-enter the table without end.
const JNINativeInterface_& real()
{
    return *realEnv->functions;
}

// What each id and each live reference stands for, learnt as they are handed
// out. HotSpot's instance field ids are bare offsets, equal across classes, so
// a field's name is told apart by the class it was looked up in.
std::map<jmethodID, std::string> methodNames;
// The jclass is kept exactly as it was passed to GetFieldID, so that reference has to stay valid
// for as long as fields are named through it.
std::multimap<jfieldID, std::pair<jclass, std::string>> fieldNames;
std::map<jobject, std::string> refNames;

std::string nameOf(jmethodID id)
{
    auto found = methodNames.find(id);
    return found == methodNames.end() ? "?" : found->second;
}

// If two classes both hand out the same id, equal_range yields both pairs and the first class that
// obj is an instance of decides the name. The IsInstanceOf check goes to the real environment, so
// it is neither counted nor recorded.
std::string nameOf(jobject obj, jfieldID id)
{
    auto [first, last] = fieldNames.equal_range(id);
    for (auto it = first; it != last; ++it)
        if (real().IsInstanceOf(realEnv, obj, it->second.first))
            return it->second.second;
    return "?";
}

// Looks up the handle's value, not the object behind it, so two references to one object can carry
// different names.
std::string nameOf(jobject ref)
{
    if (ref == nullptr)
        return "null";
    auto found = refNames.find(ref);
    return found == refNames.end() ? "?" : found->second;
}

// The entry is only built while recording, so a counting run stays cheap.
template <typename Describe>
void note(Describe describe)
{
    // Counting and describing happen before the forwarder calls the real function, so entries keep
    // call order and describe the arguments as they were on entry.
    ++calls;
    if (recordingOn)
        recorded.push_back(describe());
}

// Overwrites any earlier name, because the JVM can hand out the value of a freed reference again.
// Null is not stored, since nameOf answers "null" for it by itself.
template <typename T>
T named(T ref, const std::string& name)
{
    if (ref != nullptr)
        refNames[ref] = name;
    return ref;
}

jclass JNICALL getObjectClass(JNIEnv*, jobject obj)
{
    // The manager asks for the Haptics object's class, an adjacency row's and a list's.
    const std::string of = nameOf(obj);
    const bool rowOrList = of == "row" || of == "currentNodes" || of == "currentEdges";
    // A row gives "GetObjectClass row" and its class becomes "row class". An object with any other
    // name, "?" included, is logged without it and its class becomes "Haptics class".
    note([&] { return rowOrList ? "GetObjectClass " + of : std::string("GetObjectClass"); });
    return named(real().GetObjectClass(realEnv, obj), rowOrList ? of + " class" : "Haptics class");
}

jclass JNICALL findClass(JNIEnv*, const char* name)
{
    note([&] { return std::string("FindClass ") + name; });
    return named(real().FindClass(realEnv, name), name);
}

jmethodID JNICALL getMethodID(JNIEnv*, jclass cls, const char* name, const char* sig)
{
    note([&] { return std::string("GetMethodID ") + name + " " + sig; });
    jmethodID id = real().GetMethodID(realEnv, cls, name, sig);
    // Method ids are stored without a class, unlike field ids; looking the same method up again
    // just rewrites its name.
    if (id != nullptr)
        methodNames[id] = name;
    return id;
}

jfieldID JNICALL getFieldID(JNIEnv*, jclass cls, const char* name, const char* sig)
{
    note([&] { return std::string("GetFieldID ") + name + " " + sig; });
    jfieldID id = real().GetFieldID(realEnv, cls, name, sig);
    // A failed lookup returns null and teaches nothing. Repeating a lookup adds another pair
    // rather than replacing the first.
    if (id != nullptr)
        fieldNames.emplace(id, std::make_pair(cls, std::string(name)));
    return id;
}

jobject JNICALL getObjectField(JNIEnv*, jobject obj, jfieldID field)
{
    note([&] { return "GetObjectField " + nameOf(obj, field); });
    // The value read takes its field's name, so an array from field xs later logs as
    // "GetArrayLength xs". This happens even when recording is off, which keeps names right if
    // recording starts later.
    return named(real().GetObjectField(realEnv, obj, field), nameOf(obj, field));
}

jint JNICALL getIntField(JNIEnv*, jobject obj, jfieldID field)
{
    note([&] { return "GetIntField " + nameOf(obj, field); });
    return real().GetIntField(realEnv, obj, field);
}

jdouble JNICALL getDoubleField(JNIEnv*, jobject obj, jfieldID field)
{
    note([&] { return "GetDoubleField " + nameOf(obj, field); });
    return real().GetDoubleField(realEnv, obj, field);
}

// The variadic CallIntMethod of the C++ JNIEnv packs its arguments and calls this V entry, so the
// V form is enough to catch it.
jint JNICALL callIntMethodV(JNIEnv*, jobject obj, jmethodID method, va_list args)
{
    note([&] { return "CallIntMethod " + nameOf(method); });
    return real().CallIntMethodV(realEnv, obj, method, args);
}

jobject JNICALL callObjectMethodV(JNIEnv*, jobject obj, jmethodID method, va_list args)
{
    note([&] { return "CallObjectMethod " + nameOf(method); });
    jobject result = real().CallObjectMethodV(realEnv, obj, method, args);
    return named(result, nameOf(method) + " result");
}

jboolean JNICALL callBooleanMethodV(JNIEnv*, jobject obj, jmethodID method, va_list args)
{
    note([&] { return "CallBooleanMethod " + nameOf(method); });
    return real().CallBooleanMethodV(realEnv, obj, method, args);
}

jthrowable JNICALL exceptionOccurred(JNIEnv*)
{
    note([&] { return std::string("ExceptionOccurred"); });
    // The throwable is passed on without being given a name.
    return real().ExceptionOccurred(realEnv);
}

void JNICALL exceptionDescribe(JNIEnv*)
{
    note([&] { return std::string("ExceptionDescribe"); });
    real().ExceptionDescribe(realEnv);
}

void JNICALL deleteLocalRef(JNIEnv*, jobject obj)
{
    note([&] { return "DeleteLocalRef " + nameOf(obj); });
    // Erased only after note() has used the name, and before the handle is freed, so a reused
    // value cannot inherit it.
    refNames.erase(obj);
    real().DeleteLocalRef(realEnv, obj);
}

jsize JNICALL getArrayLength(JNIEnv*, jarray array)
{
    note([&] { return "GetArrayLength " + nameOf(array); });
    return real().GetArrayLength(realEnv, array);
}

jobject JNICALL getObjectArrayElement(JNIEnv*, jobjectArray array, jsize index)
{
    note([&] { return "GetObjectArrayElement " + nameOf(array) + " " + std::to_string(index); });
    // Elements of "elementData" are named "element" and those of any other array "row", whatever
    // their index.
    const bool listArray = nameOf(array) == "elementData";
    return named(real().GetObjectArrayElement(realEnv, array, index), listArray ? "element" : "row");
}

jdouble* JNICALL getDoubleArrayElements(JNIEnv*, jdoubleArray array, jboolean* isCopy)
{
    note([&] { return "GetDoubleArrayElements " + nameOf(array); });
    return real().GetDoubleArrayElements(realEnv, array, isCopy);
}

void JNICALL releaseDoubleArrayElements(JNIEnv*, jdoubleArray array, jdouble* elems, jint mode)
{
    // The mode is logged so that a release that copies back (0) can be told from JNI_ABORT (2).
    note([&] { return "ReleaseDoubleArrayElements " + nameOf(array) + " " + std::to_string(mode); });
    real().ReleaseDoubleArrayElements(realEnv, array, elems, mode);
}

void JNICALL getDoubleArrayRegion(JNIEnv*, jdoubleArray array, jsize start, jsize len, jdouble* buf)
{
    note([&] { return "GetDoubleArrayRegion " + nameOf(array) + " " + std::to_string(start) + " " +
                      std::to_string(len); });
    real().GetDoubleArrayRegion(realEnv, array, start, len, buf);
}

void JNICALL getLongArrayRegion(JNIEnv*, jlongArray array, jsize start, jsize len, jlong* buf)
{
    // How many words a row has in use depends on its bits, so only the array is noted.
    note([&] { return "GetLongArrayRegion " + nameOf(array); });
    real().GetLongArrayRegion(realEnv, array, start, len, buf);
}

jboolean JNICALL isSameObject(JNIEnv*, jobject a, jobject b)
{
    note([&] { return "IsSameObject " + nameOf(a) + " " + nameOf(b); });
    return real().IsSameObject(realEnv, a, b);
}

jint JNICALL pushLocalFrame(JNIEnv*, jint capacity)
{
    note([&] { return "PushLocalFrame " + std::to_string(capacity); });
    return real().PushLocalFrame(realEnv, capacity);
}

jobject JNICALL popLocalFrame(JNIEnv*, jobject result)
{
    note([&] { return std::string("PopLocalFrame"); });
    return real().PopLocalFrame(realEnv, result);
}

void JNICALL exceptionClear(JNIEnv*)
{
    note([&] { return std::string("ExceptionClear"); });
    real().ExceptionClear(realEnv);
}

jint JNICALL monitorEnter(JNIEnv*, jobject obj)
{
    note([&] { return std::string("MonitorEnter"); });
    return real().MonitorEnter(realEnv, obj);
}

jint JNICALL monitorExit(JNIEnv*, jobject obj)
{
    note([&] { return std::string("MonitorExit"); });
    return real().MonitorExit(realEnv, obj);
}

} // namespace

// Returns a pointer to static storage, so the caller must not free it. A further call switches to
// the new real environment but keeps the count, the names and the recorded entries.
JNIEnv* wrap(JNIEnv* real)
{
    realEnv = real;
    // Clearing first leaves null in each entry not assigned below, so calling such a function
    // fails at once instead of slipping past the count.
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
    table.GetDoubleArrayRegion = getDoubleArrayRegion;
    table.GetLongArrayRegion = getLongArrayRegion;
    table.IsSameObject = isSameObject;
    table.ExceptionClear = exceptionClear;
    table.PushLocalFrame = pushLocalFrame;
    table.PopLocalFrame = popLocalFrame;
    table.MonitorEnter = monitorEnter;
    table.MonitorExit = monitorExit;
    tracingEnv.functions = &table;
    return &tracingEnv;
}

uint64_t callCount()
{
    return calls;
}

// Switching recording off keeps the entries made so far; take() still returns them.
void setRecording(bool recording)
{
    recordingOn = recording;
}

std::vector<std::string> take()
{
    std::vector<std::string> out;
    // The swap leaves the log empty, so each entry is handed out once.
    out.swap(recorded);
    return out;
}

} // namespace jnitrace

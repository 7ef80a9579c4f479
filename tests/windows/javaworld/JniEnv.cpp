/*
 * Implements JNI functions over this world's Object, Class, Field and Method structures and ends
 * the program when a call breaks a JNI rule. newThreadEnv gives a thread its env with the shared
 * function table; a call through that table passes enter, then the checks on its object and id,
 * and then does its work. Errors that Java code could catch become a pending exception through
 * raise, while misuse goes to jniFailure, which does not return. Each env also counts local
 * references by frame and monitors entered, so those counts can be read after a run.
 */
#include "JniEnv.h"

#include <cstdio>
#include <mutex>

#include "Objects.h"
#include "Report.h"

namespace jw {

namespace {

// The downcast holds only for an env made by newThreadEnv, which is a ThreadEnv behind its JNIEnv
// pointer.
ThreadEnv& threadEnv(JNIEnv* env)
{
    return *static_cast<ThreadEnv*>(env);
}

// A reference is the object's own address, with no handle table between. Local references
// therefore exist only as counts in ThreadEnv::frames.
Object* obj(jobject o)
{
    return reinterpret_cast<Object*>(o);
}

template <typename Ref>
Ref ref(Object* o)
{
    return reinterpret_cast<Ref>(o);
}

// What every function checks first, as CheckJNI does: the env is the calling
// thread's own, and no exception is pending (except for the few functions
// JNI allows then).
ThreadEnv& enter(JNIEnv* env, const char* function, bool pendingAllowed = false)
{
    ThreadEnv& e = threadEnv(env);
    if (e.thread != GetCurrentThreadId())
        jniFailure(function, "called with the JNIEnv of thread \"" + e.threadName + "\" on another thread");
    if (!pendingAllowed && e.pending != nullptr)
        jniFailure(function, "called with an exception pending (" + e.pending->cls->name + ": " + e.pending->text + ")");
    return e;
}

Object* nonNull(jobject o, const char* function, const char* what)
{
    if (o == nullptr)
        jniFailure(function, std::string("null ") + what);
    return obj(o);
}

// A new local reference in the current frame.
template <typename Ref>
Ref local(ThreadEnv& e, Object* o)
{
    // Null is passed through uncounted, as JNI gives no reference for it. The same object returned
    // twice counts twice, so each return needs its own DeleteLocalRef or the end of its frame.
    if (o != nullptr) {
        int& live = e.frames.back();
        ++live;
        if (live > e.peakLocalRefs)
            e.peakLocalRefs = live;
    }
    return ref<Ref>(o);
}

Field* fieldFor(jobject o, jfieldID id, char type, const char* function)
{
    Object* object = nonNull(o, function, "object");
    Field* f = reinterpret_cast<Field*>(id);
    if (f == nullptr)
        jniFailure(function, "null field id");
    // This has to pass before getField or setField indexes the slots, since a slot number means
    // something only for objects that have the field's owner among their classes.
    if (object->cls == nullptr || !object->cls->isA(f->owner))
        jniFailure(function, "field " + f->owner->name + "." + f->name + " asked of an object of class " +
                                 (object->cls ? object->cls->name : std::string("?")));
    const char found = f->signature[0];
    const bool reference = found == 'L' || found == '[';
    // 'L' stands for any reference, so a field with the signature "[D" passes when 'L' is asked. A
    // primitive must match exactly: 'I' asked of a "D" field ends the run.
    if (type == 'L' ? !reference : found != type)
        jniFailure(function, "field " + f->name + " has the type " + f->signature);
    return f;
}

// The type letter is checked at run time, but the member pointer is taken on trust, so a caller
// must pair them correctly, as 'I' with &Value::i.
template <typename T>
T getField(JNIEnv* env, jobject o, jfieldID id, char type, const char* function, T Value::*member)
{
    enter(env, function);
    Field* f = fieldFor(o, id, type, function);
    return obj(o)->slots[f->slot].*member;
}

// T is deduced from the member and from the value, so the two must have exactly the same type or
// the call does not compile.
template <typename T>
void setField(JNIEnv* env, jobject o, jfieldID id, char type, const char* function, T Value::*member, T value)
{
    enter(env, function);
    Field* f = fieldFor(o, id, type, function);
    obj(o)->slots[f->slot].*member = value;
}

jclass JNICALL FindClass(JNIEnv* env, const char* name)
{
    ThreadEnv& e = enter(env, "FindClass");
    // A leading 'L' marks a signature such as "Ljava/lang/String;", where FindClass wants
    // "java/lang/String". Array names begin with '[' and so pass this test.
    if (name == nullptr || name[0] == 'L')
        jniFailure("FindClass", std::string("the class name \"") + (name ? name : "null") +
                                    "\" is not a binary name");
    Class* c = findClass(name);
    if (c == nullptr) {
        // The caller gets null with the exception pending. Until it clears that, a further call to
        // a function that does not allow a pending exception ends the run in enter.
        raise(env, "java/lang/NoClassDefFoundError", name);
        return nullptr;
    }
    return local<jclass>(e, c);
}

jclass JNICALL GetObjectClass(JNIEnv* env, jobject o)
{
    ThreadEnv& e = enter(env, "GetObjectClass");
    return local<jclass>(e, nonNull(o, "GetObjectClass", "object")->cls);
}

Class* classOf(jclass c, const char* function)
{
    Object* o = nonNull(c, function, "class");
    // A class is itself an Object whose own class is java/lang/Class; this test is what makes the
    // downcast below valid.
    if (o->cls != findClass("java/lang/Class"))
        jniFailure(function, "not a class");
    return static_cast<Class*>(o);
}

jfieldID JNICALL GetFieldID(JNIEnv* env, jclass c, const char* name, const char* signature)
{
    enter(env, "GetFieldID");
    Class* cls = classOf(c, "GetFieldID");
    Field* f = cls->field(name, signature);
    if (f == nullptr)
        raise(env, "java/lang/NoSuchFieldError", name);
    // The id is the Field's address, which fieldFor casts back. It is null when the lookup failed,
    // with NoSuchFieldError pending.
    return reinterpret_cast<jfieldID>(f);
}

jmethodID JNICALL GetMethodID(JNIEnv* env, jclass c, const char* name, const char* signature)
{
    enter(env, "GetMethodID");
    Class* cls = classOf(c, "GetMethodID");
    Method* m = cls->method(name, signature);
    if (m == nullptr)
        raise(env, "java/lang/NoSuchMethodError", name);
    return reinterpret_cast<jmethodID>(m);
}

// Shared by the variadic and the va_list forms of the Call functions. It checks the env, object,
// id and return type in that order, then runs the method's body with the arguments still unread.
Value invoke(JNIEnv* env, jobject o, jmethodID id, char type, const char* function, va_list args)
{
    enter(env, function);
    Object* self = nonNull(o, function, "object");
    Method* m = reinterpret_cast<Method*>(id);
    if (m == nullptr)
        jniFailure(function, "null method id");
    if (!self->cls->isA(m->owner))
        jniFailure(function, "method " + m->owner->name + "." + m->name + " called on an object of class " +
                                 self->cls->name);
    const char returns = m->returns();
    // The first half compares reference with non-reference, so 'L' accepts a method returning '['.
    // The second half compares primitives and void exactly: 'V' asked of a method returning 'I'
    // fails there.
    if ((type == 'L') != (returns == 'L' || returns == '[') || (type != 'L' && returns != type))
        jniFailure(function, "method " + m->name + m->signature + " returns another type");
    Arguments arguments;
    // va_list may be an array type, which cannot be assigned, hence va_copy. The body reads from
    // the copy, and the caller still ends its own list.
    va_copy(arguments.list, args);
    const Value result = m->body(env, self, arguments);
    va_end(arguments.list);
    return result;
}

void JNICALL CallVoidMethodV(JNIEnv* env, jobject o, jmethodID id, va_list args)
{
    invoke(env, o, id, 'V', "CallVoidMethodV", args);
}

void JNICALL CallVoidMethod(JNIEnv* env, jobject o, jmethodID id, ...)
{
    va_list args;
    va_start(args, id);
    invoke(env, o, id, 'V', "CallVoidMethod", args);
    va_end(args);
}

jobject JNICALL CallObjectMethodV(JNIEnv* env, jobject o, jmethodID id, va_list args)
{
    Object* result = invoke(env, o, id, 'L', "CallObjectMethodV", args).l;
    // Uses threadEnv and not enter, because the method just run may have left an exception
    // pending, and enter would end the program for it.
    return local<jobject>(threadEnv(env), result);
}

jobject JNICALL CallObjectMethod(JNIEnv* env, jobject o, jmethodID id, ...)
{
    va_list args;
    va_start(args, id);
    Object* result = invoke(env, o, id, 'L', "CallObjectMethod", args).l;
    va_end(args);
    return local<jobject>(threadEnv(env), result);
}

jint JNICALL CallIntMethodV(JNIEnv* env, jobject o, jmethodID id, va_list args)
{
    return invoke(env, o, id, 'I', "CallIntMethodV", args).i;
}

jint JNICALL CallIntMethod(JNIEnv* env, jobject o, jmethodID id, ...)
{
    va_list args;
    va_start(args, id);
    const jint result = invoke(env, o, id, 'I', "CallIntMethod", args).i;
    va_end(args);
    return result;
}

jboolean JNICALL CallBooleanMethodV(JNIEnv* env, jobject o, jmethodID id, va_list args)
{
    return invoke(env, o, id, 'Z', "CallBooleanMethodV", args).z;
}

jboolean JNICALL CallBooleanMethod(JNIEnv* env, jobject o, jmethodID id, ...)
{
    va_list args;
    va_start(args, id);
    const jboolean result = invoke(env, o, id, 'Z', "CallBooleanMethod", args).z;
    va_end(args);
    return result;
}

jboolean JNICALL GetBooleanField(JNIEnv* env, jobject o, jfieldID id)
{
    return getField(env, o, id, 'Z', "GetBooleanField", &Value::z);
}

jint JNICALL GetIntField(JNIEnv* env, jobject o, jfieldID id)
{
    return getField(env, o, id, 'I', "GetIntField", &Value::i);
}

jdouble JNICALL GetDoubleField(JNIEnv* env, jobject o, jfieldID id)
{
    return getField(env, o, id, 'D', "GetDoubleField", &Value::d);
}

jobject JNICALL GetObjectField(JNIEnv* env, jobject o, jfieldID id)
{
    Object* value = getField(env, o, id, 'L', "GetObjectField", &Value::l);
    return local<jobject>(threadEnv(env), value);
}

void JNICALL SetBooleanField(JNIEnv* env, jobject o, jfieldID id, jboolean value)
{
    // jboolean is an unsigned byte and could hold 2, which is no Java boolean.
    if (value != JNI_TRUE && value != JNI_FALSE)
        jniFailure("SetBooleanField", "a boolean other than 0 or 1");
    setField(env, o, id, 'Z', "SetBooleanField", &Value::z, value);
}

void JNICALL SetCharField(JNIEnv* env, jobject o, jfieldID id, jchar value)
{
    setField(env, o, id, 'C', "SetCharField", &Value::c, value);
}

void JNICALL SetIntField(JNIEnv* env, jobject o, jfieldID id, jint value)
{
    setField(env, o, id, 'I', "SetIntField", &Value::i, value);
}

void JNICALL SetDoubleField(JNIEnv* env, jobject o, jfieldID id, jdouble value)
{
    setField(env, o, id, 'D', "SetDoubleField", &Value::d, value);
}

Object* arrayOf(jarray a, const char* function, const char* type)
{
    Object* o = nonNull(a, function, "array");
    // The class name must equal the type, except that "[L" accepts an array of any object class,
    // such as "[Ljava/lang/String;".
    if (type != nullptr && o->cls->name != type && !(type[1] == 'L' && o->cls->name[1] == 'L'))
        jniFailure(function, "an array of class " + o->cls->name + " where " + type + " was due");
    return o;
}

// The class name decides which vector holds the contents; a name other than "[D" or "[J" is
// measured by its elements.
jsize length(Object* a)
{
    const std::string& name = a->cls->name;
    if (name == "[D")
        return static_cast<jsize>(a->doubles.size());
    if (name == "[J")
        return static_cast<jsize>(a->longs.size());
    return static_cast<jsize>(a->elements.size());
}

jsize JNICALL GetArrayLength(JNIEnv* env, jarray a)
{
    enter(env, "GetArrayLength");
    Object* o = nonNull(a, "GetArrayLength", "array");
    if (o->cls->name[0] != '[')
        jniFailure("GetArrayLength", "not an array: " + o->cls->name);
    return length(o);
}

bool regionFits(JNIEnv* env, Object* a, jsize start, jsize count)
{
    // The sum is made in 64 bits because start 2147483647 plus count 1 would overflow a jsize. For
    // length 3, region 2+1 fits, 3+0 fits and is empty, and 3+1 raises the exception.
    if (start >= 0 && count >= 0 && static_cast<long long>(start) + count <= length(a))
        return true;
    raise(env, "java/lang/ArrayIndexOutOfBoundsException",
          "region " + std::to_string(start) + "+" + std::to_string(count) + " of " + std::to_string(length(a)));
    return false;
}

void JNICALL GetDoubleArrayRegion(JNIEnv* env, jdoubleArray a, jsize start, jsize count, jdouble* out)
{
    enter(env, "GetDoubleArrayRegion");
    Object* o = arrayOf(a, "GetDoubleArrayRegion", "[D");
    if (regionFits(env, o, start, count))
        std::copy(o->doubles.begin() + start, o->doubles.begin() + start + count, out);
}

void JNICALL GetLongArrayRegion(JNIEnv* env, jlongArray a, jsize start, jsize count, jlong* out)
{
    enter(env, "GetLongArrayRegion");
    Object* o = arrayOf(a, "GetLongArrayRegion", "[J");
    if (regionFits(env, o, start, count))
        std::copy(o->longs.begin() + start, o->longs.begin() + start + count, out);
}

jobject JNICALL GetObjectArrayElement(JNIEnv* env, jobjectArray a, jsize i)
{
    ThreadEnv& e = enter(env, "GetObjectArrayElement");
    Object* o = arrayOf(a, "GetObjectArrayElement", "[L");
    // One element is treated as a region of count 1, so a negative index and an index equal to the
    // length both raise and return null.
    if (!regionFits(env, o, i, 1))
        return nullptr;
    return local<jobject>(e, o->elements[static_cast<size_t>(i)]);
}

jboolean JNICALL IsSameObject(JNIEnv* env, jobject a, jobject b)
{
    enter(env, "IsSameObject");
    // Plain address comparison is enough, because two references to one object are the same
    // pointer.
    return a == b ? JNI_TRUE : JNI_FALSE;
}

void JNICALL DeleteLocalRef(JNIEnv* env, jobject o)
{
    ThreadEnv& e = enter(env, "DeleteLocalRef", true);
    if (o == nullptr)
        return;
    // A reference made in an outer frame may be deleted inside an inner one.
    for (auto frame = e.frames.rbegin(); frame != e.frames.rend(); ++frame) {
        // Only counts are kept, so the innermost frame with a live reference is charged. With
        // frames {2, 0} the inner one is skipped and the outer drops to 1.
        if (*frame > 0) {
            --*frame;
            return;
        }
    }
    jniFailure("DeleteLocalRef", "more local references deleted than were made");
}

jint JNICALL PushLocalFrame(JNIEnv* env, jint capacity)
{
    ThreadEnv& e = enter(env, "PushLocalFrame");
    if (capacity < 0)
        jniFailure("PushLocalFrame", "a negative capacity");
    // The new frame starts at zero and the capacity reserves nothing. peakLocalRefs is the highest
    // count of a single frame, not the sum over nested ones.
    e.frames.push_back(0);
    return JNI_OK;
}

jobject JNICALL PopLocalFrame(JNIEnv* env, jobject result)
{
    ThreadEnv& e = enter(env, "PopLocalFrame", true);
    // The first frame belongs to the thread itself and must stay, since local always counts in
    // frames.back().
    if (e.frames.size() < 2)
        jniFailure("PopLocalFrame", "no frame pushed");
    e.frames.pop_back();
    // The result is counted after the pop, so it belongs to the outer frame: {1, 3} becomes {1},
    // then {2}, or stays {1} when the result is null.
    return local<jobject>(e, obj(result));
}

jthrowable JNICALL ExceptionOccurred(JNIEnv* env)
{
    ThreadEnv& e = enter(env, "ExceptionOccurred", true);
    // The returned throwable is a local reference like others and adds to the frame's count; with
    // nothing pending the result is null and uncounted.
    return local<jthrowable>(e, e.pending);
}

void JNICALL ExceptionDescribe(JNIEnv* env)
{
    ThreadEnv& e = enter(env, "ExceptionDescribe", true);
    if (e.pending != nullptr)
        std::fprintf(stderr, "Exception in thread \"%s\" %s: %s\n", e.threadName.c_str(),
                     e.pending->cls->name.c_str(), e.pending->text.c_str());
    // Describing also clears the exception, as JNI specifies, so a caller that needs the throwable
    // must fetch it first.
    e.pending = nullptr;
}

void JNICALL ExceptionClear(JNIEnv* env)
{
    enter(env, "ExceptionClear", true).pending = nullptr;
}

jboolean JNICALL ExceptionCheck(JNIEnv* env)
{
    return enter(env, "ExceptionCheck", true).pending != nullptr ? JNI_TRUE : JNI_FALSE;
}

jint JNICALL MonitorEnter(JNIEnv* env, jobject o)
{
    ThreadEnv& e = enter(env, "MonitorEnter");
    nonNull(o, "MonitorEnter", "object")->monitor.enter();
    // Counted only once the monitor is held. Nested entries by one thread each add 1 and need an
    // exit each.
    ++e.monitorsEntered;
    return JNI_OK;
}

jint JNICALL MonitorExit(JNIEnv* env, jobject o)
{
    ThreadEnv& e = enter(env, "MonitorExit", true);
    // A failed exit leaves the count alone. If an exception was already pending, raise keeps that
    // one, and JNI_ERR is the only sign of this failure.
    if (!nonNull(o, "MonitorExit", "object")->monitor.exit()) {
        raise(env, "java/lang/IllegalMonitorStateException", "current thread is not owner");
        return JNI_ERR;
    }
    --e.monitorsEntered;
    return JNI_OK;
}

// One trap per function of the table, each knowing its own name (jni_slots.h lists them).
#define JNI_SLOT(name) \
    void trap_##name() { jniFailure(#name, "the library called it, and has no use for it"); }
#include "jni_slots.h"
#undef JNI_SLOT

JNINativeInterface_ makeTable()
{
    JNINativeInterface_ t{};
// The traps take no arguments whatever the slot's real type. That works because jniFailure never
// returns, so no trap has to clean up the stack for its caller.
#define JNI_SLOT(name) t.name = reinterpret_cast<decltype(t.name)>(reinterpret_cast<void*>(&trap_##name));
#include "jni_slots.h"
#undef JNI_SLOT
// These assignments must follow the traps, or the traps would overwrite them. A newly implemented
// function needs its own USED line; without it, calls still reach its trap.
#define USED(name) t.name = name;
    USED(FindClass)
    USED(GetObjectClass)
    USED(GetFieldID)
    USED(GetMethodID)
    USED(CallVoidMethod)
    USED(CallVoidMethodV)
    USED(CallObjectMethod)
    USED(CallObjectMethodV)
    USED(CallIntMethod)
    USED(CallIntMethodV)
    USED(CallBooleanMethod)
    USED(CallBooleanMethodV)
    USED(GetBooleanField)
    USED(GetIntField)
    USED(GetDoubleField)
    USED(GetObjectField)
    USED(SetBooleanField)
    USED(SetCharField)
    USED(SetIntField)
    USED(SetDoubleField)
    USED(GetArrayLength)
    USED(GetDoubleArrayRegion)
    USED(GetLongArrayRegion)
    USED(GetObjectArrayElement)
    USED(IsSameObject)
    USED(DeleteLocalRef)
    USED(PushLocalFrame)
    USED(PopLocalFrame)
    USED(ExceptionOccurred)
    USED(ExceptionDescribe)
    USED(ExceptionClear)
    USED(ExceptionCheck)
    USED(MonitorEnter)
    USED(MonitorExit)
#undef USED
    return t;
}

// One constant table serves all envs; what differs between threads is in ThreadEnv.
const JNINativeInterface_ table = makeTable();

std::mutex envsLock;

} // namespace

ThreadEnv* newThreadEnv(const char* threadName)
{
    std::lock_guard<std::mutex> locked(envsLock);
    auto* e = new ThreadEnv;
    e->functions = &table;
    // This id is what enter compares on later calls, so the function must run on the thread that
    // will use the env.
    e->thread = GetCurrentThreadId();
    e->threadName = threadName;
    return e;
}

void raise(JNIEnv* env, const char* className, const std::string& message)
{
    ThreadEnv& e = threadEnv(env);
    // The first exception wins, and a later one is dropped while it is pending, so the original
    // cause is what gets reported.
    if (e.pending == nullptr)
        e.pending = newThrowable(className, message);
}

void jniFailure(const char* function, const std::string& what)
{
    abortRun(std::string("JNI ") + function + ": " + what);
}

} // namespace jw

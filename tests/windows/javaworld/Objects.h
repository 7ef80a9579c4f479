// The objects of the Java world: classes with their fields and methods (each
// method a C++ body), instances with a slot per field, arrays, and a monitor on
// every object. A jobject, jclass or jarray is the address of an Object; a
// jfieldID a Field's, a jmethodID a Method's.
#pragma once
#include <jni.h>

#include <cstdarg>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Monitor.h"

namespace jw {

struct Class;
struct Object;

union Value {
    jboolean z;
    jchar c;
    jint i;
    jlong j;
    jdouble d;
    Object* l;
};

struct Object {
    explicit Object(Class* cls);
    virtual ~Object() = default;

    Class* cls;
    std::vector<Value> slots;  // one per field of the class and its superclasses
    Monitor monitor;
    // Arrays: the elements of a double[], long[] or Object[].
    std::vector<jdouble> doubles;
    std::vector<jlong> longs;
    std::vector<Object*> elements;
    std::string text;  // a Throwable's message
};

struct Field {
    Class* owner;
    std::string name;
    std::string signature;
    size_t slot;
};

// The arguments of a call, as the caller passed them.
struct Arguments {
    va_list list;
};

// A method's body runs on the calling thread with the caller's arguments.
using MethodBody = std::function<Value(JNIEnv* env, Object* self, Arguments& args)>;

struct Method {
    Class* owner;
    std::string name;
    std::string signature;
    MethodBody body;
    char returns() const { return signature[signature.find(')') + 1]; }
};

struct Class : Object {
    Class(Class* classClass, std::string name, Class* super);

    std::string name;
    Class* super;
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<std::unique_ptr<Method>> methods;
    size_t slotCount;

    Field* field(const std::string& name, const std::string& signature);
    Method* method(const std::string& name, const std::string& signature);
    bool isA(const Class* other) const;
};

// The classes, by binary name ("java/util/BitSet"); null for an unknown one.
Class* findClass(const std::string& name);

// New objects live as long as the process: the scenarios make few.
Object* newObject(const char* className);
Object* newDoubleArray(const std::vector<jdouble>& values);
Object* newLongArray(size_t length);
Object* newObjectArray(const char* elementClass, size_t length);
Object* newThrowable(const char* className, const std::string& message);

// A field of an object, by name, for the Java side's own code.
Value& fieldOf(Object* object, const char* name);

// java.util.ArrayList and java.util.BitSet as the Java side uses them.
void listAdd(Object* list, Object* element);
bool listRemove(Object* list, Object* element);
jint listSize(Object* list);
Object* listGet(Object* list, jint i);
Object* newBitSet(jint bits);
void bitSetSet(Object* bitSet, jint bit);
bool bitSetGet(Object* bitSet, jint bit);

} // namespace jw

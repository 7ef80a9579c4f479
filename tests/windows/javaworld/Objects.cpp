/*
 * Models a small world of Java classes and objects in memory for native code to work on. The first
 * call of registry() defines the classes, superclass before subclass, and numbers their field
 * slots; afterwards the class map is only read. Objects made later go through keep(), which owns
 * them for good, so plain pointers serve as references. The list and bit set helpers reach their
 * data through fieldOf(), in the same slots that Field::slot numbers.
 */
#include "Objects.h"

#include <map>
#include <mutex>

#include "JniEnv.h"

namespace jw {

namespace {

struct FieldDeclaration {
    const char* name;
    const char* signature;
};

// The map is filled while registry() initialises and is read without a lock afterwards;
// objectsLock guards only the objects vector.
struct Registry {
    std::map<std::string, std::unique_ptr<Class>> classes;
    std::vector<std::unique_ptr<Object>> objects;
    std::mutex objectsLock;
    Class* classClass = nullptr;
};

Registry& registry();

// The superclass must be defined already: at() throws for an unknown name. Own fields follow the
// inherited ones: Haptics has 5 slots, so Pellmoor's seven fields take slots 5 to 11 and its
// slotCount ends at 12.
Class* define(Registry& r, const char* name, const char* superName, std::vector<FieldDeclaration> fields)
{
    Class* super = superName != nullptr ? r.classes.at(superName).get() : nullptr;
    auto cls = std::make_unique<Class>(r.classClass, name, super);
    for (const FieldDeclaration& f : fields) {
        cls->fields.push_back(std::make_unique<Field>(Field{cls.get(), f.name, f.signature, cls->slotCount}));
        ++cls->slotCount;
    }
    Class* raw = cls.get();
    r.classes[name] = std::move(cls);
    return raw;
}

void addMethod(Class* cls, const char* name, const char* signature, MethodBody body)
{
    cls->methods.push_back(std::make_unique<Method>(Method{cls, name, signature, std::move(body)}));
}

Value none()
{
    Value v;
    v.j = 0;
    return v;
}

Value object(Object* o)
{
    Value v = none();
    v.l = o;
    return v;
}

Value boolean(bool b)
{
    Value v = none();
    v.z = b ? JNI_TRUE : JNI_FALSE;
    return v;
}

// A false from the monitor becomes a Java exception. Class::method matches whole signatures, so a
// lookup of wait with a timeout, (J)V, finds nothing.
void defineObjectMethods(Class* objectClass)
{
    addMethod(objectClass, "notify", "()V", [](JNIEnv* env, Object* self, Arguments&) {
        if (!self->monitor.notifyOne())
            raise(env, "java/lang/IllegalMonitorStateException", "current thread is not owner");
        return none();
    });
    addMethod(objectClass, "notifyAll", "()V", [](JNIEnv* env, Object* self, Arguments&) {
        if (!self->monitor.notifyAll())
            raise(env, "java/lang/IllegalMonitorStateException", "current thread is not owner");
        return none();
    });
    addMethod(objectClass, "wait", "()V", [](JNIEnv* env, Object* self, Arguments&) {
        if (!self->monitor.wait())
            raise(env, "java/lang/IllegalMonitorStateException", "current thread is not owner");
        return none();
    });
}

// Haptics.getNodeFromID and getEdgeFromID: the first element of the list with that haptic id.
MethodBody lookUpIn(const char* listField)
{
    return [listField](JNIEnv*, Object* self, Arguments& args) {
        const jint hapticId = va_arg(args.list, jint);
        Object* list = fieldOf(self, listField).l;
        for (jint i = 0; list != nullptr && i < listSize(list); ++i) {
            Object* element = listGet(list, i);
            // Looked up by name because the slot differs by class: hapticId is slot 2 in Node and
            // slot 0 in Edge. Elements must not be null.
            if (fieldOf(element, "hapticId").i == hapticId)
                return object(element);
        }
        return object(nullptr);
    };
}

// Works on r and must not call registry(), findClass() or newObject(): it runs inside the
// initialisation of registry()'s static, which cannot be entered again.
void defineClasses(Registry& r)
{
    // java/lang/Class is its own class: made first, its class filled in after.
    auto classClass = std::make_unique<Class>(nullptr, "java/lang/Class", nullptr);
    r.classClass = classClass.get();
    r.classClass->cls = r.classClass;
    Class* objectClass = define(r, "java/lang/Object", nullptr, {});
    // Set late because Object did not exist yet. Class took a slotCount of 0 when it was made,
    // which stays right only while Object has no fields.
    r.classClass->super = objectClass;
    r.classes["java/lang/Class"] = std::move(classClass);
    defineObjectMethods(objectClass);

    define(r, "java/lang/Throwable", "java/lang/Object", {});
    for (const char* name : {"java/lang/NoSuchFieldError", "java/lang/NoSuchMethodError",
                             "java/lang/NoClassDefFoundError", "java/lang/IllegalMonitorStateException",
                             "java/lang/ArrayIndexOutOfBoundsException", "java/lang/NullPointerException",
                             "java/lang/IndexOutOfBoundsException"})
        define(r, name, "java/lang/Throwable", {});
    for (const char* name : {"[D", "[J", "[Ljava/lang/Object;", "[Ljava/util/BitSet;"})
        define(r, name, "java/lang/Object", {});

    // HotSpot's own private fields, which the libraries read where they find them.
    Class* list = define(r, "java/util/ArrayList", "java/lang/Object",
                         {{"elementData", "[Ljava/lang/Object;"}, {"size", "I"}});
    addMethod(list, "size", "()I", [](JNIEnv*, Object* self, Arguments&) {
        Value v = none();
        v.i = listSize(self);
        return v;
    });
    // Checked against size, not capacity: a new list has 10 elements in its array but size 0, so
    // get(0) raises.
    addMethod(list, "get", "(I)Ljava/lang/Object;", [](JNIEnv* env, Object* self, Arguments& args) {
        const jint i = va_arg(args.list, jint);
        if (i < 0 || i >= listSize(self)) {
            raise(env, "java/lang/IndexOutOfBoundsException", "Index " + std::to_string(i));
            return object(nullptr);
        }
        return object(listGet(self, i));
    });
    Class* bitSet = define(r, "java/util/BitSet", "java/lang/Object", {{"words", "[J"}, {"wordsInUse", "I"}});
    addMethod(bitSet, "get", "(I)Z", [](JNIEnv*, Object* self, Arguments& args) {
        return boolean(bitSetGet(self, va_arg(args.list, jint)));
    });

    define(r, "veltra/haptics/Node", "java/lang/Object",
           {{"x", "D"}, {"y", "D"}, {"hapticId", "I"}, {"diagramId", "I"}});
    define(r, "veltra/haptics/Edge", "java/lang/Object",
           {{"hapticId", "I"}, {"diagramId", "I"}, {"stipplePattern", "I"}, {"size", "I"}, {"xs", "[D"},
            {"ys", "[D"}, {"adjMatrix", "[Ljava/util/BitSet;"}, {"attractPointX", "D"},
            {"attractPointY", "D"}, {"nodeStart", "I"}});
    define(r, "veltra/haptics/HapticListenerThread", "java/lang/Object",
           {{"cmd", "C"}, {"diagramElementID", "I"}, {"x", "D"}, {"y", "D"}, {"startX", "D"}, {"startY", "D"}});
    Class* haptics = define(r, "veltra/haptics/Haptics", "java/lang/Object",
                            {{"currentNodes", "Ljava/util/ArrayList;"},
                             {"currentEdges", "Ljava/util/ArrayList;"},
                             {"hapticListener", "Lveltra/haptics/HapticListenerThread;"},
                             {"shutdown", "Z"},
                             {"pickUp", "Z"}});
    addMethod(haptics, "getNodeFromID", "(I)Lveltra/haptics/Node;", lookUpIn("currentNodes"));
    addMethod(haptics, "getEdgeFromID", "(I)Lveltra/haptics/Edge;", lookUpIn("currentEdges"));
    define(r, "veltra/haptics/Pellmoor", "veltra/haptics/Haptics",
           {{"hapticInitFailed", "Z"}, {"attractTo", "Z"}, {"attractToHapticId", "I"}, {"pickUpHapticId", "I"},
            {"newHapticId", "Z"}, {"dumpHapticId", "Z"}, {"currentHapticId", "I"}});
    define(r, "veltra/haptics/Tarnwell", "veltra/haptics/Haptics",
           {{"initFailed", "Z"}, {"collectionsChanged", "Z"}, {"attractTo", "I"}});
}

Registry& registry()
{
    // Initialised once, with other threads waiting until the classes are complete. It is never
    // deleted, so objects stay valid while the process exits.
    static Registry* r = [] {
        auto* made = new Registry;
        defineClasses(*made);
        return made;
    }();
    return *r;
}

// Takes ownership for the life of the process. The pointer stays good when the vector grows, since
// only the unique_ptrs move.
Object* keep(std::unique_ptr<Object> object)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> locked(r.objectsLock);
    r.objects.push_back(std::move(object));
    // Read under the lock: otherwise another thread's push could make back() a different object.
    return r.objects.back().get();
}

Class* classNamed(const char* name)
{
    Class* cls = findClass(name);
    if (cls == nullptr)
        jniFailure("(the Java side)", std::string("no class ") + name);
    return cls;
}

} // namespace

Object::Object(Class* cls) : cls(cls)
{
    if (cls != nullptr) {
        Value zero;
        zero.j = 0;
        slots.assign(cls->slotCount, zero);
    }
}

// Counting starts at the superclass's total, so an inherited field has the same slot in a
// subclass's instances. The total is copied, so the superclass's fields must all be in place
// first.
Class::Class(Class* classClass, std::string name, Class* super)
    : Object(classClass), name(std::move(name)), super(super), slotCount(super != nullptr ? super->slotCount : 0)
{
}

// Searches from this class upwards, so a subclass's field hides an equal one above it. The
// unique_ptr keeps the Field at one address, which a jfieldID needs.
Field* Class::field(const std::string& fieldName, const std::string& signature)
{
    for (Class* c = this; c != nullptr; c = c->super)
        for (auto& f : c->fields)
            if (f->name == fieldName && f->signature == signature)
                return f.get();
    return nullptr;
}

Method* Class::method(const std::string& methodName, const std::string& signature)
{
    for (Class* c = this; c != nullptr; c = c->super)
        for (auto& m : c->methods)
            if (m->name == methodName && m->signature == signature)
                return m.get();
    return nullptr;
}

bool Class::isA(const Class* other) const
{
    for (const Class* c = this; c != nullptr; c = c->super)
        if (c == other)
            return true;
    return false;
}

Class* findClass(const std::string& name)
{
    Registry& r = registry();
    auto found = r.classes.find(name);
    return found == r.classes.end() ? nullptr : found->second.get();
}

// No Java constructor runs: slots start as zero, and only these two classes get the backing array
// that their helpers dereference. The names are compared exactly, so a subclass would get none.
Object* newObject(const char* className)
{
    Object* o = keep(std::make_unique<Object>(classNamed(className)));
    if (o->cls->name == "java/util/ArrayList")
        fieldOf(o, "elementData").l = newObjectArray("java/lang/Object", 10);
    if (o->cls->name == "java/util/BitSet")
        fieldOf(o, "words").l = newLongArray(1);
    return o;
}

Object* newDoubleArray(const std::vector<jdouble>& values)
{
    Object* a = keep(std::make_unique<Object>(classNamed("[D")));
    a->doubles = values;
    return a;
}

Object* newLongArray(size_t length)
{
    Object* a = keep(std::make_unique<Object>(classNamed("[J")));
    a->longs.assign(length, 0);
    return a;
}

Object* newObjectArray(const char* elementClass, size_t length)
{
    Object* a = keep(std::make_unique<Object>(classNamed(("[L" + std::string(elementClass) + ";").c_str())));
    a->elements.assign(length, nullptr);
    return a;
}

Object* newThrowable(const char* className, const std::string& message)
{
    Object* t = keep(std::make_unique<Object>(classNamed(className)));
    t->text = message;
    return t;
}

// Matches the name alone, nearest class first. The reference points into the object's slots, which
// the constructor sizes once, so the helpers can hold it across other calls.
Value& fieldOf(Object* object, const char* name)
{
    for (Class* c = object->cls; c != nullptr; c = c->super)
        for (auto& f : c->fields)
            if (f->name == name)
                return object->slots[f->slot];
    jniFailure("(the Java side)", std::string("no field ") + name + " in " + object->cls->name);
}

// As ArrayList does: the array grows by half when full.
void listAdd(Object* list, Object* element)
{
    Object*& data = fieldOf(list, "elementData").l;
    jint& size = fieldOf(list, "size").i;
    if (static_cast<size_t>(size) == data->elements.size()) {
        // 10 elements become 16, then 25; the + 1 lets an array of 0 or 1 grow at all. The old
        // array stays in the registry with its old contents.
        Object* bigger = newObjectArray("java/lang/Object", data->elements.size() * 3 / 2 + 1);
        std::copy(data->elements.begin(), data->elements.end(), bigger->elements.begin());
        data = bigger;
    }
    data->elements[static_cast<size_t>(size++)] = element;
}

// Removes only the first match, compared by address rather than equals(). Removing a from a, b, c
// leaves b, c, null with size 2.
bool listRemove(Object* list, Object* element)
{
    std::vector<Object*>& elements = fieldOf(list, "elementData").l->elements;
    jint& size = fieldOf(list, "size").i;
    for (jint i = 0; i < size; ++i) {
        if (elements[static_cast<size_t>(i)] != element)
            continue;
        for (jint k = i; k + 1 < size; ++k)
            elements[static_cast<size_t>(k)] = elements[static_cast<size_t>(k + 1)];
        elements[static_cast<size_t>(--size)] = nullptr;
        return true;
    }
    return false;
}

jint listSize(Object* list)
{
    return fieldOf(list, "size").i;
}

// Does not look at size: the caller must keep i between 0 and size - 1.
Object* listGet(Object* list, jint i)
{
    return fieldOf(list, "elementData").l->elements[static_cast<size_t>(i)];
}

Object* newBitSet(jint bits)
{
    Object* b = newObject("java/util/BitSet");
    // Rounds up to whole words, at least one: 64 bits need 1 word, 65 need 2, and 0 still gets 1.
    // wordsInUse stays 0 until a bit is set.
    fieldOf(b, "words").l = newLongArray(static_cast<size_t>((bits + 63) / 64 > 0 ? (bits + 63) / 64 : 1));
    return b;
}

// bit must not be negative. Bit 70 falls in word 1 with mask 1 << 6; a set of one word grows to
// two, and wordsInUse becomes 2.
void bitSetSet(Object* bitSet, jint bit)
{
    Object*& words = fieldOf(bitSet, "words").l;
    const size_t word = static_cast<size_t>(bit / 64);
    if (word >= words->longs.size()) {
        Object* bigger = newLongArray(word + 1);
        std::copy(words->longs.begin(), words->longs.end(), bigger->longs.begin());
        words = bigger;
    }
    words->longs[word] |= jlong(1) << (bit % 64);
    jint& inUse = fieldOf(bitSet, "wordsInUse").i;
    if (static_cast<jint>(word) + 1 > inUse)
        inUse = static_cast<jint>(word) + 1;
}

// Bits from word wordsInUse onwards read as false without touching the array. The sign needs its
// own test: -5 / 64 is 0, which would pass as word 0.
bool bitSetGet(Object* bitSet, jint bit)
{
    const size_t word = static_cast<size_t>(bit / 64);
    const jint inUse = fieldOf(bitSet, "wordsInUse").i;
    if (bit < 0 || static_cast<jint>(word) >= inUse)
        return false;
    return (fieldOf(bitSet, "words").l->longs[word] >> (bit % 64)) & 1;
}

} // namespace jw

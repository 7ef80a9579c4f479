/*
 * Implements intrusive reference counting: an object starts with a count of zero, may be
 * initialized by its first ref(), and deletes itself when unref() brings the count back to zero.
 * The count is guarded by a mutex only if the object was built with one.
 */
#include <H3DUtil/RefCountedClass.h>

namespace H3DUtil {

RefCountedClass::RefCountedClass() : RefCountedClass(false)
{
}

RefCountedClass::RefCountedClass(bool use_lock)
    : type_name("RefCountedClass"), ref_count(0), is_initialized(false), manual_initialize(false),
      ref_count_lock_pointer(use_lock ? new std::mutex : nullptr)
{
}

// A copy is a separate object with its own owners, so it starts unreferenced and uninitialized,
// with a new mutex if the source has one.
RefCountedClass::RefCountedClass(const RefCountedClass& other)
    : type_name(other.type_name), name(other.name), ref_count(0), is_initialized(false),
      manual_initialize(other.manual_initialize),
      ref_count_lock_pointer(other.ref_count_lock_pointer ? new std::mutex : nullptr)
{
}

RefCountedClass& RefCountedClass::operator=(const RefCountedClass& other)
{
    // The count and the lock belong to the object, not to its value.
    type_name = other.type_name;
    name = other.name;
    manual_initialize = other.manual_initialize;
    return *this;
}

RefCountedClass::~RefCountedClass()
{
    delete ref_count_lock_pointer;
}

void RefCountedClass::ref()
{
    bool first;
    if (ref_count_lock_pointer) {
        std::lock_guard<std::mutex> guard(*ref_count_lock_pointer);
        first = ref_count++ == 0;
    } else {
        first = ref_count++ == 0;
    }
    // Runs after the lock is released, so initialize() can take further references without
    // deadlocking.
    if (first && !manual_initialize && !is_initialized)
        initialize();
}

void RefCountedClass::unref()
{
    bool last;
    if (ref_count_lock_pointer) {
        std::lock_guard<std::mutex> guard(*ref_count_lock_pointer);
        last = --ref_count == 0;
    } else {
        last = --ref_count == 0;
    }
    // The guard must be gone by now, because the destructor deletes its mutex.
    if (last)
        delete this;
}

} // namespace H3DUtil

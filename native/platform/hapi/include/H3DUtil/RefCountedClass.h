#pragma once
#include <H3DUtil/H3DUtil.h>

#include <mutex>
#include <string>

namespace H3DUtil {

/// Base of every object that AutoRef can hold. The count starts at 0: an
/// object that is never referenced is never freed. The last unref() deletes it.
/// Only instances constructed with use_lock = true guard the count with a mutex.
class H3DUTIL_API RefCountedClass {
public:
    RefCountedClass();
    explicit RefCountedClass(bool use_lock);
    /// A copy has its own count (0) and, if the original had one, its own lock.
    RefCountedClass(const RefCountedClass& other);
    RefCountedClass& operator=(const RefCountedClass& other);
    virtual ~RefCountedClass();

    /// The first ref() calls initialize() unless manual initialisation was asked for.
    void ref();
    void unref();

    virtual void initialize() { is_initialized = true; }
    void setManualInitialize(bool b) { manual_initialize = b; }
    bool getManualInitialize() const { return manual_initialize; }

    std::string getName() const { return name; }
    void setName(const std::string& n) { name = n; }
    std::string getTypeName() const { return type_name; }

protected:
    std::string type_name;
    std::string name;
    unsigned int ref_count;
    bool is_initialized;
    bool manual_initialize;
    std::mutex* ref_count_lock_pointer;
};

} // namespace H3DUtil

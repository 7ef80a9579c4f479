#pragma once
#include <jni.h>

#include <utility>

// Owns one JNI local reference and deletes it when it leaves scope. The entry
// points never return to Java while a library runs, so a reference that is not
// deleted lives for the whole run; scoping makes "deleted as soon as used" hold.
template <typename T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    ~LocalRef() { reset(); }

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

    // Deletes the reference now, at a point the caller chooses.
    void reset()
    {
        if (ref_ != nullptr)
            env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }

private:
    JNIEnv* env_;
    T ref_;
};

// The JNIEnv of a Java thread: the JDK's function table over the objects of
// this world, with the checks -Xcheck:jni makes. A function the libraries have
// no use for, a call on another thread than the env's, a call with an exception
// pending, a field or method of the wrong type or class and a monitor exit by a
// thread that does not own it each end the program with a FAILED line naming
// the function.
#pragma once
#include <windows.h>

#include <jni.h>

#include <string>
#include <vector>

namespace jw {

struct Object;

struct ThreadEnv : JNIEnv_ {
    DWORD thread = 0;
    std::string threadName;
    Object* pending = nullptr;
    // Live local references of each local frame, the outermost first.
    std::vector<int> frames{0};
    int peakLocalRefs = 0;
    int monitorsEntered = 0;  // by MonitorEnter, not yet left by MonitorExit
};

// A fresh env for the calling thread; it lasts as long as the process.
ThreadEnv* newThreadEnv(const char* threadName);

// Makes an exception pending, as a Java method that throws does.
void raise(JNIEnv* env, const char* className, const std::string& message);

// Ends the program: a FAILED line, the summary and exit status 1.
[[noreturn]] void jniFailure(const char* function, const std::string& what);

} // namespace jw

// A Java thread: a Windows thread with the stack a JVM gives its threads on
// Windows (java.exe's default: 320 KB on 32-bit, 1 MB on 64-bit) and a JNIEnv
// of its own.
#pragma once
#include <windows.h>

#include <jni.h>

#include <functional>
#include <string>

namespace jw {

class JavaThread {
public:
    JavaThread(std::string name, std::function<void(JNIEnv*)> run);
    ~JavaThread();
    JavaThread(const JavaThread&) = delete;
    JavaThread& operator=(const JavaThread&) = delete;

    // False when the thread has not ended within the time.
    bool join(unsigned timeoutMs);

private:
    static DWORD WINAPI main(LPVOID self);
    std::string name_;
    std::function<void(JNIEnv*)> run_;
    HANDLE handle_ = nullptr;
};

// Calls a haptics library's entry point (env, object, width, height) as a JVM
// calls a native: on 32-bit, __stdcall with its 16 bytes of arguments.
// bytesTaken is how many the callee took off the stack (16 when it is
// balanced); on 64-bit it is always 16.
jint callEntryPoint(FARPROC entry, JNIEnv* env, jobject object, jint width, jint height, int& bytesTaken);

} // namespace jw

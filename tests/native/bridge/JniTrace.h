#pragma once
#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

// A JNIEnv that forwards every call the diagram reader makes to the real
// environment and notes it, so a test can check the exact sequence of calls
// and a benchmark can count them. Entries are readable: the function and what
// it acted on, e.g. "GetObjectField xs", "ReleaseDoubleArrayElements xs 0",
// "DeleteLocalRef row". Only the functions the reader uses are forwarded; the
// table's other entries are null.
//
// One tracing environment per process, for the thread whose real env it wraps.
namespace jnitrace {

JNIEnv* wrap(JNIEnv* real);

// Every forwarded call since the start of the process.
uint64_t callCount();

// The calls since the last take (recording runs while `recording` is set).
void setRecording(bool recording);
std::vector<std::string> take();

} // namespace jnitrace

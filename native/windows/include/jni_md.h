/* The machine-dependent part of jni.h for Windows, which Debian's JDK does not ship:
   the JNI calling convention (__stdcall, which only 32-bit Windows distinguishes) and
   the integer widths. Used only by the mingw-w64 builds (native/windows/dlls, tests/windows). */
#ifndef VELTRA_WINDOWS_JNI_MD_H
#define VELTRA_WINDOWS_JNI_MD_H

#ifdef _WIN64
#define JNIEXPORT __declspec(dllexport)
#else
/* ld exports a __stdcall function as Name@N, a form the 32-bit JVM never looks up
   (it wants _Name@N): the 32-bit DLL's exports are named by its .def file alone. */
#define JNIEXPORT
#endif
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef int jint;  /* 32 bits, as long is on Windows */
typedef long long jlong;
typedef signed char jbyte;

#endif

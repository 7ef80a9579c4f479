/* Export and calling-convention macros of the simulated HL haptic rendering library. */
#ifndef HL_EXPORT_H
#define HL_EXPORT_H

#if defined(_WIN32)
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>
#  if defined(HL_EXPORTS)
#    define HLAPI __declspec(dllexport)
#  else
#    define HLAPI __declspec(dllimport)
#  endif
#  define HLAPIENTRY __stdcall
#  define HLCALLBACK __stdcall
#else
#  if defined(HL_EXPORTS) && defined(__GNUC__)
#    define HLAPI __attribute__((visibility("default")))
#  else
#    define HLAPI
#  endif
#  if defined(__GNUC__) && defined(__i386__) && !defined(__APPLE__)
#    define HLAPIENTRY __attribute__((stdcall))
#    define HLCALLBACK __attribute__((stdcall))
#  else
#    define HLAPIENTRY
#    define HLCALLBACK
#  endif
#endif

#endif

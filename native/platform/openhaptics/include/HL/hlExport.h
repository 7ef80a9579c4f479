/* Export and calling-convention macros of the simulated HL haptic rendering library.

   Keyed on WIN32, linux and __APPLE__ as the vendor's header is (see HD/hdExport.h): a
   program using HL defines WIN32 or linux itself, or nothing below is defined. */
#ifndef HL_EXPORT_H
#define HL_EXPORT_H

#if defined(WIN32)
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
#elif defined(linux)
#  if defined(HL_EXPORTS) && defined(__GNUC__)
#    define HLAPI __attribute__((visibility("default")))
#  else
#    define HLAPI
#  endif
/* stdcall as in HD/hdExport.h: meaningful on 32-bit x86 only, the same ABI elsewhere. */
#  if defined(__GNUC__) && defined(__i386__)
#    define HLAPIENTRY __attribute__((stdcall))
#    define HLCALLBACK __attribute__((stdcall))
#  else
#    define HLAPIENTRY
#    define HLCALLBACK
#  endif
#elif defined(__APPLE__)
#  define HLAPI
#  define HLAPIENTRY
#  define HLCALLBACK
#endif

#endif

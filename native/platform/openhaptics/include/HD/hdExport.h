/* Export and calling-convention macros of the simulated HD device library. */
#ifndef HD_EXPORT_H
#define HD_EXPORT_H

#if defined(_WIN32)
#  if defined(HD_EXPORTS)
#    define HDAPI __declspec(dllexport)
#  else
#    define HDAPI __declspec(dllimport)
#  endif
#  define HDAPIENTRY __stdcall
#  define HDCALLBACK __stdcall
#else
/* Exported symbols stay visible when the library is built with hidden visibility. */
#  if defined(HD_EXPORTS) && defined(__GNUC__)
#    define HDAPI __attribute__((visibility("default")))
#  else
#    define HDAPI
#  endif
/* stdcall only means something on 32-bit x86; GCC ignores it (with a warning) elsewhere. */
#  if defined(__GNUC__) && defined(__i386__) && !defined(__APPLE__)
#    define HDAPIENTRY __attribute__((stdcall))
#    define HDCALLBACK __attribute__((stdcall))
#  else
#    define HDAPIENTRY
#    define HDCALLBACK
#  endif
#endif

#endif

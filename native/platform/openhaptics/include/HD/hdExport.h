/* Export and calling-convention macros of the simulated HD device library.

   Like the vendor's header, this keys on the plain platform names WIN32, linux and
   __APPLE__, not on _WIN32 or __linux__: a strict C++ compiler defines none of them, so a
   program using HD defines WIN32 (Windows) or linux (Linux) itself, and without it nothing
   below is defined and nothing that includes HD compiles. The builds here therefore take the
   same branch as a build against the vendor's SDK. */
#ifndef HD_EXPORT_H
#define HD_EXPORT_H

#if defined(WIN32)
#  if defined(HD_EXPORTS)
#    define HDAPI __declspec(dllexport)
#  else
#    define HDAPI __declspec(dllimport)
#  endif
#  define HDAPIENTRY __stdcall
#  define HDCALLBACK __stdcall
#elif defined(linux)
/* Exported symbols stay visible when the library is built with hidden visibility. */
#  if defined(HD_EXPORTS) && defined(__GNUC__)
#    define HDAPI __attribute__((visibility("default")))
#  else
#    define HDAPI
#  endif
/* The vendor's header asks for stdcall on every Linux build; it only means something on
   32-bit x86, and GCC ignores it elsewhere with a warning per use, so the ABI is the same. */
#  if defined(__GNUC__) && defined(__i386__)
#    define HDAPIENTRY __attribute__((stdcall))
#    define HDCALLBACK __attribute__((stdcall))
#  else
#    define HDAPIENTRY
#    define HDCALLBACK
#  endif
#elif defined(__APPLE__)
#  define HDAPI
#  define HDAPIENTRY
#  define HDCALLBACK
#endif

#endif

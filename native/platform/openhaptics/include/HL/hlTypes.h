/* Types of the HL haptic rendering API. */
#ifndef HL_TYPES_H
#define HL_TYPES_H

#include <HD/hdDefines.h>
#include <HL/hlExport.h>

typedef void* HHLRC;

/* Every HL enumerant is a string whose text is its own name; compare them by pointer. */
typedef const char* HLenum;

typedef unsigned int HLuint;
typedef int HLint;
typedef int HLsizei;
typedef unsigned int HLbitfield;
/* Under the same platform names as the export macros (HL/hlExport.h). */
#if defined(WIN32) || defined(linux)
typedef unsigned char HLboolean;
#elif defined(__APPLE__)
typedef unsigned int HLboolean;
#endif
typedef unsigned char HLubyte;
typedef float HLfloat;
typedef double HLdouble;
typedef void HLcache;

#define HL_TRUE  1
#define HL_FALSE 0

typedef struct {
    HLenum errorCode;       /* HL_NO_ERROR, HL_DEVICE_ERROR, ... */
    HDErrorInfo errorInfo;  /* the HD-level detail of an HL_DEVICE_ERROR */
} HLerror;

#define HL_ERROR(e) ((e).errorCode != HL_NO_ERROR)

typedef void (HLCALLBACK *HLeventProc)(HLenum event, HLuint object, HLenum thread,
                                       HLcache* cache, void* userdata);

#endif

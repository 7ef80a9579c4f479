#pragma once

// Build settings of this H3DUtil stand-in. The real header is generated at build time;
// on Linux the export macro is empty.
#define H3DUTIL_API
#define H3DUTIL_MAJOR_VERSION 1
#define H3DUTIL_MINOR_VERSION 3
#define H3DUTIL_BUILD_VERSION 1

#ifndef NULL
#define NULL 0
#endif

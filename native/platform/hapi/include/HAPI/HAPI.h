#pragma once

// Build settings of this HAPI stand-in (the real header is generated at build time).
// HAPI always works in double precision; on Linux the export macro is empty.
#define USE_DOUBLE_PRECISION
#define HAPI_API
#define HAPI_MAJOR_VERSION 1
#define HAPI_MINOR_VERSION 3
#define HAPI_BUILD_VERSION 1

#include <H3DUtil/H3DUtil.h>

namespace HAPI {
/// The version as major.minor, for example 1.3.
double getHAPIVersion();
}

/*
 * Sets the C++ types behind the number names H3DUtil code uses.
 */
#pragma once
#include <H3DUtil/H3DUtil.h>

namespace H3DUtil {
typedef float H3DFloat;
typedef double H3DDouble;
typedef int H3DInt32;
}

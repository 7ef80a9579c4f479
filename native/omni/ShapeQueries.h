#pragma once
#include <HL/hl.h>

#include "RenderedShapes.h"

// Small HL queries the scene's parts share.

// HL_OBJECT_ANY is an HLint variable; the scene keeps shape ids as HLuint.
inline HLuint noShape()
{
    return static_cast<HLuint>(HL_OBJECT_ANY);
}

// Whether the proxy touches the shape in the current frame. A shape not rendered in it is
// not touched, and HL is not asked about it.
inline bool proxyTouches(const RenderedShapes& rendered, HLuint shape)
{
    if (!rendered.contains(shape))
        return false;
    HLboolean touching = HL_FALSE;
    hlGetShapeBooleanv(shape, HL_PROXY_IS_TOUCHING, &touching);
    return touching == HL_TRUE;
}

#pragma once
#include <HL/hl.h>

// Small HL queries the scene's parts share.

// HL_OBJECT_ANY is an HLint variable; the scene keeps shape ids as HLuint.
inline HLuint noShape()
{
    return static_cast<HLuint>(HL_OBJECT_ANY);
}

// Whether the proxy touches the shape in the current frame.
inline bool proxyTouches(HLuint shape)
{
    HLboolean touching = HL_FALSE;
    hlGetShapeBooleanv(shape, HL_PROXY_IS_TOUCHING, &touching);
    return touching == HL_TRUE;
}

// Capturing a feedback-buffer shape through OpenGL's own feedback mode: hlBeginShape
// switches GL into GL_FEEDBACK (GL_3D) with a buffer sized from the vertex hint, and
// hlEndShape reads the primitives back and maps them to world coordinates.
#pragma once

#include "Context.h"

namespace omnisim {

void beginCapture(HlContext& ctx, HLuint id, bool discard);
// Ends the capture and, unless the shape is to be dropped, captures it into its slot of
// `frame` (geometry in world coordinates, the shape's properties).
void endCapture(HlContext& ctx, FrameShapes& frame);
// Leaves feedback mode without keeping anything (a frame ended inside a shape).
void abortCapture(HlContext& ctx);

// The projection hlBeginShape renders with while HL_HAPTIC_CAMERA_VIEW is on: an orthographic
// view along the camera's axis that takes in the whole device workspace, so that everything
// the device can reach is captured, including what lies outside the window's view.
bool hapticCameraProjection(const FrameView& view, const Workspace& workspace, Matrix4& out);

}  // namespace omnisim

// Reading OpenGL feedback buffers (GL_3D) back into haptic geometry.
#pragma once

#include <functional>

#include "Geometry.h"

namespace omnisim {

// Floats reserved for a feedback shape given the HL_SHAPE_FEEDBACK_BUFFER_VERTICES hint:
// four per vertex, which holds `hint` vertices of points (token + xyz) or of lines
// (token + 2 × xyz per two vertices). Polygons need 2 + 3n for n vertices.
int feedbackBufferFloats(int vertexHint);

// Maps a window-coordinate vertex (x, y, depth) back to world coordinates; false when the
// mapping fails (a singular matrix), which drops the primitive.
using Unprojector = std::function<bool(const Vec3& window, Vec3& world)>;

struct FeedbackParse {
    Geometry geometry;
    bool truncated = false;  // the buffer ended inside a primitive
};

// Parses `count` values written by GL in GL_3D feedback mode. Points become points, line
// tokens segments, polygon tokens polygons with their front-side normal (counter-clockwise
// winding when frontFaceCcw, else clockwise); bitmap, pixel and pass-through records are
// skipped.
FeedbackParse parseFeedback3D(const float* values, int count, const Unprojector& unproject,
                              bool frontFaceCcw = true);

}  // namespace omnisim

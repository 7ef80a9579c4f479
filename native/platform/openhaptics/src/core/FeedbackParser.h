// Reading OpenGL feedback buffers (GL_3D) back into haptic geometry.
#pragma once

#include "Geometry.h"

namespace omnisim {

// Floats reserved for a feedback shape given the HL_SHAPE_FEEDBACK_BUFFER_VERTICES hint:
// four per vertex, which holds `hint` vertices of points (token + xyz) or of lines
// (token + 2 × xyz per two vertices). Polygons need 2 + 3n for n vertices. A library may
// reserve less, 3 floats a vertex being the least a GL_3D record allows: then `hint`
// vertices of points or lines no longer fit.
int feedbackBufferFloats(int vertexHint, int floatsPerVertex = 4);

// Maps a window-coordinate vertex (x, y, depth) back to world coordinates; false when the
// mapping fails (a singular matrix), which drops the primitive. It refers to the caller's
// function or lambda instead of copying it: shapes are parsed by the thousand in every
// frame, and a std::function holding a capturing lambda would allocate for each. Only
// for parameters: the callable must outlive it.
class Unprojector {
public:
    using Function = bool (*)(const Vec3& window, Vec3& world);

    Unprojector(Function fn) : function(fn), invoke(&callFunction) {}
    template <class F>
    Unprojector(const F& f)
        : object(&f), invoke([](const Unprojector& u, const Vec3& w, Vec3& out) {
              return static_cast<bool>((*static_cast<const F*>(u.object))(w, out));
          }) {}

    bool operator()(const Vec3& window, Vec3& world) const { return invoke(*this, window, world); }

private:
    static bool callFunction(const Unprojector& u, const Vec3& w, Vec3& out) { return u.function(w, out); }

    const void* object = nullptr;
    Function function = nullptr;
    bool (*invoke)(const Unprojector&, const Vec3&, Vec3&);
};

struct FeedbackParse {
    Geometry geometry;
    bool truncated = false;  // the buffer ended inside a primitive
};

// Parses `count` values written by GL in GL_3D feedback mode. Points become points, line
// tokens segments, polygon tokens polygons with their front-side normal (counter-clockwise
// winding when frontFaceCcw, else clockwise); bitmap, pixel and pass-through records are
// skipped.
FeedbackParse parseFeedback3D(const float* values, int count, Unprojector unproject,
                              bool frontFaceCcw = true);
// The same into `out`, whose storage (and that of its polygons' vertices) is reused: a
// shape captured again in the next frame needs no new memory. True when truncated.
bool parseFeedback3D(const float* values, int count, Unprojector unproject, bool frontFaceCcw,
                     Geometry& out);

}  // namespace omnisim

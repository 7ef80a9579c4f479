#pragma once
#include <GL/gl.h>

#include <vector>

// The vertices of one haptic shape, handed to GL as a client-side vertex array.
// Mesa keeps each vertex buffer of glBegin/glEnd drawn in feedback mode alive
// for good (about 12 bytes a vertex, every frame), so feedback shapes drawn that
// way grow without end; vertex arrays do not. The storage is reused from shape
// to shape and only grows.
class ShapeVertices {
public:
    void clear() { coordinates.clear(); }
    void add(double x, double y, double z)
    {
        coordinates.push_back(x);
        coordinates.push_back(y);
        coordinates.push_back(z);
    }
    // The vertices as one primitive of the given mode, like glBegin(mode) ... glEnd().
    void draw(GLenum mode) const;

private:
    std::vector<GLdouble> coordinates;
};

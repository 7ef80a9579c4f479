#pragma once
#include <GL/gl.h>

#include <array>
#include <vector>

// The small solid sphere that nodes and the proxy are drawn with, at the
// current origin: GLU's sphere of radius 0.001 with 10 slices and 10 stacks,
// vertex for vertex (the same fans and quad strips, normals and positions in
// single precision), made once and drawn from client-side vertex arrays
// instead of a new quadric and every vertex computed and sent again for each
// sphere. Arrays, not a display list: on Mesa playing a display list is
// slower than sending the vertices again; the arrays cost no more than that
// and hold no GL object, so a run ends with nothing to delete.
class NodeSphere {
public:
    NodeSphere();
    // Leaves the current normal as gluSphere would.
    void draw() const;

private:
    struct Vertex {
        std::array<GLfloat, 3> normal;
        std::array<GLfloat, 3> position;
    };
    struct Primitive {
        GLenum mode;
        GLint first;
        GLsizei count;
    };
    void begin(GLenum mode);
    void end();

    std::vector<Vertex> vertices_;
    std::vector<Primitive> primitives_;
};

#pragma once
#include <GL/gl.h>

#include <array>
#include <vector>

// The small solid sphere that nodes and the proxy are drawn with, at the
// current origin: GLU's sphere of radius 0.001 with 10 slices and 10 stacks,
// vertex for vertex (its fans and quad strips, normals and positions to the
// last bit), made once and drawn with one call from client-side vertex arrays,
// instead of a new quadric and every vertex computed and sent again for each
// sphere. Arrays, not a display list: Mesa plays such a list slower than it
// takes the vertices sent anew; and they hold no GL object, so a run ends with
// nothing to delete.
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
    // A fan or a quad strip, as GLU draws it, becomes triangles.
    void begin(GLenum mode);
    void end();

    std::vector<Vertex> vertices_;
    std::vector<GLushort> triangles_; // three vertices each
    GLenum mode_ = GL_TRIANGLES;      // of the primitive being made
    GLushort first_ = 0;              // its first vertex
};

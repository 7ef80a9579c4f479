#pragma once
#include <GL/gl.h>

// A display list of the run's GL context, for a shape of the picture that does
// not change within the run: compiled by the first call, once the window
// exists, and deleted with its owner. The run deletes the view before it closes
// the window, so the context is still current then, and a later run compiles
// its own list in its own context.
// Only for the picture: Mesa keeps the memory of a display list played in
// feedback mode for good, and HL captures the haptic shapes in feedback mode.
class DisplayList {
public:
    DisplayList() = default;
    ~DisplayList()
    {
        if (id_ != 0)
            glDeleteLists(id_, 1);
    }
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;

    // Plays the list; the first call compiles it from the GL calls of `compile`.
    template <typename Compile>
    void call(Compile&& compile)
    {
        if (id_ == 0) {
            id_ = glGenLists(1);
            glNewList(id_, GL_COMPILE);
            compile();
            glEndList();
        }
        glCallList(id_);
    }

private:
    GLuint id_ = 0;
};

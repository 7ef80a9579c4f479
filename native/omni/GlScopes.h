#pragma once
#include <GL/gl.h>

// Scoped GL stack pushes: the pop runs when the scope ends, so nested scopes
// restore in the reverse order of their pushes.

class GlAttribScope {
public:
    explicit GlAttribScope(GLbitfield mask) { glPushAttrib(mask); }
    ~GlAttribScope() { glPopAttrib(); }
    GlAttribScope(const GlAttribScope&) = delete;
    GlAttribScope& operator=(const GlAttribScope&) = delete;
};

// Pushes the current matrix stack (the modelview while drawing).
class GlMatrixScope {
public:
    GlMatrixScope() { glPushMatrix(); }
    ~GlMatrixScope() { glPopMatrix(); }
    GlMatrixScope(const GlMatrixScope&) = delete;
    GlMatrixScope& operator=(const GlMatrixScope&) = delete;
};

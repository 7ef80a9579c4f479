/*
 * Draws the collected coordinates as one primitive straight from client memory, then restores the
 * caller's vertex array state.
 */
#include "ShapeVertices.h"

void ShapeVertices::draw(GLenum mode) const
{
    const GLsizei count = static_cast<GLsizei>(coordinates.size() / 3);
    if (count == 0)
        return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, coordinates.data());
    glDrawArrays(mode, 0, count);
    glPopClientAttrib();
}

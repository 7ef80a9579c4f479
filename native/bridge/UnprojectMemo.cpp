#include "UnprojectMemo.h"

#include <GL/glu.h>

#include <cstring>

namespace {

// Bit for bit: -0.0 differs from 0.0 and a NaN matches only its own bits, so
// only what gluUnProject would certainly repeat is taken from a record.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameView(const UnprojectView& a, const UnprojectView& b)
{
    return a.windowHeight == b.windowHeight && std::memcmp(a.modelview, b.modelview, sizeof a.modelview) == 0 &&
           std::memcmp(a.projection, b.projection, sizeof a.projection) == 0 &&
           std::memcmp(a.viewport, b.viewport, sizeof a.viewport) == 0;
}

} // namespace

// Zeros first: without a current context (a window whose pixel format has no
// OpenGL driver) glGet* write nothing, and the view is then singular, not
// whatever the memory held.
UnprojectView::UnprojectView(int windowHeight) : modelview{}, projection{}, viewport{}, windowHeight(windowHeight)
{
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
}

void UnprojectMemo::useView(const UnprojectView& view)
{
    if (generation_ != 0 && sameView(view, view_))
        return;
    view_ = view;
    ++generation_;
}

bool UnprojectMemo::convert(MemoPoint& memo, double& x, double& y)
{
    if (generation_ != 0 && memo.generation == generation_ && sameBits(memo.javaX, x) && sameBits(memo.javaY, y)) {
        x = memo.worldX;
        y = memo.worldY;
        return false;
    }
    memo.javaX = x;
    memo.javaY = y;
    convert(x, y);
    memo.worldX = x;
    memo.worldY = y;
    memo.generation = generation_;
    return true;
}

// Java's y axis points down from the top; OpenGL's window y points up from the
// bottom. Depth 0 is the near plane, whose z is dropped. A failed unprojection
// (a singular view) gives world (0, 0).
void UnprojectMemo::convert(double& x, double& y) const
{
    GLdouble worldX = 0, worldY = 0, worldZ = 0;
    gluUnProject(x, view_.windowHeight - y, 0.0, view_.modelview, view_.projection, view_.viewport, &worldX,
                 &worldY, &worldZ);
    x = worldX;
    y = worldY;
}

#include "HandsOnOverlay.h"

#include <GL/freeglut.h>
#ifndef _WIN32
#include <GL/glx.h>
#endif

#include <cmath>
#include <cstdio>

namespace handson {

namespace {

constexpr double ringRadius = 9;
constexpr double pi = 3.14159265358979323846;

// Colours of the overlay only: the libraries draw white, red and blue.
void ringColour() { glColor3f(0.2f, 1.0f, 0.2f); }
void forceColour() { glColor3f(1.0f, 0.85f, 0.0f); }

void drawRing(double x, double y) {
    ringColour();
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 32; ++i) {
        const double a = 2 * pi * i / 32;
        glVertex2d(x + ringRadius * std::cos(a), y + ringRadius * std::sin(a));
    }
    glEnd();
}

void drawCross(double x, double y) {
    constexpr double arm = 5;
    ringColour();
    glBegin(GL_LINES);
    glVertex2d(x - arm, y);
    glVertex2d(x + arm, y);
    glVertex2d(x, y - arm);
    glVertex2d(x, y + arm);
    glEnd();
}

void drawText(double x, double y, const char* text) {
    // The raster position takes on the current colour, so callers must set the colour before this
    // call.
    glRasterPos2d(x, y);
    glutBitmapString(GLUT_BITMAP_HELVETICA_12, reinterpret_cast<const unsigned char*>(text));
}

// The arrow starts at the hand and is as long as the force is strong.
void drawArrow(const Feel& f) {
    const double length = std::hypot(f.forceX, f.forceY);
    const double size = f.newtons * pixelsPerNewton;
    // Written as negations so that NaN is rejected too. The first test guards the division below;
    // the second drops arrows under one pixel, which is 0.025 N.
    if (!(length > 1e-12) || !(size >= 1) || !std::isfinite(size)) return;
    const double ux = f.forceX / length, uy = f.forceY / length;
    const double x0 = f.deviceX, y0 = f.deviceY;
    const double x1 = x0 + ux * size, y1 = y0 + uy * size;
    // Short arrows get a smaller head: 0.2 N gives size 8 and head 4, and from 0.5 N on the head
    // stays at 10.
    const double head = std::fmin(10.0, size / 2);
    forceColour();
    glBegin(GL_LINES);
    glVertex2d(x0, y0);
    glVertex2d(x1, y1);
    glVertex2d(x1, y1);
    // For an arrow pointing right with head 10, the two strokes end 10 pixels behind the tip, 5
    // above and 5 below it.
    glVertex2d(x1 - head * (ux - 0.5 * uy), y1 - head * (uy + 0.5 * ux));
    glVertex2d(x1, y1);
    glVertex2d(x1 - head * (ux + 0.5 * uy), y1 - head * (uy - 0.5 * ux));
    glEnd();
}

// Above the hand, on the side the arrow does not point to.
void drawLabels(const Feel& f) {
    char text[96];
    // A long label is cut to fit the buffer; the width below is measured on the cut text.
    std::snprintf(text, sizeof text, "%.2f N%s%s", f.newtons, f.label.empty() ? "" : "  ", f.label.c_str());
    const int width = glutBitmapLength(GLUT_BITMAP_HELVETICA_12, reinterpret_cast<const unsigned char*>(text));
    // The same one-pixel limit as in drawArrow: a force too weak for an arrow leaves the label on
    // the right.
    const bool arrowRight = f.forceX > 0 && f.newtons * pixelsPerNewton >= 1;
    constexpr double gap = 8;
    const double x = arrowRight ? f.deviceX - gap - width : f.deviceX + gap;
    forceColour();
    drawText(x, f.deviceY - gap, text);
}

// Window pixels with y from the top, over the current viewport; undone by the destructor.
class PixelSpace {
public:
    PixelSpace() {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        // Has to come before the first glMatrixMode, or the pop would not bring back the caller's
        // mode.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // Bottom is the height and top is 0, which makes y grow downwards as in Feel.
        glOrtho(0, viewport[2], viewport[3], 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LINE_STIPPLE);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_FOG);
        glDisable(GL_BLEND);
        glDisable(GL_COLOR_MATERIAL);
        glLineWidth(2);
    }
    ~PixelSpace() {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glPopAttrib();  // also the matrix mode
    }
    PixelSpace(const PixelSpace&) = delete;
    PixelSpace& operator=(const PixelSpace&) = delete;
};

// The feel of the frame last seen, waiting for its swap; one timer at a time.
struct ShownFeel {
    Feel feel;
    int window = 0;
    bool pending = false;
    bool timerSet = false;
};
ShownFeel shown;

// The back buffer still holds the picture just swapped (a copying swap, as on Mesa's
// software renderers): the overlay goes on it and is swapped once more.
void drawAfterSwap(int) {
    shown.timerSet = false;
    if (!shown.pending) return;
    shown.pending = false;
    // The window may have gone (a run ended) while the timer waited.
    if (!glutGet(GLUT_INIT_STATE) || glutGetWindow() != shown.window) return;
    drawOverlay(shown.feel);
    glutSwapBuffers();
#ifndef _WIN32
    // Out now: the library's next picture would otherwise follow it in the same
    // request buffer and replace it before it was ever on the screen.
    if (Display* display = glXGetCurrentDisplay())
        XFlush(display);
#endif
}

}  // namespace

void showOverlay(const Feel& feel) {
    shown.feel = feel;
    shown.window = glutGetWindow();
    shown.pending = true;
    if (shown.timerSet) return;
    shown.timerSet = true;
    glutTimerFunc(0, drawAfterSwap, 0);
}

void drawOverlay(const Feel& feel) {
    if (!std::isfinite(feel.proxyX) || !std::isfinite(feel.proxyY) || !std::isfinite(feel.deviceX) ||
        !std::isfinite(feel.deviceY))
        return;
    // In selection or feedback mode the overlay's primitives would end up in the caller's results.
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER) return;
    PixelSpace pixels;
    drawRing(feel.proxyX, feel.proxyY);
    drawCross(feel.deviceX, feel.deviceY);
    drawArrow(feel);
    drawLabels(feel);
}

}  // namespace handson

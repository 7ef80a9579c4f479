/*
 * Opens one GLUT window on the first call and sets the camera anew on each call, so a later call
 * with another size changes only the viewport and matrices, not the window.
 */
#include "ProbeView.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>

#include "ViewConversion.h"

namespace {

void setCamera(int width, int height)
{
    const double nearDistance = 1.0 / std::tan(20.0 * M_PI / 180.0);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, static_cast<double>(width) / height, nearDistance, nearDistance + 2.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, nearDistance + 1, 0, 0, 0, 0, 1, 0);
    // Shift the view so the window's upper-left corner sits on the world origin.
    Point3 lowerLeft;
    // Goes through the matrices just set, so this must follow the centred view. For 800 by 400 the
    // corner is (-2, -1), which puts the eye at (2, -1).
    screenToWorld(Point3{0, 0, 0}, lowerLeft);
    glLoadIdentity();
    gluLookAt(-lowerLeft.x, lowerLeft.y, nearDistance + 1, -lowerLeft.x, lowerLeft.y, 0, 0, 1, 0);
}

} // namespace

void openProbeView(int width, int height)
{
    static bool windowOpen = false;
    if (!windowOpen) {
        int argc = 1;
        char name[] = "bridge-probe";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitWindowSize(width, height);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutCreateWindow("Bridge probe");
        windowOpen = true;
    }
    setCamera(width, height);
}

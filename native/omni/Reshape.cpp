#include <GL/glu.h>

#include <cmath>

#include "CollectionsManager.h"
#include "DiagramView.h"
#include "PellmoorLibrary.h"
#include "ViewProbe.h"

namespace {

const double pi = 3.14159265358979323846;
const double fieldOfViewDegrees = 40;
// Half the vertical field of view, in radians.
const double halfFieldOfView = 20 * pi / 180;
// The near distance N, at which the near plane is exactly 2 world units high;
// computed on the first reshape.
double nearDistance = 0;

bool hasArea(int width, int height) {
    return width > 0 && height > 0;
}

} // namespace

void reshapeCallback(int width, int height) {
    // A minimised window has no aspect ratio: keep the camera, the workspace fit,
    // the scales and the y flip that belongs to them until a real size comes.
    if (!hasArea(width, height)) {
        probeReshape(width, height);
        return;
    }

    library.conversion->windowHeight = height;
    glViewport(0, 0, width, height);

    if (nearDistance == 0) nearDistance = 1 / std::tan(halfFieldOfView);
    const double n = nearDistance;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfViewDegrees, static_cast<double>(width) / height, n, n + 2);

    // First pass: find the world point under the window's lower-left corner.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, n + 1, 0, 0, 0, 0, 1, 0);
    Point3 lowerLeft;
    screenToWorld(Point3{0, 0, 0}, lowerLeft);

    // Final camera: the window's upper-left corner at world (0, 0), so that Java
    // pixels map to world x = 2x / height, y = -2y / height.
    glLoadIdentity();
    gluLookAt(-lowerLeft.x, lowerLeft.y, n + 1, -lowerLeft.x, lowerLeft.y, 0, 0, 1, 0);

    fitWorkspace();
    probeReshape(width, height);
}

#include "WorkspaceFit.h"

#include <HL/hl.h>

#include <cmath>

#include "BoundingBox.h"
#include "CollectionsManager.h"
#include "DiagramView.h"
#include "PellmoorLibrary.h"

void fitWorkspace() {
    Matrix modelview;
    Matrix projection;
    std::array<GLint, 4> viewport;
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetIntegerv(GL_VIEWPORT, viewport.data());

    // The fit replaces the previous one; HL stays in this matrix mode afterwards.
    hlMatrixMode(HL_TOUCHWORKSPACE);
    hlLoadIdentity();
    fitWorkspaceToView(projection);

    DiagramView& view = *library.view;
    view.cursorScale = 20 * screenToModelScale(modelview, projection, viewport);

    // A failed conversion leaves zeros, which then enter the scale as such.
    Point3 a;
    Point3 b;
    screenToWorld(Point3{0, 0, 0}, a);
    screenToWorld(Point3{1, 1, 0}, b);
    view.pixelSize = vectorLength(Point3{b.x - a.x, b.y - a.y, b.z - a.z}) / std::sqrt(2.0);
}

void fitWorkspaceToView(const Matrix& projection) {
    BoundingBox box;
    for (const Point3& corner : viewFrustumCorners(projection)) box.add(corner);
    const Point3 boxSize = box.size();
    const Point3 boxCentre = box.centre();

    // Minimum x, y, z, then maximum x, y, z, in device millimetres.
    double workspace[6];
    hlGetDoublev(HL_WORKSPACE, workspace);
    const Point3 workspaceSize{workspace[3] - workspace[0], workspace[4] - workspace[1],
                               workspace[5] - workspace[2]};
    const Point3 workspaceCentre{(workspace[0] + workspace[3]) / 2, (workspace[1] + workspace[4]) / 2,
                                 (workspace[2] + workspace[5]) / 2};

    // One scale for all axes: the device must not feel the view stretched.
    const double scale = (largerOf(boxSize.x / workspaceSize.x, boxSize.y / workspaceSize.y) +
                          boxSize.z / workspaceSize.z) / 2;

    // Workspace to touch coordinates: the workspace centre onto the box centre.
    Matrix workspaceToTouch = scaleMatrix(Point3{scale, scale, scale});
    preMultiply(workspaceToTouch,
                translationMatrix(Point3{-workspaceCentre.x, -workspaceCentre.y, -workspaceCentre.z}));
    postMultiply(workspaceToTouch, translationMatrix(boxCentre));

    // The identity when the fit cannot be inverted.
    Matrix touchToWorkspace;
    invertMatrix(workspaceToTouch, touchToWorkspace);
    hlMultMatrixd(touchToWorkspace.data());
}

double screenToModelScale(const Matrix& modelview, const Matrix& projection,
                          const std::array<GLint, 4>& viewport) {
    const Matrix modelToClip = multiplyMatrices(modelview, projection);
    Matrix clipToModel;
    if (!invertMatrix(modelToClip, clipToModel)) clipToModel = modelToClip;

    // The lower-left and upper-right corners of the near plane.
    const Point3 a = transformPoint(clipToModel, Point3{-1, -1, -1});
    const Point3 b = transformPoint(clipToModel, Point3{1, 1, -1});
    const int width = viewport[2];
    const int height = viewport[3];
    const int diagonalSquared = width * width + height * height;
    return vectorLength(Point3{a.x - b.x, a.y - b.y, a.z - b.z}) / std::sqrt(static_cast<double>(diagonalSquared));
}

std::array<Point3, 8> viewFrustumCorners(const Matrix& projection) {
    Matrix clipToView;
    if (!invertMatrix(projection, clipToView)) clipToView = projection;
    Matrix viewTouch;
    hlGetDoublev(HL_VIEWTOUCH_MATRIX, viewTouch.data());
    const Matrix clipToTouch = multiplyMatrices(clipToView, viewTouch);

    std::array<Point3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Point3 cubeCorner{(i & 1) ? 1.0 : -1.0, (i & 2) ? 1.0 : -1.0, (i & 4) ? 1.0 : -1.0};
        corners[i] = transformPoint(clipToTouch, cubeCorner);
    }
    return corners;
}

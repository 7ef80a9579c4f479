#pragma once
#include <GL/gl.h>

#include <array>

#include "Matrix.h"
#include "Point3.h"

// The HL touch workspace is fitted to the visible volume, so that the device
// reaches exactly what the window shows; the fit also yields the drawing scales
// of the cursor and the nodes (DiagramView::cursorScale, DiagramView::pixelSize).

// Runs at the end of every reshape, with the new camera current.
void fitWorkspace();

// Multiplies the view-to-workspace fit onto the current HL matrix.
void fitWorkspaceToView(const Matrix& projection);

// Model units per window pixel across the near plane.
double screenToModelScale(const Matrix& modelview, const Matrix& projection,
                          const std::array<GLint, 4>& viewport);

// The eight corners of the view frustum in touch coordinates.
std::array<Point3, 8> viewFrustumCorners(const Matrix& projection);

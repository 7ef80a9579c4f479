#pragma once
#include <GL/gl.h>

#include "CollectionsManager.h"
#include "DiagramPicture.h"
#include "DisplayList.h"
#include "EdgeBatches.h"
#include "HapticScene.h"
#include "WorkspaceFit.h"

// Draws the diagram as the frame read it (the scene's record) and the device's
// proxy in the window, every frame.
class DiagramView {
public:
    DiagramView(HapticIdLookUps* lookUps, HapticScene* scene);

    // One-time GL state; the light is fixed in eye coordinates, so this runs
    // while the modelview matrix is still the identity.
    void initGL();
    // Clears and draws one frame from the scene's record; the caller swaps the buffers.
    void draw();
    // The cursor at the proxy and the marker of a carried element.
    void drawProxy();
    // The nodes and edges of the scene's record.
    void drawDiagram();

    HapticIdLookUps* lookUps;
    HapticScene* scene;
    double cursorScale = 0;  // set by the workspace fit before the first drawing
    double pixelSize = 1.0;  // world length of one window pixel at the near plane
    // What does not change within the run, compiled by its first drawing and
    // deleted with the view, before the window closes.
    DisplayList cursorList;
    DisplayList sphereList;      // a node's sphere
    DisplayList nodeMarkerList;  // the marker of a carried node
    DisplayList edgeMarkerList;  // the marker of a carried edge
    EdgeBatches edgeBatches;
    // The last drawing of the diagram, for the frames that read it unchanged.
    DiagramPicture picture;
};

// GLUT reshape callback: viewport, camera, Java's y flip and the workspace fit.
// A size with no area (a minimised window) keeps the view as it was.
void reshapeCallback(int width, int height);

#pragma once
#include <GL/gl.h>

#include "CollectionsManager.h"
#include "HapticScene.h"

// Draws the diagram and the device's proxy in the window, every frame.
class DiagramView {
public:
    DiagramView(CollectionsManager* collections, HapticScene* scene);

    void initGL();
    void draw();
    void drawProxy();

    CollectionsManager* collections;
    HapticScene* scene;
    double cursorScale = 0;  // set by the workspace fit before the first drawing
    double pixelSize = 1.0;  // world length of one window pixel at the near plane
    GLuint cursorList = 0;
};

// GLUT reshape callback: viewport, camera, Java's y flip and the workspace fit.
void reshapeCallback(int width, int height);
// Fits the HL touch workspace to the current view and derives the drawing scales.
void fitWorkspace();

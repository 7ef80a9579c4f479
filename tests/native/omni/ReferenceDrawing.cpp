// The straightforward drawing that DiagramView's display list and stipple
// batches must match pixel for pixel.
#include "ReferenceDrawing.h"

#include <GL/freeglut.h>

#include "CollectionsManager.h"
#include "DiagramView.h"
#include "GlScopes.h"
#include "PellmoorLibrary.h"

void drawDiagramElementByElement(DiagramView& view)
{
    CollectionsManager& collections = *library.collections;
    // Wipes the frame already in the buffer, so a caller that needs that picture has to read it
    // back first.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view.drawProxy();
    GlAttribScope diagram(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_COLOR_MATERIAL);

    const int nodes = collections.getNodesNum();
    for (int i = 0; i < nodes; ++i) {
        glColor3f(1, 1, 1);
        GlMatrixScope nodeMatrix;
        const NodeData* node = collections.getNodeData(i);
        glTranslated(node->x, node->y, 0);
        const double scale = view.pixelSize * 10;
        // A radius of 0.5 scaled by pixelSize * 10 gives a sphere of radius 5 * pixelSize.
        glScaled(scale, scale, scale);
        glutSolidSphere(0.5, 10, 10);
    }

    glColor3f(1, 0, 0);
    glLineWidth(2.0);
    GlAttribScope unlit(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    const int edges = collections.getEdgesNum();
    for (int k = 0; k < edges; ++k) {
        const EdgeData* edge = collections.getEdgeData(k);
        GlAttribScope stippled(GL_ENABLE_BIT);
        // GL does not accept a stipple change between glBegin and glEnd, so each edge needs a
        // batch of its own.
        glLineStipple(1, static_cast<GLushort>(edge->stipplePattern & 0xFFFF));
        glEnable(GL_LINE_STIPPLE);
        glBegin(GL_LINES);
        for (uint32_t i = 0; i < edge->size; ++i) {
            // Starting at i reads the diagonal and the upper half only, so a link stored as both
            // [0][1] and [1][0] is drawn once.
            for (uint32_t j = i; j < edge->size; ++j) {
                if (!edge->adjMatrix[i][j]) continue;
                glVertex3d(edge->xs[i], edge->ys[i], 0);
                glVertex3d(edge->xs[j], edge->ys[j], 0);
            }
        }
        glEnd();
    }
}

// FalconScene::drawPicture: the proxy and the diagram the frame read, every frame. The
// diagram, like the proxy, is drawn at twice its device-space x and y: the view looks
// at the origin from z = 0.1.
#include <GL/gl.h>

#include "FalconScene.h"

void FalconScene::drawPicture()
{
    picture.drawFrame(diagram, [this] { drawProxy(); }, [this] { drawDiagram(); });
}

void FalconScene::drawDiagram()
{
    drawEdges();
    drawNodes();
}

void FalconScene::drawEdges()
{
    glPushAttrib(GL_ENABLE_BIT);
    glColor3f(1, 0, 0);
    glLineWidth(2.0);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    for (const FrameDiagram::Edge& e : diagram.edges) {
        glPushAttrib(GL_ENABLE_BIT);
        glLineStipple(1, static_cast<GLushort>(e.stipplePattern & 0xffff));
        glEnable(GL_LINE_STIPPLE);
        glBegin(GL_LINES);
        for (std::size_t k = e.firstPair; k < e.firstPair + e.pairCount; ++k) {
            const FrameDiagram::Pair& pair = diagram.pairs[k];
            glVertex3d(2 * pair.startX, 2 * pair.startY, 0);
            glVertex3d(2 * pair.endX, 2 * pair.endY, 0);
        }
        glEnd();
        glPopAttrib();
    }
    glPopAttrib();
}

void FalconScene::drawNodes()
{
    glColor3f(1, 1, 1);
    for (const FrameDiagram::Node& d : diagram.nodes) {
        glPushMatrix();
        glTranslated(2 * d.x, 2 * d.y, 0);
        sphere.draw();
        glPopMatrix();
    }
}

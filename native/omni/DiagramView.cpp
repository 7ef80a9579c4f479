#include "DiagramView.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <HL/hl.h>

#include "GlScopes.h"
#include "Matrix.h"
#include "ViewProbe.h"

namespace {

// Node spheres are 10 near-plane pixels across, whatever the window size.
void drawNodes(const FrameDiagram& diagram, double pixelSize, DisplayList& sphereList) {
    for (const FrameDiagram::Node& node : diagram.nodes) {
        glColor3f(1, 1, 1);
        GlMatrixScope nodeMatrix;
        glTranslated(node.x, node.y, 0);
        const double scale = pixelSize * 10;
        glScaled(scale, scale, scale);
        sphereList.call([] { glutSolidSphere(0.5, 10, 10); });
    }
}

// Edges are unlit full segments in their own stipple; the haptic shapes are
// the ones shortened near the nodes, not these.
void drawEdges(const FrameDiagram& diagram, EdgeBatches& batches) {
    glColor3f(1, 0, 0);
    glLineWidth(2.0);
    GlAttribScope unlit(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    batches.clear();
    for (const FrameDiagram::Edge& edge : diagram.edges)
        batches.add(diagram, edge);
    batches.draw();
}

// A cone with its point at the origin, widening along z, closed by a short cap.
void compileCursor() {
    GLUquadric* quadric = gluNewQuadric();
    gluCylinder(quadric, 0, 0.5, 1.5, 15, 15);
    glTranslated(0, 0, 1.5);
    gluCylinder(quadric, 0.5, 0, 0.3, 15, 15);
    gluDeleteQuadric(quadric);
}

} // namespace

DiagramView::DiagramView(HapticIdLookUps* lookUps, HapticScene* scene)
    : lookUps(lookUps), scene(scene) {}

void DiagramView::initGL() {
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);

    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat diffuse[] = {0.9f, 0.9f, 0.9f, 0.9f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // Directional, from the viewer's side and slightly below.
    const GLfloat position[] = {0.0f, -0.4f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
}

void DiagramView::draw() {
    probeDrawStart();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    picture.drawFrame(scene->diagram(), [this] { drawProxy(); }, [this] { drawDiagram(); });
    probeDrawEnd();
}

void DiagramView::drawDiagram() {
    GlAttribScope diagram(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_COLOR_MATERIAL);
    drawNodes(scene->diagram(), pixelSize, sphereList);
    drawEdges(scene->diagram(), edgeBatches);
}

void DiagramView::drawProxy() {
    GlAttribScope saved(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    GlMatrixScope cursorMatrix;

    // The proxy's position and stylus orientation, in world coordinates.
    Matrix proxy;
    hlGetDoublev(HL_PROXY_TRANSFORM, proxy.data());
    glMultMatrixd(proxy.data());
    glScaled(cursorScale, cursorScale, cursorScale);
    glEnable(GL_COLOR_MATERIAL);

    // The marker of a carried element, in cursor units.
    const char* const failure = "DiagramView::drawProxy: Could not look up the carried element";
    const std::optional<int> carried = scene->carriedElement();
    if (carried && lookUps->isNode(*carried, failure)) {
        glColor3f(1, 1, 1);
        nodeMarkerList.call([] { glutSolidSphere(0.25, 10, 10); });
    } else if (carried && lookUps->isEdge(*carried, failure)) {
        glColor3f(1, 0, 0);
        edgeMarkerList.call([] { glutSolidSphere(0.12, 10, 10); });
    }

    glColor3f(0, 0.5f, 1);
    cursorList.call(compileCursor);
}

// How resident memory grows when vertices are drawn in GL feedback mode, the
// way feedback-buffer haptic shapes are captured: 250 one-point "shapes" a
// frame, each in feedback mode of its own, sent with glBegin/glEnd, from a
// display list, or as a client-side vertex array, the last also with as many
// points drawn to the window with glBegin/glEnd after the shapes, as a view
// does. Mesa 22.3 (llvmpipe and softpipe) keeps the vertex buffers of
// glBegin/glEnd drawn in feedback mode alive for good; the others stay flat.
// Prints MiB per 10,000 frames after warm-up for each way. Runs on the current
// DISPLAY.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ResidentMemory.h"

namespace {

constexpr int shapesPerFrame = 250;

enum class Way { BeginEnd, DisplayList, VertexArray, VertexArrayAndWindow };

GLuint pointList = 0;

void drawPoint(Way way, double x, double y)
{
    const GLdouble vertex[3] = {x, y, 0};
    switch (way) {
    case Way::BeginEnd:
        glBegin(GL_POINTS);
        glVertex3dv(vertex);
        glEnd();
        break;
    case Way::DisplayList:
        glPushMatrix();
        glTranslated(x, y, 0);
        glCallList(pointList);
        glPopMatrix();
        break;
    case Way::VertexArray:
    case Way::VertexArrayAndWindow:
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_DOUBLE, 0, vertex);
        glDrawArrays(GL_POINTS, 0, 1);
        glDisableClientState(GL_VERTEX_ARRAY);
        break;
    }
}

void frame(Way way)
{
    static GLfloat feedback[64];
    for (int i = 0; i < shapesPerFrame; ++i) {
        glFeedbackBuffer(64, GL_3D, feedback);
        glRenderMode(GL_FEEDBACK);
        drawPoint(way, (i % 25) / 25.0 - 0.5, (i / 25) / 10.0 - 0.5);
        glRenderMode(GL_RENDER);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    if (way == Way::VertexArrayAndWindow) {
        glBegin(GL_POINTS);
        for (int i = 0; i < shapesPerFrame; ++i)
            glVertex3d((i % 25) / 25.0 - 0.5, (i / 25) / 10.0 - 0.5, 0);
        glEnd();
    }
    glutSwapBuffers();
}

double measure(Way way, int frames)
{
    const int warmUp = frames / 5;
    SlopeFit fit;
    for (int f = 0; f < frames; ++f) {
        frame(way);
        glutMainLoopEvent();
        if (f >= warmUp && f % 100 == 0)
            fit.add(f, residentMiB());
    }
    return fit.slope() * 10000;
}

} // namespace

int main(int argc, char** argv)
{
    int frames = 5000;
    if (argc > 1)
        frames = std::atoi(argv[1]);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(200, 200);
    glutCreateWindow("feedback vertex growth");
    glutDisplayFunc([] {}); // the frames are drawn by measure()
    std::printf("renderer=%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("version=%s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    pointList = glGenLists(1);
    glNewList(pointList, GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex3d(0, 0, 0);
    glEnd();
    glEndList();
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"vertexArray", Way::VertexArray},
                {"vertexArrayAndWindowBeginEnd", Way::VertexArrayAndWindow},
                {"displayList", Way::DisplayList},
                {"beginEnd", Way::BeginEnd}};
    for (const auto& w : ways)
        std::printf("%s.MiBPer10kFrames=%.2f\n", w.name, measure(w.way, frames));
    return 0;
}

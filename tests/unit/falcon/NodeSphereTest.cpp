/*
 * Draws a sphere with gluSphere and again with NodeSphere, under the same lighting and rotation,
 * and requires equal colours in every pixel. The window is created once for the suite, while SetUp
 * restores the OpenGL state before each view. The picture method clears, turns and scales, runs
 * the given drawing and reads the pixels back. The normal left current after drawing is compared
 * too, since later drawing could depend on it.
 */
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "NodeSphere.h"

namespace {

constexpr int side = 240;

// The sphere as Tarnwell lights it, blown up to fill the window so that any
// vertex or normal off by a rounding would show, turned to a given side.
struct View {
    double angle;
    double axisX, axisY, axisZ;
};

class NodeSphereTest : public ::testing::TestWithParam<View> {
protected:
    static void SetUpTestSuite()
    {
        // glutInit ends the whole process when it cannot open a display, so the window is not
        // attempted; SetUp then skips each test.
        if (!std::getenv("DISPLAY"))
            return;
        // freeglut treats a second glutInit as a fatal error, and another test in the same process
        // may already have called it.
        if (!glutGet(GLUT_INIT_STATE)) {
            int argc = 1;
            char name[] = "falcon_unit";
            char* argv[] = {name, nullptr};
            glutInit(&argc, argv);
        }
        glutInitWindowSize(side, side);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        window = glutCreateWindow("node sphere");
    }
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY";
        glutSetWindow(window);
        glViewport(0, 0, side, side);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -2, 2);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glShadeModel(GL_SMOOTH);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        // Scaling by 900 shrinks the transformed normals to 1/900 of their length; without
        // renormalising, the light would hardly show and wrong normals could go unnoticed.
        glEnable(GL_NORMALIZE);
        glEnable(GL_COLOR_MATERIAL);
        glColor3f(0, 0.5f, 1);
        // The buffers are not swapped, so the picture has to be read from the back buffer.
        glReadBuffer(GL_BACK);
    }

    template <typename Draw>
    std::vector<GLubyte> picture(Draw draw)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        const View& v = GetParam();
        glRotated(v.angle, v.axisX, v.axisY, v.axisZ);
        // The radius of 0.001 becomes 0.9 in a view reaching from -1 to 1, which is 108 of the 240
        // pixels.
        glScaled(900, 900, 900);
        draw();
        std::vector<GLubyte> pixels(side * side * 4);
        glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static int window;
};

int NodeSphereTest::window = 0;

std::vector<GLfloat> currentNormal()
{
    // OpenGL writes three values here; the fourth stays 0 in both vectors and does not affect the
    // comparison.
    std::vector<GLfloat> n(4);
    glGetFloatv(GL_CURRENT_NORMAL, n.data());
    return n;
}

} // namespace

TEST_P(NodeSphereTest, DrawsTheSamePixelsAsGluSphere)
{
    std::vector<GLfloat> gluNormal;
    const std::vector<GLubyte> expected = picture([&] {
        GLUquadric* quadric = gluNewQuadric();
        gluSphere(quadric, 0.001, 10, 10);
        gluDeleteQuadric(quadric);
        gluNormal = currentNormal();
    });
    const NodeSphere sphere;
    std::vector<GLfloat> arraysNormal;
    const std::vector<GLubyte> drawn = picture([&] {
        // Replaces the normal that gluSphere left current, which would otherwise satisfy the last
        // check even if draw set none.
        glNormal3f(0, 0, 1);
        sphere.draw();
        arraysNormal = currentNormal();
    });

    size_t lit = 0, differing = 0;
    for (size_t k = 0; k < expected.size(); k += 4) {
        // The background is black and the sphere's colour has full blue, so a non-zero blue byte
        // marks a pixel of the sphere.
        lit += expected[k + 2] != 0;
        differing += expected[k] != drawn[k] || expected[k + 1] != drawn[k + 1] || expected[k + 2] != drawn[k + 2];
    }
    // Guards against two empty pictures comparing equal. A disc of radius 0.9 covers about 64 % of
    // the window, well above the half asked for.
    EXPECT_GT(lit, side * side / 2u) << "the sphere should fill most of the window";
    EXPECT_EQ(0u, differing);
    EXPECT_EQ(gluNormal, arraysNormal);
}

// Towards the viewer, each pole, and sides in between.
INSTANTIATE_TEST_SUITE_P(Sides, NodeSphereTest,
                         ::testing::Values(View{0, 0, 0, 1}, View{90, 1, 0, 0}, View{-90, 1, 0, 0}, View{180, 0, 1, 0},
                                           View{37, 1, 1, 0}, View{-125, 0.3, 1, 0.2}, View{18, 0, 0, 1},
                                           View{71, -1, 0.5, 0}, View{200, 0.7, -0.2, 1},
                                           View{5, 1, 0, 0}, View{-33, 0.1, 0.9, 0.4}, View{150, 1, 1, 1},
                                           View{-62, 0.5, -1, 0.3}, View{95, 0, 1, 0}, View{-170, 1, 0.2, 0}));

/*
 * Checks reshapeCallback against a real GL context: what it records in the shared library object,
 * and the viewport and projection it leaves in GL. One GLUT window serves the whole suite, SetUp
 * resets the scale and the reshaped flag before each test, and the tests read the resulting view
 * back from GL.
 */
#include <GL/freeglut.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "CollectionsManager.h"
#include "TarnwellLibrary.h"

namespace {

struct View {
    GLint viewport[4];
    GLdouble projection[16];
};

View currentView()
{
    View v;
    glGetIntegerv(GL_VIEWPORT, v.viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, v.projection);
    return v;
}

// The reshape handler needs a GL context; the tests run under Xvfb.
class Reshape : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // glutInit ends the process when it cannot open a display, so no window is made here and
        // SetUp skips each test instead.
        if (!std::getenv("DISPLAY"))
            return;
        int argc = 1;
        char name[] = "falcon_unit";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitWindowSize(320, 200);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutCreateWindow("falcon_unit");
    }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY";
        library.scale = FalconScale{};
        library.windowReshaped = false;
    }

    const FalconScale& scale = library.scale;
};

} // namespace

TEST_F(Reshape, StoresTheSizeAndSetsUpTheView)
{
    reshapeCallback(800, 600);
    EXPECT_EQ(800, scale.windowWidth);
    EXPECT_EQ(600, scale.windowHeight);
    EXPECT_TRUE(library.windowReshaped);
    View v = currentView();
    EXPECT_EQ(800, v.viewport[2]);
    EXPECT_EQ(600, v.viewport[3]);
    // gluPerspective(100, 4/3, ...): [0][0] = cot(50 deg) / (4/3), [1][1] = cot(50 deg).
    const double f = 1.0 / std::tan(50.0 * M_PI / 180.0);
    // GL returns the matrix column by column, so elements 0 and 5 are the diagonal: about 0.629
    // and 0.839 here.
    EXPECT_NEAR(f / (800.0 / 600.0), v.projection[0], 1e-6);
    EXPECT_NEAR(f, v.projection[5], 1e-6);
}

TEST_F(Reshape, AZeroHeightKeepsThePreviousViewAndSize)
{
    reshapeCallback(640, 480);
    // The first reshape has set the flag; unless cleared, it would hide whether the zero-height
    // call sets it.
    library.windowReshaped = false;
    const View before = currentView();
    reshapeCallback(640, 0);
    EXPECT_EQ(640, scale.windowWidth);
    EXPECT_EQ(480, scale.windowHeight);
    EXPECT_FALSE(library.windowReshaped);
    const View after = currentView();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(before.viewport[i], after.viewport[i]);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(std::isfinite(after.projection[i]));
        EXPECT_EQ(before.projection[i], after.projection[i]);
    }
}

// The overlay draws over the library's picture and leaves every GL setting the library
// relies on as it was.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "HandsOnOverlay.h"

namespace {

constexpr int width = 320, height = 240;

// Opens the window on the first call and only reports success afterwards, since glutInit may run
// just once in a process. Without a DISPLAY it returns false, and the fixture skips the test.
bool openWindow() {
    static bool open = false;
    if (open) return true;
    if (!std::getenv("DISPLAY")) return false;
    int argc = 1;
    char name[] = "overlay-test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow("overlay test");
    glViewport(0, 0, width, height);
    open = true;
    return true;
}

// The kind of state a library's frame leaves: a perspective camera, lighting, culling,
// depth test, a stipple, a colour and a line width of its own.
void libraryState() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50, double(width) / height, 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Left on, this pattern of four pixels drawn and four left out would break up lines drawn over
    // the picture.
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xF0F0);
    glColor3f(0.1f, 0.2f, 0.3f);
    glLineWidth(3);
}

// The GL settings compared before and after a drawing call. Exact equality is right even for the
// floating-point values, since a restored setting must read back as it did before.
struct GlSnapshot {
    std::vector<double> modelview = std::vector<double>(16), projection = std::vector<double>(16);
    GLint matrixMode = 0, stipplePattern = 0;
    std::vector<double> colour = std::vector<double>(4);
    double lineWidth = 0;
    std::vector<GLboolean> enabled;

    static GlSnapshot take() {
        GlSnapshot s;
        glGetDoublev(GL_MODELVIEW_MATRIX, s.modelview.data());
        glGetDoublev(GL_PROJECTION_MATRIX, s.projection.data());
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &s.stipplePattern);
        glGetDoublev(GL_CURRENT_COLOR, s.colour.data());
        glGetDoublev(GL_LINE_WIDTH, &s.lineWidth);
        // libraryState leaves colour material and blending alone, so they are off; listing them
        // catches an overlay that turns them on and leaves them on. The fixed order makes the two
        // vectors comparable entry by entry.
        for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_LINE_STIPPLE, GL_COLOR_MATERIAL, GL_BLEND})
            s.enabled.push_back(glIsEnabled(cap));
        return s;
    }
    bool operator==(const GlSnapshot& o) const {
        return modelview == o.modelview && projection == o.projection && matrixMode == o.matrixMode &&
               stipplePattern == o.stipplePattern && colour == o.colour && lineWidth == o.lineWidth &&
               enabled == o.enabled;
    }
};

// Proxy and device share one place, and the force direction is given along x with its size passed
// separately, so a test can spoil the position or the force alone.
handson::Feel feelAt(double x, double y, double newtons) {
    handson::Feel f;
    f.proxyX = f.deviceX = x;
    f.proxyY = f.deviceY = y;
    f.forceX = 1;
    f.newtons = newtons;
    f.label = "node";
    return f;
}

// Pixels of the overlay's ring green in the back buffer, around a window pixel (y from the top).
int greenAround(int x, int y) {
    constexpr int r = 14;
    std::vector<unsigned char> rgb(3 * (2 * r) * (2 * r));
    // Nothing swaps the buffers in these tests, so the drawing is still in the back buffer.
    glReadBuffer(GL_BACK);
    // No padding between rows, as the size of the buffer assumes: 28 x 28 pixels of 3 bytes make
    // 2352.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom. For pixel (100, 80) the square starts at x 86 and at y 240 -
    // 80 - 14 = 146.
    glReadPixels(x - r, height - y - r, 2 * r, 2 * r, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int n = 0;
    // Green must be strong and both other channels weak, so white, grey and black pixels are not
    // counted.
    for (size_t i = 0; i < rgb.size(); i += 3)
        if (rgb[i + 1] > 200 && rgb[i] < 110 && rgb[i + 2] < 110) ++n;
    return n;
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!openWindow()) GTEST_SKIP() << "no display";
        // On a black background no pixel passes the green test before the overlay is drawn.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        libraryState();
    }
};

TEST_F(Overlay, drawsTheRingWhereTheProxyIsAndPutsEveryStateBack) {
    const GlSnapshot before = GlSnapshot::take();
    handson::drawOverlay(feelAt(100, 80, 1.5));
    EXPECT_TRUE(before == GlSnapshot::take());
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    EXPECT_GT(greenAround(100, 80), 10);
    // The square around (250, 200) lies well away from the ring and must be untouched.
    EXPECT_EQ(0, greenAround(250, 200));
}

TEST_F(Overlay, drawsNothingForPlacesThatAreNotNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Each case spoils one coordinate only, so x and y both need their own check. NaN is false in
    // every ordered comparison, and a test for being out of range can let it through.
    const handson::Feel cases[] = {feelAt(nan, 80, 1), feelAt(100, inf, 1)};
    for (const handson::Feel& f : cases) {
        // There is no swap between the cases, so whatever an earlier one drew would otherwise
        // still be counted.
        glClear(GL_COLOR_BUFFER_BIT);
        handson::drawOverlay(f);
        EXPECT_EQ(0, greenAround(100, 80));
    }
    // A force that is not a number draws the ring without the arrow.
    glClear(GL_COLOR_BUFFER_BIT);
    handson::drawOverlay(feelAt(100, 80, nan));
    EXPECT_GT(greenAround(100, 80), 10);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(Overlay, addsNothingToAShapeBeingCapturedInFeedbackMode) {
    std::vector<GLfloat> buffer(4096);
    // GL needs the buffer before feedback mode is entered. In that mode, primitives are written to
    // it as values instead of being drawn.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    handson::drawOverlay(feelAt(100, 80, 1));
    // Leaving feedback mode returns how many values were written, so 0 means the overlay issued
    // nothing that would end up in the captured shape.
    EXPECT_EQ(0, glRenderMode(GL_RENDER));
}

}  // namespace

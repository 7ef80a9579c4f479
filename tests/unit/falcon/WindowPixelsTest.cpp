#include <gtest/gtest.h>

#include "FalconScale.h"
#include "WindowPixels.h"

namespace {

struct Case {
    int width, height;
    double x, y, z;
    double pixelX, pixelY;
};

} // namespace

TEST(toWindowPixels, MapsTheLongerSideOntoATenthOfADeviceUnit)
{
    const Case cases[] = {
        // 800 x 600: the width is the longer side.
        {800, 600, -0.05, -0.05, 0.3, 0, 600},
        {800, 600, 0.05, 0.05, 0.3, 800, -200},
        {800, 600, 0, 0, 0.3, 400, 200},
        // A square window takes the width (either would do).
        {500, 500, 0.05, -0.05, 0, 500, 500},
        // Portrait: the height is the longer side.
        {600, 800, -0.05, 0.05, -1, 0, 0},
        {600, 800, 0.025, -0.05, -1, 600, 800},
    };
    for (const Case& c : cases) {
        Point3 p{c.x, c.y, c.z};
        toWindowPixels(p, c.width, c.height);
        EXPECT_NEAR(c.pixelX, p.x, 1e-9) << c.width << "x" << c.height << " x " << c.x;
        EXPECT_NEAR(c.pixelY, p.y, 1e-9) << c.width << "x" << c.height << " y " << c.y;
        EXPECT_EQ(c.z, p.z);
    }
}

// The bridge puts Java's window pixels into device units, and a drop reports them
// back through this conversion: the two are inverses, whichever side is longer.
TEST(toWindowPixels, UndoesTheBridgeConversion)
{
    FalconScale bridge;
    const int sizes[][2] = {{640, 480}, {500, 500}, {480, 640}};
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1];
        bridge.windowWidth = width;
        bridge.windowHeight = height;
        for (double px : {0.0, 13.5, width / 2.0, width - 1.0})
            for (double py : {0.0, height / 2.0, height - 0.5}) {
                Point3 p{99, 99, 0.25};
                bridge.javaToWorld(px, py, p.x, p.y);
                toWindowPixels(p, width, height);
                EXPECT_NEAR(px, p.x, 1e-9) << width << "x" << height << " at " << px << ", " << py;
                EXPECT_NEAR(py, p.y, 1e-9) << width << "x" << height << " at " << px << ", " << py;
            }
    }
}

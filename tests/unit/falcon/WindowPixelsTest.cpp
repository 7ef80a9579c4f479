#include <gtest/gtest.h>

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

// The bridge's Falcon conversion and this one are inverses.
TEST(toWindowPixels, UndoesTheBridgeConversion)
{
    const int width = 640, height = 480, longer = 640;
    for (double px : {0.0, 13.5, 320.0, 639.0})
        for (double py : {0.0, 240.0, 479.5}) {
            Point3 p{0.1 * px / longer - 0.05, 0.1 * (height - py) / longer - 0.05, 0};
            toWindowPixels(p, width, height);
            EXPECT_NEAR(px, p.x, 1e-9);
            EXPECT_NEAR(py, p.y, 1e-9);
        }
}

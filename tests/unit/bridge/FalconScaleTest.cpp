// The Falcon variant's Java-pixel-to-device conversion: a linear scale in which
// the window's longer side spans 0.1 device units centred on 0.
#include "FalconScale.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int width, height;
    double javaX, javaY;
    double worldX, worldY;
};

const Case cases[] = {
    // 400 x 200: the width is the longer side.
    {400, 200, 0, 0, -0.05, 0.0},
    {400, 200, 400, 200, 0.05, -0.05},
    {400, 200, 200, 100, 0.0, -0.025},
    // 200 x 400: the height is, and the y flip runs against it.
    {200, 400, 0, 0, -0.05, 0.05},
    {200, 400, 200, 400, 0.0, -0.05},
    // Square: the centre is the origin.
    {300, 300, 150, 150, 0.0, 0.0},
    {300, 300, 0, 300, -0.05, -0.05},
    // Points outside the window scale on linearly.
    {400, 200, -400, 400, -0.15, -0.1},
};

} // namespace

TEST(FalconScale, JavaPixelsToDeviceUnits)
{
    // The conversion reads only the window size: no JNI environment is needed.
    FalconScale manager;
    for (const Case& c : cases) {
        manager.windowWidth = c.width;
        manager.windowHeight = c.height;
        double x = 99, y = 99;
        manager.javaToWorld(c.javaX, c.javaY, x, y);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at (" << c.javaX << ", "
                                        << c.javaY << ")");
        EXPECT_NEAR(c.worldX, x, 1e-12);
        EXPECT_NEAR(c.worldY, y, 1e-12);
    }
}

TEST(FalconScale, LongerSideSpansOneTenth)
{
    FalconScale manager;
    manager.windowWidth = 640;
    manager.windowHeight = 480;
    double left, top, right, bottom;
    manager.javaToWorld(0, 0, left, top);
    manager.javaToWorld(640, 480, right, bottom);
    EXPECT_NEAR(0.1, right - left, 1e-12);
    EXPECT_NEAR(0.1 * 480 / 640, top - bottom, 1e-12);
}

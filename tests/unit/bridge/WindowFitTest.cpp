// The window size the libraries open for the size Java asks: at least the smallest
// size, at most the screen.
#include <gtest/gtest.h>

#include "GlutWindow.h"

namespace {

struct Case {
    GlutWindowSize asked;
    GlutWindowSize screen;
    GlutWindowSize opened;
};

TEST(WindowFit, SizesAreKeptWithinTheSmallestAndTheScreen)
{
    const Case cases[] = {
        {{800, 600}, {1280, 1024}, {800, 600}},        // fits: unchanged
        {{1, 1}, {1280, 1024}, {100, 100}},            // too small on both sides
        {{0, -5}, {1280, 1024}, {100, 100}},           // no size at all
        {{100000, 100000}, {1280, 1024}, {1280, 1024}}, // beyond the screen
        {{2000, 50}, {1280, 1024}, {1280, 100}},       // each side on its own
        {{800, 600}, {80, 60}, {80, 60}},              // a screen below the smallest size
        {{800, 600}, {0, 0}, {800, 600}},              // no screen size known: only the smallest
        {{1, 1}, {0, 0}, {100, 100}},
    };
    for (const Case& c : cases) {
        const GlutWindowSize opened = fitWindowToScreen(c.asked, c.screen);
        EXPECT_EQ(opened.width, c.opened.width) << c.asked.width << "x" << c.asked.height;
        EXPECT_EQ(opened.height, c.opened.height) << c.asked.width << "x" << c.asked.height;
    }
}

} // namespace

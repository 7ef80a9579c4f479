// What the hand would feel, drawn over the library's picture just before the buffer swap:
// a ring at the proxy, a cross where the hand holds the device, the output force on the
// hand as an arrow from there (40 pixels per newton) with its size, and a short label of
// what is touched. All GL state it changes is put back.
#pragma once

#include <string>

namespace handson {

struct Feel {
    double proxyX = 0, proxyY = 0;          // window pixels, y from the top
    double deviceX = 0, deviceY = 0;        // the same
    double forceX = 0, forceY = 0;          // direction on the window, y from the top (any length)
    double newtons = 0;                      // the force's size
    std::string label;                       // e.g. "node", "edge, spring"
};

constexpr double pixelsPerNewton = 40;

// Draws into the current GL context's back buffer, in its viewport.
void drawOverlay(const Feel& feel);

}  // namespace handson

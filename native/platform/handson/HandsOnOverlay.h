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

// Draws into the current GL context's draw buffer, in its viewport.
void drawOverlay(const Feel& feel);

// Shows the feel of the application's frame over the picture that frame swaps: a
// library may draw its picture after the device calls that measure the feel, so the
// overlay is drawn from a GLUT timer, which the main loop runs after the display
// callback has swapped and before the next one, over that picture, and swapped again.
// Called from within the frame, on the GLUT thread, with the library's window current.
void showOverlay(const Feel& feel);

}  // namespace handson

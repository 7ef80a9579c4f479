// A GLUT window set up like the Omni library's: the same camera, culling, workspace fit
// and haptic frame (plane slab, magnetic nodes and edges), for driving the simulated HD
// and HL libraries through real OpenGL feedback mode.
#pragma once

#include <HL/hl.h>

#include <vector>

namespace glscene {

struct Node {
    HLuint id;
    double x, y;
};

struct Segment {
    double x0, y0, x1, y1;
};

struct Edge {
    HLuint id;
    std::vector<Segment> segments;
    double snap = 3.5;
    int vertexHint = 2;
    float staticFriction = 0;
};

struct Scene {
    bool planes = true;
    std::vector<Node> nodes;
    std::vector<Edge> edges;
};

// True when a display is available; the window is made once per process.
bool openWindow(int width, int height);
// Camera and workspace fit as the library's reshape does them.
void reshape(int width, int height);

// The recorded HL events.
struct Event {
    HLenum event;
    HLuint object;
    double proxy[3];
};

class Session {
public:
    // Initialises the device and an HL context, registers recording callbacks.
    bool start();
    HLuint frontPlane = 0, backPlane = 0;
    void render(const Scene& scene);
    // Renders n frames and checks events after each, as the library's frame loop does.
    void frames(const Scene& scene, int n);
    std::vector<Event> events;
    std::vector<Event> take();
    // Time the last render spent in hlEndFrame, ms.
    double endFrameMs = 0;
};

// World <-> workspace of the current camera and fit.
void worldToWorkspace(const double world[3], double ws[3]);

}  // namespace glscene

// A whole haptic frame through the simulated HL library with real GL feedback: the plane
// slab, 1000 nodes and 1000 edges rendered as the Omni library renders them, with the
// stylus wandering over the diagram. Prints the time per frame and the part spent in
// hlEndFrame (conversion to the workspace, proxy resolution, events, publishing), against
// a quarter of a 60 fps frame. Needs a display (Xvfb).
#include <HL/hl.h>
#include <OmniSim/OmniSim.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "GlScene.h"

using namespace glscene;

int main() {
    if (!openWindow(640, 480)) {
        std::printf("frame bench: no display, skipped\n");
        return 0;
    }
    Session session;
    if (!session.start()) {
        std::printf("frame bench: the device did not initialise\n");
        return 1;
    }
    reshape(640, 480);
    Scene scene;
    for (int i = 0; i < 1000; ++i)
        scene.nodes.push_back({hlGenShapes(1), 0.1 + (i % 40) * 0.06, -0.2 - (i / 40) * 0.06});
    for (int i = 0; i < 1000; ++i) {
        const Node& a = scene.nodes[i];
        const Node& b = scene.nodes[(i % 40 == 39) ? (i + 40) % 1000 : i + 1];
        scene.edges.push_back({hlGenShapes(1), {{a.x, a.y, b.x, b.y}}, 20.0, 2});
    }
    session.frames(scene, 5);

    const int frames = 200;
    long long ticks0 = omniSimGetServoTicks();
    auto start = std::chrono::steady_clock::now();
    double total = 0, endFrame = 0, worstEnd = 0;
    size_t events = 0;
    for (int f = 0; f < frames; ++f) {
        double w[3] = {0.1 + 2.3 * (0.5 + 0.5 * std::sin(f * 0.1)), -0.2 - 1.4 * (0.5 + 0.5 * std::cos(f * 0.07)), 0};
        omniSimMoveDeviceWorld(w);
        auto t0 = std::chrono::steady_clock::now();
        session.render(scene);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        endFrame += session.endFrameMs;
        if (session.endFrameMs > worstEnd) worstEnd = session.endFrameMs;
        hlCheckEvents();
        events += session.take().size();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("servo loop: %.0f steps per second\n", (omniSimGetServoTicks() - ticks0) / seconds);
    std::printf("haptic frame, 1000 nodes + 1000 edges + 2 planes: %.2f ms per frame in all "
                "(GL feedback capture included), %.3f ms of it in hlEndFrame (worst %.3f ms; "
                "budget 4.17 ms); %.1f events per frame\n",
                total / frames, endFrame / frames, worstEnd, double(events) / frames);
    return 0;
}

// The hand is applied through the simulator's control interface, as a test would move the
// grip; only changes of the pointer are applied, so that interface keeps working between
// them. A window pixel is taken as a pixel of the diagram: the window's longer side spans
// the workspace's 0.1 m, centred on it, with y up.
#include "HandsOn.h"

#include <FalconSim/FalconSim.h>

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "HandsOnOverlay.h"
#include "HandsOnPointer.h"
#include "HandsOnSetting.h"
#include "Simulator.h"

namespace FalconSim {

namespace {

constexpr double depthStepMetres = 0.002;
// A point or line this close to the grip (in x and y) is what it touches.
constexpr double touchReach = 0.003;

bool handsOnRequested()
{
    static const bool on = handson::requested("VELTRA_SIM_FALCON");
    return on;
}

double metresPerPixel(const handson::Hand& h)
{
    return 2 * Simulator::workspaceHalfSize / std::max(1, std::max(h.width, h.height));
}

unsigned long appliedMoves = 0;

void applyMove(const handson::Hand& h)
{
    if (h.moves == appliedMoves || !h.placed || h.width <= 0 || h.height <= 0)
        return;
    appliedMoves = h.moves;
    const double m = metresPerPixel(h), half = Simulator::workspaceHalfSize;
    falconSimSetPosition(h.x * m - half, (h.height - h.y) * m - half, h.depthSteps * depthStepMetres);
}

// Haptics loops run when the last button change was handed over, and when the last frame's
// hook ended (that is, before this frame's button read).
long long ticksAtChange = 0;
long long ticksAtLastHook = 0;

// The application reads the buttons once a frame, as the haptics loop last saw them, and
// this runs just after that read. So a change is handed over only once the previous one
// has been through a haptics loop before a read: a quick click is seen pressed in one
// frame and released in a later one, however the threads are scheduled. Buttons 1 to 4
// are the grip's bits 1, 2, 4 and 8.
void applyButtonChange()
{
    handson::ButtonChange c;
    if (ticksAtLastHook < ticksAtChange + 2 || !handson::takeButtonChange(c))
        return;
    const int bit = 1 << (c.button - 1);
    const int buttons = falconSimGetButtons();
    falconSimSetButtons(c.pressed ? (buttons | bit) : (buttons & ~bit));
    ticksAtChange = falconSimTickCount();
    // Usually the loop takes it within a millisecond, in time for the next frame.
    falconSimWaitTicks(2, 0.01);
}

std::string currentLabel(const double grip[3])
{
    FalconSimEffect effects[8];
    const int n = std::min(falconSimActiveEffects(effects, 8), 8);
    bool node = false, edge = false, spring = false;
    for (int i = 0; i < n; ++i) {
        const FalconSimEffect& e = effects[i];
        // not "near": windows.h defines it away
        const bool inReach = std::hypot(e.anchor[0] - grip[0], e.anchor[1] - grip[1]) < touchReach;
        node |= e.type == FALCON_SIM_EFFECT_POINT_SET_CONSTRAINT && inReach;
        edge |= e.type == FALCON_SIM_EFFECT_LINE_SET_CONSTRAINT && inReach;
        spring |= e.type == FALCON_SIM_EFFECT_SPRING;
    }
    std::string text = node ? "node" : edge ? "edge" : "";
    if (spring)
        text += text.empty() ? "spring" : ", spring";
    return text;
}

// Asking the haptics thread for its effects waits for the end of its loop, up to a
// millisecond: often enough for a person to read, not every frame.
std::string label(const double grip[3])
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point refreshed;
    static std::string text;
    const Clock::time_point now = Clock::now();
    if (now - refreshed < std::chrono::milliseconds(50))
        return text;
    refreshed = now;
    text = currentLabel(grip);
    return text;
}

void drawOverlay(const handson::Hand& h)
{
    if (h.width <= 0 || h.height <= 0)
        return;
    double grip[3], force[3];
    falconSimGetPosition(grip);
    falconSimOutputForce(force);
    const double m = metresPerPixel(h), half = Simulator::workspaceHalfSize;
    handson::Feel feel;
    feel.deviceX = (grip[0] + half) / m;
    feel.deviceY = h.height - (grip[1] + half) / m;
    // The renderer's proxy trails the grip; before the device's first loop it is on it.
    double proxy[3];
    if (!falconSimProxyPosition(proxy) || proxy[0] < -1)
        std::copy(grip, grip + 3, proxy);
    feel.proxyX = (proxy[0] + half) / m;
    feel.proxyY = h.height - (proxy[1] + half) / m;
    feel.forceX = force[0];
    feel.forceY = -force[1];
    feel.newtons = std::sqrt(force[0] * force[0] + force[1] * force[1] + force[2] * force[2]);
    feel.label = label(grip);
    handson::showOverlay(feel);
}

} // namespace

void handsOnFrame()
{
    if (!handsOnRequested() || !handson::attachToCurrentWindow())
        return;
    handson::Hand h = handson::hand();
    h.width = glutGet(GLUT_WINDOW_WIDTH);
    h.height = glutGet(GLUT_WINDOW_HEIGHT);
    applyMove(h);
    applyButtonChange();
    drawOverlay(h);
    ticksAtLastHook = falconSimTickCount();
}

} // namespace FalconSim

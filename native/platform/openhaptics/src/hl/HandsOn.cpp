// The hand is applied through the simulator's own control interface, as a test would move
// the stylus; only changes of the pointer are applied, so the control interface keeps
// working between them.
#include "HandsOn.h"

#include <OmniSim/OmniSim.h>

#include <GL/glu.h>

#include <cmath>
#include <string>

#include "HandsOnOverlay.h"
#include "HandsOnPointer.h"
#include "HandsOnSetting.h"

namespace omnisim {

namespace {

// Workspace millimetres per wheel notch or key press.
constexpr double depthStepMm = 2;

struct FrameMatrices {
    double modelview[16], projection[16], worldToWorkspace[16];
    int viewport[4];
};

bool handsOnRequested() {
    static const bool on = handson::requested("VELTRA_SIM_OMNI");
    return on;
}

bool frameMatrices(FrameMatrices& m) {
    return omniSimGetFrameMatrices(m.modelview, m.projection, m.viewport, m.worldToWorkspace) == 1;
}

// Column-major 4 x 4 times a point.
void transformPoint(const double m[16], const double in[3], double out[3]) {
    for (int r = 0; r < 3; ++r) out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
}

// The point of the diagram plane z = 0 seen at a window pixel, in workspace mm.
bool pixelOnDiagramPlane(const FrameMatrices& m, double x, double y, double workspace[3]) {
    const double windowY = m.viewport[1] + m.viewport[3] - y;
    double nearPoint[3], farPoint[3];
    if (!gluUnProject(x, windowY, 0, m.modelview, m.projection, m.viewport, &nearPoint[0], &nearPoint[1],
                      &nearPoint[2]) ||
        !gluUnProject(x, windowY, 1, m.modelview, m.projection, m.viewport, &farPoint[0], &farPoint[1], &farPoint[2]))
        return false;
    const double dz = farPoint[2] - nearPoint[2];
    if (!(std::fabs(dz) > 1e-12)) return false;
    const double t = -nearPoint[2] / dz;
    const double world[3] = {nearPoint[0] + (farPoint[0] - nearPoint[0]) * t,
                             nearPoint[1] + (farPoint[1] - nearPoint[1]) * t, 0};
    transformPoint(m.worldToWorkspace, world, workspace);
    return std::isfinite(workspace[0]) && std::isfinite(workspace[1]) && std::isfinite(workspace[2]);
}

// Each press and release queues its event at once, in order, for the next hlCheckEvents.
void applyButtons() {
    handson::ButtonChange c;
    while (handson::takeButtonChange(c))
        if (c.button <= 3) omniSimSetButton(c.button, c.pressed ? 1 : 0);
}

unsigned long appliedMoves = 0;

// What the touched shape is to a person: the libraries render nodes as points and edges
// as lines.
std::string touchedKind() {
    HLuint ids[1];
    if (omniSimGetTouchedShapes(ids, 1) < 1) return "";
    OmniSimShapeInfo info;
    if (!omniSimGetShapeInfo(ids[0], &info)) return "";
    if (info.pointCount > 0) return "node";
    if (info.segmentCount > 0) return "edge";
    if (info.polygonCount > 0) return "surface";
    return "";
}

std::string runningPulls() {
    OmniSimEffectInfo effects[8];
    const int n = omniSimGetEffects(effects, 8);
    std::string names;
    for (int i = 0; i < n && i < 8; ++i) {
        const std::string type = effects[i].type;
        const char* name = type == "HL_EFFECT_SPRING"     ? "spring"
                           : type == "HL_EFFECT_CONSTANT" ? "pull"
                           : type == "HL_EFFECT_FRICTION" ? "friction"
                                                          : nullptr;
        if (!name || names.find(name) != std::string::npos) continue;
        names += names.empty() ? name : std::string(", ") + name;
    }
    return names;
}

std::string label() {
    const std::string touched = touchedKind(), pulls = runningPulls();
    if (touched.empty()) return pulls;
    return pulls.empty() ? touched : touched + ", " + pulls;
}

bool project(const FrameMatrices& m, const double world[3], double& x, double& y) {
    double wx, wy, wz;
    if (!gluProject(world[0], world[1], world[2], m.modelview, m.projection, m.viewport, &wx, &wy, &wz)) return false;
    x = wx;
    y = m.viewport[1] + m.viewport[3] - wy;
    return std::isfinite(x) && std::isfinite(y);
}

}  // namespace

void handsOnBeforeFrame() {
    if (!handsOnRequested() || !handson::attachToCurrentWindow()) return;
    const handson::Hand h = handson::hand();
    FrameMatrices m;
    double workspace[3];
    if (h.moves != appliedMoves && h.placed && frameMatrices(m) && pixelOnDiagramPlane(m, h.x, h.y, workspace)) {
        appliedMoves = h.moves;
        workspace[2] += h.depthSteps * depthStepMm;
        omniSimMoveDevice(workspace);
    }
    applyButtons();
}

void handsOnDrawOverlay() {
    if (!handsOnRequested() || !handson::attachedWindowIsCurrent()) return;
    FrameMatrices m;
    if (!frameMatrices(m)) return;
    double proxyWorld[3], deviceWorld[3], force[3];
    omniSimGetProxyPositionWorld(proxyWorld);
    omniSimGetDevicePositionWorld(deviceWorld);
    omniSimGetOutputForce(force);

    handson::Feel feel;
    if (!project(m, proxyWorld, feel.proxyX, feel.proxyY) || !project(m, deviceWorld, feel.deviceX, feel.deviceY))
        return;
    // The force is along the workspace axes; the world to workspace fit is a scale, a
    // rotation and a shift, so its transpose turns a workspace direction into a world one.
    const double* w = m.worldToWorkspace;
    const double len = std::sqrt(force[0] * force[0] + force[1] * force[1] + force[2] * force[2]);
    feel.newtons = len;
    if (len > 1e-9) {
        double direction[3], tip[3], tipX, tipY;
        for (int r = 0; r < 3; ++r) direction[r] = w[4 * r] * force[0] + w[4 * r + 1] * force[1] + w[4 * r + 2] * force[2];
        const double d = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
        // A short step along it (a hundredth of half the window's height) gives its direction on the window.
        for (int r = 0; r < 3; ++r) tip[r] = deviceWorld[r] + 0.01 * direction[r] / d;
        if (d > 1e-12 && project(m, tip, tipX, tipY)) {
            feel.forceX = tipX - feel.deviceX;
            feel.forceY = tipY - feel.deviceY;
        }
    }
    feel.label = label();
    handson::showOverlay(feel);
}

}  // namespace omnisim

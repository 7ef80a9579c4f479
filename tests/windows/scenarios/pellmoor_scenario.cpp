// A scripted editor and hand on Pellmoor.dll and the simulated Omni's HD.dll
// and HL.dll, in the Java world of ../javaworld: start-up, a touch, an
// attraction, a selection, a pick-up, a carry and a drop, the edge-mode
// button, a diagram change while frames run, the refusals of a second start
// and of Tarnwell, the shutdown and a second run in the same process.
//
//   pellmoor_scenario <Pellmoor.dll> <Tarnwell.dll>   ends with "N passed, N failed, N skipped"
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <OmniSim/OmniSim.h>

#include "JavaHost.h"
#include "Report.h"
#include "ScriptSupport.h"

using jw::check;
using jw::Command;
using jw::Object;

namespace {

constexpr int width = 640, height = 480;
// The most the Omni gives, newtons.
constexpr double maxForce = 3.3;

struct Omni {
    decltype(&omniSimIsDeviceInitialized) isDeviceInitialized;
    decltype(&omniSimMoveDevice) moveDevice;
    decltype(&omniSimMoveDeviceToDiagramPixel) moveToDiagramPixel;
    decltype(&omniSimGetDevicePosition) devicePosition;
    decltype(&omniSimGetDevicePositionWorld) devicePositionWorld;
    decltype(&omniSimSetButton) setButton;
    decltype(&omniSimWaitFrames) waitFrames;
    decltype(&omniSimGetEffects) effects;
    decltype(&omniSimGetEffectsForce) effectsForce;
    decltype(&omniSimGetServoTicks) servoTicks;
    decltype(&omniSimGetNonFiniteForceCount) nonFiniteForces;
    decltype(&omniSimGetLargestForce) largestForce;

    explicit Omni(HMODULE hl)
    {
        script::bind(isDeviceInitialized, hl, "omniSimIsDeviceInitialized");
        script::bind(moveDevice, hl, "omniSimMoveDevice");
        script::bind(moveToDiagramPixel, hl, "omniSimMoveDeviceToDiagramPixel");
        script::bind(devicePosition, hl, "omniSimGetDevicePosition");
        script::bind(devicePositionWorld, hl, "omniSimGetDevicePositionWorld");
        script::bind(setButton, hl, "omniSimSetButton");
        script::bind(waitFrames, hl, "omniSimWaitFrames");
        script::bind(effects, hl, "omniSimGetEffects");
        script::bind(effectsForce, hl, "omniSimGetEffectsForce");
        script::bind(servoTicks, hl, "omniSimGetServoTicks");
        script::bind(nonFiniteForces, hl, "omniSimGetNonFiniteForceCount");
        script::bind(largestForce, hl, "omniSimGetLargestForce");
    }
};

Omni* omni;

void frames(int n)
{
    if (!omni->waitFrames(n, 5000))
        jw::abortRun("Pellmoor ran no frame for 5 s");
}

void click(int button)
{
    omni->setButton(button, 1);
    frames(2);
    omni->setButton(button, 0);
    frames(2);
}

bool effectRuns(const char* type)
{
    OmniSimEffectInfo effects[8];
    const int n = omni->effects(effects, 8);
    for (int i = 0; i < n && i < 8; ++i)
        if (std::strcmp(effects[i].type, type) == 0)
            return true;
    return false;
}

// Waits up to two seconds of frames for the effect to run, or to stop.
// Effects start and stop over about 100 ms of frames: wait by the clock, up to 2 s.
bool awaitEffect(const char* type, bool running)
{
    const ULONGLONG deadline = GetTickCount64() + 2000;
    do {
        if (effectRuns(type) == running)
            return true;
        frames(1);
    } while (GetTickCount64() < deadline);
    return effectRuns(type) == running;
}

// The device's place in window pixels: one world unit is half the window's height.
void handPixel(double& x, double& y)
{
    double w[3];
    omni->devicePositionWorld(w);
    x = w[0] * height / 2;
    y = -w[1] * height / 2;
}

// The hand on the diagram at (x, y), moving there in small steps as a hand glides.
void glide(double fromX, double fromY, double toX, double toY)
{
    const int steps = static_cast<int>(std::ceil(std::hypot(toX - fromX, toY - fromY) / 4));
    for (int i = 1; i <= steps; ++i) {
        omni->moveToDiagramPixel(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        frames(2);
    }
}

double x(Object* o) { return jw::fieldOf(o, "x").d; }
double y(Object* o) { return jw::fieldOf(o, "y").d; }
int hapticId(Object* o) { return jw::fieldOf(o, "hapticId").i; }

// What the editor does with the commands: a selection is answered with a
// pick-up, a drop moves the node and its edge ends.
struct Editor {
    jw::CommandLog log;
    jw::HapticsHost* haptics = nullptr;

    void handle(const Command& c)
    {
        if (c.cmd == 'c' || c.cmd == 'm') {
            jw::Synchronized s(haptics->monitor());
            Object* nodes = haptics->nodes();
            for (jint i = 0; i < jw::listSize(nodes); ++i) {
                Object* n = jw::listGet(nodes, i);
                if (jw::fieldOf(n, "diagramId").i != c.element)
                    continue;
                if (c.cmd == 'c')
                    haptics->requestPickUp(hapticId(n));
                else
                    jw::moveNode(haptics->edges(), n, c.x, c.y);
            }
        }
        log.add(c);
    }
};

void giveIds(jw::HapticsHost& pellmoor, std::initializer_list<Object*> elements)
{
    for (Object* e : elements)
        jw::fieldOf(e, "hapticId").i = pellmoor.newHapticId();
}

// Touches the node from wherever the hand is: 's' then 't' with its diagram id.
void touch(jw::CommandLog& log, Object* node, const std::string& what)
{
    const int mark = log.size();
    omni->moveToDiagramPixel(x(node), y(node));
    const int id = jw::fieldOf(node, "diagramId").i;
    const int s = script::expect(log, mark, 's', id, what + ", announced");
    const int t = script::expect(log, mark, 't', id, what + ", touched");
    check(s >= 0 && t > s, what + ": 's' came before 't'");
}

void checkRunEnd(jw::HapticsHost& pellmoor, jw::OutputCapture& out, size_t run)
{
    check(pellmoor.shutdown(10000), "shutdown: initOmni returns within 10 s");
    check(pellmoor.result() == 0, "shutdown: initOmni returns 0 (it returned " + std::to_string(pellmoor.result()) + ")");
    check(out.awaitCount("freeing haptic resources\n", run, 2000) && out.count("freeing haptic resources\n") == run,
          "shutdown: \"freeing haptic resources\" printed once for this run");
    check(omni->isDeviceInitialized() == 0, "shutdown: the device is disabled");
    script::checkEntryPointLeftCleanly(pellmoor, "initOmni");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pellmoor_scenario <Pellmoor.dll> <Tarnwell.dll>\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    jw::startWatchdog(150);
    jw::reportToPresentOutput();
    jw::OutputCapture out(1), err(2);
    jw::note(std::string(script::underWine() ? "under Wine" : "on Windows") + ", " +
             std::to_string(8 * sizeof(void*)) + "-bit");

    HMODULE pellmoorDll = script::loadLibrary(argv[1]);
    HMODULE tarnwellDll = script::loadLibrary(argv[2]);
    const FARPROC initOmni = script::entryPoint(pellmoorDll, "Java_veltra_haptics_Pellmoor_initOmni");
    const FARPROC initFalcon = script::entryPoint(tarnwellDll, "Java_veltra_haptics_Tarnwell_initFalcon");
    Omni simulated(GetModuleHandleA("HL.dll"));
    omni = &simulated;

    Editor editor;
    jw::Listener listener([&editor](const Command& c) { editor.handle(c); });
    listener.startListening();
    jw::HapticsHost pellmoor(jw::HapticsHost::pellmoor, initOmni, listener);
    editor.haptics = &pellmoor;
    jw::CommandLog& log = editor.log;

    // ---- Start-up ----
    const bool ready = pellmoor.start(width, height);
    check(ready && pellmoor.field("hapticInitFailed").z == 0, "start-up: the device is ready, hapticInitFailed false");
    check(out.await("Omni Haptic device successfully initialized\n", 2000), "start-up: the success line");
    if (!ready)
        jw::abortRun("Pellmoor did not start");

    Object* a = jw::newNode(1, 160, 160);
    Object* b = jw::newNode(2, 480, 330);
    Object* ab = jw::newEdge(11, a, b, 0xFFFF);
    giveIds(pellmoor, {a, b, ab});
    {
        jw::Synchronized s(pellmoor.monitor());
        jw::listAdd(pellmoor.nodes(), a);
        jw::listAdd(pellmoor.nodes(), b);
        jw::listAdd(pellmoor.edges(), ab);
    }
    frames(3);

    // ---- A node touched ----
    touch(log, a, "node 1 touched");

    // ---- Attraction: the pull leads the hand to node 2 ----
    omni->moveToDiagramPixel(320, 430);
    frames(5);
    int mark = log.size();
    pellmoor.attractTo(hapticId(b));
    // The pull builds up over about 100 ms of frames: wait for it, not for a count of frames.
    double f[3], hx, hy;
    const ULONGLONG buildUpDeadline = GetTickCount64() + 2000;
    do {
        frames(1);
        omni->effectsForce(f);
    } while (std::hypot(f[0], f[1]) <= 0.05 && GetTickCount64() < buildUpDeadline);
    handPixel(hx, hy);
    const double towards = f[0] * (x(b) - hx) - f[1] * (y(b) - hy);
    check(std::hypot(f[0], f[1]) > 0.05 && towards > 0, "attraction: the device pulls towards node 2 (" +
                                                            std::to_string(std::hypot(f[0], f[1])) + " N)");
    const ULONGLONG pullDeadline = GetTickCount64() + 20000;
    auto arrived = [&] { return log.await(mark, [](const Command& c) { return c.cmd == 't' && c.element == 2; }, 0) >= 0; };
    while (!arrived() && GetTickCount64() < pullDeadline) {
        omni->effectsForce(f);
        const double len = std::hypot(f[0], f[1]);
        if (len > 1e-6) {
            double p[3];
            omni->devicePosition(p);
            const double step[3] = {p[0] + f[0] / len * 1.5, p[1] + f[1] / len * 1.5, p[2]};
            omni->moveDevice(step);
        }
        frames(2);
    }
    script::expect(log, mark, 't', 2, "attraction: the pull led the hand to node 2", 0);
    check(awaitEffect("HL_EFFECT_CONSTANT", false), "attraction: the pull stops once node 2 is reached");

    // ---- Selection, pick-up, carry and drop ----
    mark = log.size();
    click(1);
    script::expect(log, mark, 'c', 2, "selection of node 2");
    check(awaitEffect("HL_EFFECT_SPRING", true), "pick-up: a spring takes hold of the hand");
    mark = log.size();
    // Motion events come every 5 mm of the proxy's travel, 'g' 3 at every fifth.
    glide(x(b), y(b), 300, 440);
    glide(300, 440, 400, 420);
    script::expect(log, mark, 'g', 3, "carry: moving while carrying");
    mark = log.size();
    click(1);
    const int drop = script::expect(log, mark, 'm', 2, "drop of node 2");
    if (drop >= 0) {
        const Command m = log.at(drop);
        check(std::fabs(m.x - 400) < 12 && std::fabs(m.y - 420) < 12 && m.startX == 0 && m.startY == 0,
              "drop: at the drop point (" + std::to_string(m.x) + ", " + std::to_string(m.y) + "), no start point");
    }
    check(awaitEffect("HL_EFFECT_SPRING", false), "drop: the spring lets go");

    // ---- The edge-mode button ----
    mark = log.size();
    click(2);
    script::expect(log, mark, 'g', 0, "edge-mode button, first press");
    mark = log.size();
    click(2);
    script::expect(log, mark, 'g', 1, "edge-mode button, second press");

    // ---- A diagram change while frames run ----
    Object* c = jw::newNode(3, 480, 110);
    giveIds(pellmoor, {c});
    {
        jw::Synchronized s(pellmoor.monitor());
        jw::listAdd(pellmoor.nodes(), c);
        jw::listRemove(pellmoor.edges(), ab);
    }
    pellmoor.dumpHapticId(hapticId(ab));
    touch(log, c, "diagram change: the new node 3 touched");

    // ---- A second start, and Tarnwell, refused while Pellmoor runs ----
    jw::HapticsHost again(jw::HapticsHost::pellmoor, initOmni, listener);
    check(!again.start(width, height) && again.shutdown(10000) && again.result() == -1 &&
              again.field("hapticInitFailed").z == 1,
          "a second initOmni while one runs: -1, hapticInitFailed true");
    check(err.await("Pellmoor cannot start: it is running already", 2000), "a second initOmni: its refusal line");
    jw::HapticsHost tarnwell(jw::HapticsHost::tarnwell, initFalcon, listener);
    check(!tarnwell.start(width, height) && tarnwell.shutdown(10000) && tarnwell.result() == -1 &&
              tarnwell.field("initFailed").z == 1,
          "initFalcon while Pellmoor runs: -1, initFailed true");
    check(err.await("Tarnwell cannot start: another haptics library is running in this process", 2000),
          "initFalcon while Pellmoor runs: its refusal line");
    check(omni->waitFrames(5, 5000) == 1, "Pellmoor runs on after both refusals");

    // ---- The servo loop and the forces ----
    // Its 1 ms steps, over half a second: a sleep as coarse as Windows' default timer
    // (15.6 ms) would give about 64 a second.
    const long long ticksBefore = omni->servoTicks();
    const ULONGLONG since = GetTickCount64();
    Sleep(500);
    const double servoRate = 1000.0 * static_cast<double>(omni->servoTicks() - ticksBefore) /
                             static_cast<double>(GetTickCount64() - since);
    check(servoRate > 300, "the servo loop runs its 1 ms steps (" + std::to_string(servoRate) + " a second)");
    check(omni->nonFiniteForces() == 0 && omni->largestForce() <= maxForce + 1e-9,
          "every force the device was handed is finite and at most 3.3 N (largest " +
              std::to_string(omni->largestForce()) + " N)");

    // ---- Shutdown, and a second run in the same process ----
    checkRunEnd(pellmoor, out, 1);
    // The ids of the first run belong to its HL context: the diagram comes back with fresh ones.
    {
        jw::Synchronized s(pellmoor.monitor());
        jw::listRemove(pellmoor.nodes(), a);
        jw::listRemove(pellmoor.nodes(), b);
        jw::listRemove(pellmoor.nodes(), c);
    }
    check(pellmoor.start(width, height), "second run: the device is ready again");
    check(out.awaitCount("Omni Haptic device successfully initialized\n", 2, 2000),
          "second run: the success line again");
    giveIds(pellmoor, {a, b, c});
    {
        jw::Synchronized s(pellmoor.monitor());
        jw::listAdd(pellmoor.nodes(), a);
        jw::listAdd(pellmoor.nodes(), b);
        jw::listAdd(pellmoor.nodes(), c);
    }
    frames(3);
    touch(log, a, "second run: node 1 touched");
    checkRunEnd(pellmoor, out, 2);

    listener.stopListening();
    return jw::finish();
}

// A scripted editor and hand on Tarnwell.dll and the simulated Falcon, in the
// Java world of ../javaworld: start-up, a touch, an attraction, a selection, a
// pick-up, a carry and a drop, the edge-mode button, a diagram change while
// frames run, the refusals of a second start and of Pellmoor, the device's loop
// rate, the shutdown and a second run in the same process.
//
//   tarnwell_scenario <Tarnwell.dll> <Pellmoor.dll> [<VeltraFalconDevice.dll>]
//
// On the HAPI stand-in the simulated Falcon is inside the HAPI.dll that Tarnwell.dll
// loads; on the real HAPI it is a device DLL of its own, given third, which registers
// the device with HAPI as it loads. Ends with "N passed, N failed, N skipped".
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <FalconSim/FalconSim.h>

#include "JavaHost.h"
#include "Report.h"
#include "ScriptSupport.h"

using jw::check;
using jw::Command;
using jw::Object;

namespace {

constexpr int width = 640, height = 480;
constexpr int button1 = 1, buttonEdgeMode = 4;

struct Falcon {
    decltype(&falconSimSetPosition) setPosition;
    decltype(&falconSimGetPosition) position;
    decltype(&falconSimSetButtons) setButtons;
    decltype(&falconSimIsRunning) isRunning;
    decltype(&falconSimTickCount) ticks;
    decltype(&falconSimWaitFrames) waitFrames;
    decltype(&falconSimWaitTicks) waitTicks;
    decltype(&falconSimWaitTransfersTaken) waitTransfersTaken;
    decltype(&falconSimSecondsSinceTransfer) secondsSinceTransfer;
    decltype(&falconSimActiveEffects) activeEffects;
    decltype(&falconSimOutputForce) outputForce;
    decltype(&falconSimNonFiniteForceCount) nonFiniteForces;
    decltype(&falconSimLargestForce) largestForce;
    decltype(&falconSimHapticsRate) hapticsRate;
    decltype(&falconSimLoopStats) loopStats;

    explicit Falcon(HMODULE hapi)
    {
        script::bind(setPosition, hapi, "falconSimSetPosition");
        script::bind(position, hapi, "falconSimGetPosition");
        script::bind(setButtons, hapi, "falconSimSetButtons");
        script::bind(isRunning, hapi, "falconSimIsRunning");
        script::bind(ticks, hapi, "falconSimTickCount");
        script::bind(waitFrames, hapi, "falconSimWaitFrames");
        script::bind(waitTicks, hapi, "falconSimWaitTicks");
        script::bind(waitTransfersTaken, hapi, "falconSimWaitTransfersTaken");
        script::bind(secondsSinceTransfer, hapi, "falconSimSecondsSinceTransfer");
        script::bind(activeEffects, hapi, "falconSimActiveEffects");
        script::bind(outputForce, hapi, "falconSimOutputForce");
        script::bind(nonFiniteForces, hapi, "falconSimNonFiniteForceCount");
        script::bind(largestForce, hapi, "falconSimLargestForce");
        script::bind(hapticsRate, hapi, "falconSimHapticsRate");
        script::bind(loopStats, hapi, "falconSimLoopStats");
    }
};

Falcon* falcon;

// n frames, and the haptics loop run once with what they handed it (transferObjects
// returns before the loop takes the objects, as in HAPI).
void frames(int n)
{
    if (!falcon->waitFrames(n, 5.0))
        jw::abortRun("Tarnwell ran no frame for 5 s");
    if (!falcon->waitTransfersTaken(5.0) || !falcon->waitTicks(2, 5.0))
        jw::abortRun("Tarnwell's haptics loop stopped");
}

// Frames, until the device has ended its blend to the latest scene: Tarnwell blends each
// new scene in over 0.1 s from the loop that takes it, and hands over a scene that came
// during a blend after it.
void sceneSettled()
{
    frames(3);
    const auto blending = [] {
        const double since = falcon->secondsSinceTransfer();
        return since >= 0 && since < 0.13;
    };
    while (blending()) {
        while (blending())
            if (!falcon->waitTicks(8, 5.0))
                jw::abortRun("Tarnwell's haptics loop stopped");
        frames(3);
    }
}

void press(int button)
{
    falcon->setButtons(button);
    frames(3);
    falcon->setButtons(0);
    frames(3);
}

// The library maps the window's longer side onto 0.1 m, centred on the device's origin.
void toDevice(double x, double y, double out[2])
{
    const double span = width > height ? width : height;
    out[0] = 0.1 * x / span - 0.05;
    out[1] = 0.1 * (height - y) / span - 0.05;
}

void handAt(double x, double y)
{
    double d[2];
    toDevice(x, y, d);
    falcon->setPosition(d[0], d[1], 0);
}

void handPixel(double& x, double& y)
{
    const double span = width > height ? width : height;
    double p[3];
    falcon->position(p);
    x = 10 * span * (p[0] + 0.05);
    y = height - 10 * span * (p[1] + 0.05);
}

void glide(double fromX, double fromY, double toX, double toY)
{
    const int steps = static_cast<int>(std::ceil(std::hypot(toX - fromX, toY - fromY) / 4));
    for (int i = 1; i <= steps; ++i) {
        handAt(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        frames(2);
    }
}

bool springRuns()
{
    FalconSimEffect effects[16];
    const int n = falcon->activeEffects(effects, 16);
    for (int i = 0; i < n && i < 16; ++i)
        if (effects[i].type == FALCON_SIM_EFFECT_SPRING)
            return true;
    return false;
}

double x(Object* o) { return jw::fieldOf(o, "x").d; }
double y(Object* o) { return jw::fieldOf(o, "y").d; }

// What the editor does with the commands: a selection is answered with a
// pick-up, a drop moves the node and its edge ends and marks the diagram changed.
struct Editor {
    jw::CommandLog log;
    jw::HapticsHost* haptics = nullptr;

    void handle(const Command& c)
    {
        if (c.cmd == 'c')
            haptics->requestPickUp(c.element);
        if (c.cmd == 'm') {
            jw::Synchronized s(haptics->monitor());
            Object* nodes = haptics->nodes();
            for (jint i = 0; i < jw::listSize(nodes); ++i) {
                Object* n = jw::listGet(nodes, i);
                if (jw::fieldOf(n, "hapticId").i == c.element)
                    jw::moveNode(haptics->edges(), n, c.x, c.y);
            }
            haptics->diagramChanged();
        }
        log.add(c);
    }
};

// Haptic ids are the diagram ids here.
Object* element(Object* e)
{
    jw::fieldOf(e, "hapticId").i = jw::fieldOf(e, "diagramId").i;
    return e;
}

void touch(jw::CommandLog& log, Object* node, const std::string& what)
{
    const int mark = log.size();
    double fromX, fromY;
    handPixel(fromX, fromY);
    glide(fromX, fromY, x(node), y(node));
    const int id = jw::fieldOf(node, "hapticId").i;
    const int s = script::expect(log, mark, 's', id, what + ", announced");
    const int t = script::expect(log, mark, 't', id, what + ", touched");
    check(s >= 0 && t > s, what + ": 's' came before 't'");
}

double secondsNow()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Loops a second of the device's haptics thread over at least `seconds`.
double loopRate(double seconds)
{
    const long long firstTick = falcon->ticks();
    const double start = secondsNow();
    while (secondsNow() - start < seconds) {
        if (!falcon->waitTicks(100, 5.0))
            jw::abortRun("the device's loop stopped");
    }
    return static_cast<double>(falcon->ticks() - firstTick) / (secondsNow() - start);
}

void checkRunEnd(jw::HapticsHost& tarnwell)
{
    check(tarnwell.shutdown(10000), "shutdown: initFalcon returns within 10 s");
    check(tarnwell.result() == 0, "shutdown: initFalcon returns 0 (it returned " + std::to_string(tarnwell.result()) + ")");
    check(falcon->isRunning() == 0, "shutdown: the device's loop has stopped");
    script::checkEntryPointLeftCleanly(tarnwell, "initFalcon");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tarnwell_scenario <Tarnwell.dll> <Pellmoor.dll> [<VeltraFalconDevice.dll>]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    jw::startWatchdog(150);
    jw::reportToPresentOutput();
    jw::OutputCapture out(1), err(2);
    const bool realHapi = argc == 4;
    jw::note(std::string(script::underWine() ? "under Wine" : "on Windows") + ", " +
             std::to_string(8 * sizeof(void*)) + "-bit, " + (realHapi ? "on the real HAPI" : "on the HAPI stand-in"));

    HMODULE tarnwellDll = script::loadLibrary(argv[1]);
    HMODULE pellmoorDll = script::loadLibrary(argv[2]);
    const FARPROC initFalcon = script::entryPoint(tarnwellDll, "Java_veltra_haptics_Tarnwell_initFalcon");
    const FARPROC initOmni = script::entryPoint(pellmoorDll, "Java_veltra_haptics_Pellmoor_initOmni");
    Falcon simulated(realHapi ? script::loadLibrary(argv[3]) : GetModuleHandleA("HAPI.dll"));
    falcon = &simulated;

    Editor editor;
    jw::Listener listener([&editor](const Command& c) { editor.handle(c); });
    listener.startListening();
    jw::HapticsHost tarnwell(jw::HapticsHost::tarnwell, initFalcon, listener);
    editor.haptics = &tarnwell;
    jw::CommandLog& log = editor.log;

    // ---- Start-up ----
    const bool ready = tarnwell.start(width, height);
    check(ready && tarnwell.field("initFailed").z == 0, "start-up: the device is ready, initFailed false");
    check(out.await("Falcon haptic device successfully initialized\n", 2000), "start-up: the success line");
    if (!ready)
        jw::abortRun("Tarnwell did not start");

    Object* a = element(jw::newNode(1, 160, 160));
    Object* b = element(jw::newNode(2, 480, 330));
    Object* ab = element(jw::newEdge(11, a, b, 0xFFFF));
    {
        jw::Synchronized s(tarnwell.monitor());
        jw::listAdd(tarnwell.nodes(), a);
        jw::listAdd(tarnwell.nodes(), b);
        jw::listAdd(tarnwell.edges(), ab);
        tarnwell.diagramChanged();
    }
    frames(3);

    // ---- A node touched ----
    touch(log, a, "node 1 touched");

    // ---- Attraction: the pull leads the hand to node 2 ----
    handAt(320, 430);
    frames(5);
    int mark = log.size();
    tarnwell.attractTo(2);
    sceneSettled();
    double f[3], p[3], target[2];
    falcon->outputForce(f);
    falcon->position(p);
    toDevice(x(b), y(b), target);
    const double towards = f[0] * (target[0] - p[0]) + f[1] * (target[1] - p[1]);
    check(springRuns() && towards > 0, "attraction: a spring pulls towards node 2 (" +
                                           std::to_string(std::hypot(f[0], f[1])) + " N)");
    const ULONGLONG pullDeadline = GetTickCount64() + 20000;
    auto arrived = [&] { return log.await(mark, [](const Command& c) { return c.cmd == 't' && c.element == 2; }, 0) >= 0; };
    while (!arrived() && GetTickCount64() < pullDeadline) {
        falcon->outputForce(f);
        double dx = f[0] * 0.001, dy = f[1] * 0.001;
        const double step = std::hypot(dx, dy);
        if (step > 0.0015) {
            dx *= 0.0015 / step;
            dy *= 0.0015 / step;
        }
        falcon->position(p);
        falcon->setPosition(p[0] + dx, p[1] + dy, 0);
        frames(2);
    }
    script::expect(log, mark, 't', 2, "attraction: the pull led the hand to node 2", 0);

    // ---- Selection, pick-up, carry and drop ----
    mark = log.size();
    press(button1);
    script::expect(log, mark, 'c', 2, "selection of node 2");
    sceneSettled();
    check(springRuns(), "pick-up: a spring holds the hand");
    mark = log.size();
    glide(x(b), y(b), 300, 420);
    script::expect(log, mark, 'g', 3, "carry: moving while carrying");
    mark = log.size();
    press(button1);
    const int drop = script::expect(log, mark, 'm', 2, "drop of node 2");
    if (drop >= 0) {
        const Command m = log.at(drop);
        check(std::fabs(m.x - 300) < 12 && std::fabs(m.y - 420) < 12,
              "drop: at the drop point (" + std::to_string(m.x) + ", " + std::to_string(m.y) + ")");
    }

    // ---- The edge-mode button ----
    mark = log.size();
    press(buttonEdgeMode);
    script::expect(log, mark, 'g', 1, "edge-mode button, first press: firm edges");
    mark = log.size();
    press(buttonEdgeMode);
    script::expect(log, mark, 'g', 0, "edge-mode button, second press: soft edges");

    // ---- A diagram change while frames run ----
    Object* c = element(jw::newNode(3, 480, 110));
    {
        jw::Synchronized s(tarnwell.monitor());
        jw::listAdd(tarnwell.nodes(), c);
        jw::listRemove(tarnwell.edges(), ab);
        tarnwell.diagramChanged();
    }
    touch(log, c, "diagram change: the new node 3 touched");

    // ---- A second start, and Pellmoor, refused while Tarnwell runs ----
    jw::HapticsHost again(jw::HapticsHost::tarnwell, initFalcon, listener);
    check(!again.start(width, height) && again.shutdown(10000) && again.result() == -1 &&
              again.field("initFailed").z == 1,
          "a second initFalcon while one runs: -1, initFailed true");
    check(err.await("Tarnwell cannot start: it is running already", 2000), "a second initFalcon: its refusal line");
    jw::HapticsHost pellmoor(jw::HapticsHost::pellmoor, initOmni, listener);
    check(!pellmoor.start(width, height) && pellmoor.shutdown(10000) && pellmoor.result() == -1 &&
              pellmoor.field("hapticInitFailed").z == 1,
          "initOmni while Tarnwell runs: -1, hapticInitFailed true");
    check(err.await("Pellmoor cannot start: another haptics library is running in this process", 2000),
          "initOmni while Tarnwell runs: its refusal line");
    check(falcon->waitFrames(5, 5.0) == 1, "Tarnwell runs on after both refusals");

    // ---- The device's loop rate ----
    // Both HAPIs pace the loop as H3DUtil's Windows thread does: a one-shot timer due a
    // period less 40 us after each wake, late periods never made up. So the loop runs
    // below the asked rate (a loop that catches up keeps it), and far above the 64 a
    // second that Windows' default 15.6 ms timer would allow.
    FalconSimLoopStats asked;
    falcon->loopStats(&asked);
    const double askedRate = 1 / asked.nominalPeriod;
    const double rate = loopRate(2.0);
    jw::note("the device's loop over 2 s: " + std::to_string(rate) + " loops a second (" +
             std::to_string(askedRate) + " asked)");
    check(rate > 250 && rate < 0.99 * askedRate,
          "the device's loop runs below the asked " + std::to_string(askedRate) +
              " loops a second and above 250, as a timer re-armed after each wake gives: " + std::to_string(rate));

    // ---- Forces and the device's loop ----
    jw::note("the device's loop: " + std::to_string(falcon->ticks()) + " loops, " +
             std::to_string(falcon->hapticsRate()) + " per second at the end");
    FalconSimLoopStats loop;
    falcon->loopStats(&loop);
    jw::note("loop periods: " + std::to_string(loop.periods) + ", mean " + std::to_string(loop.meanPeriod * 1e3) +
             " ms, min " + std::to_string(loop.minPeriod * 1e3) + " ms, max " + std::to_string(loop.maxPeriod * 1e3) +
             " ms, within 0.5 ms: " + std::to_string(loop.periodsWithinHalfMs));
    check(falcon->ticks() > 100, "the device's loop ran");
    // A sleep as coarse as Windows' default timer (15.6 ms) would show here.
    check(loop.periods > 0 && loop.meanPeriod < 0.004,
          "the device's loop steps finer than Windows' default timer: mean period " +
              std::to_string(loop.meanPeriod * 1e3) + " ms");
    check(falcon->nonFiniteForces() == 0 && falcon->largestForce() <= FALCON_SIM_MAX_FORCE + 1e-9,
          "every force the device was handed is finite and at most 8.9 N (largest " +
              std::to_string(falcon->largestForce()) + " N)");

    // ---- Shutdown, and a second run in the same process ----
    checkRunEnd(tarnwell);
    check(tarnwell.start(width, height), "second run: the device is ready again");
    check(out.awaitCount("Falcon haptic device successfully initialized\n", 2, 2000),
          "second run: the success line again");
    frames(3);
    touch(log, a, "second run: node 1 touched");
    checkRunEnd(tarnwell);

    listener.stopListening();
    return jw::finish();
}

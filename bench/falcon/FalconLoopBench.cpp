// The simulated Falcon's haptics loop at 1024 Hz with a line set of 100, 1,000
// and 10,000 segments (plus a point set of a tenth as many nodes), while a hand
// moves the device over the diagram: loop rate, period jitter and the cost of
// one loop (the device read, the force evaluation, the renderer and the output).
//
//   falcon_loop_bench [seconds per size, default 10]
//
// Target: 1024 Hz held with at least 99.9 % of periods within +-0.5 ms at
// 10,000 segments. HAPI's line and point sets, as these, ask every primitive each
// loop, so the work of a loop grows with the diagram (Tarnwell's constraints search
// a tree instead: bench_effects).
#include <FalconSim/FalconSim.h>
#include <HAPI/AnyHapticsDevice.h>
#include <HAPI/GodObjectRenderer.h>
#include <HAPI/HapticLineSet.h>
#include <HAPI/HapticPointSet.h>
#include <HAPI/HapticShapeConstraint.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

using HAPI::Vec3;
using HAPI::Collision::LineSegment;
using HAPI::Collision::Point;
using Clock = std::chrono::steady_clock;

namespace {

// A diagram-like layout: nodes scattered over the 0.1 m workspace square at
// z = 0, edges of three segments (two bends) from a node to one of its four
// nearest neighbours, as diagram edges mostly join nearby nodes.
void makeDiagram(int segments, std::vector<LineSegment>& lines, std::vector<Point>& nodes, std::mt19937& random)
{
    std::uniform_real_distribution<double> coordinate(-0.05, 0.05);
    std::uniform_real_distribution<double> bend(-0.002, 0.002);
    const int nodeCount = std::max(5, segments / 10);
    for (int i = 0; i < nodeCount; ++i)
        nodes.emplace_back(Vec3(coordinate(random), coordinate(random), 0));
    std::vector<std::vector<int>> neighbours(nodeCount);
    for (int i = 0; i < nodeCount; ++i) {
        std::vector<int> order;
        for (int j = 0; j < nodeCount; ++j)
            if (j != i)
                order.push_back(j);
        std::partial_sort(order.begin(), order.begin() + 4, order.end(), [&](int a, int b) {
            return (nodes[a].position - nodes[i].position).lengthSqr() < (nodes[b].position - nodes[i].position).lengthSqr();
        });
        neighbours[i].assign(order.begin(), order.begin() + 4);
    }
    std::uniform_int_distribution<int> pickNode(0, nodeCount - 1);
    std::uniform_int_distribution<int> pickNeighbour(0, 3);
    while (static_cast<int>(lines.size()) < segments) {
        const int from = pickNode(random);
        Vec3 a = nodes[from].position;
        const Vec3 b = nodes[neighbours[from][pickNeighbour(random)]].position;
        const int pieces = 3;
        for (int k = 1; k <= pieces && static_cast<int>(lines.size()) < segments; ++k) {
            Vec3 next = a + (b - a) * (1.0 / (pieces - k + 1));
            if (k < pieces)
                next += Vec3(bend(random), bend(random), 0);
            lines.emplace_back(a, next);
            a = next;
        }
    }
}

double nanosecondsPerCall(const std::function<void()>& call, int calls)
{
    const auto t0 = Clock::now();
    for (int i = 0; i < calls; ++i)
        call();
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / calls;
}

void runSize(int segments, double seconds)
{
    std::mt19937 random(1234 + segments);
    std::vector<LineSegment> lines;
    std::vector<Point> nodes;
    makeDiagram(segments, lines, nodes, random);

    // One closest-point query, as the edge constraint makes it each loop.
    HAPI::HapticLineSet probe(lines, nullptr);
    std::uniform_real_distribution<double> coordinate(-0.05, 0.05);
    std::vector<Vec3> queries;
    for (int i = 0; i < 4096; ++i)
        queries.emplace_back(coordinate(random), coordinate(random), coordinate(random) * 0.1);
    std::size_t q = 0;
    Vec3 sink;
    const double treeNs = nanosecondsPerCall(
        [&] {
            Vec3 cp, n, tc;
            probe.closestPoint(queries[q++ & 4095], cp, n, tc);
            sink += cp;
        },
        200000);
    const double scanNs = nanosecondsPerCall(
        [&] {
            const Vec3& p = queries[q++ & 4095];
            double best = 1e30;
            for (LineSegment& l : lines) {
                Vec3 cp, n, tc;
                l.closestPoint(p, cp, n, tc);
                best = std::min(best, (p - cp).lengthSqr());
            }
            sink.x += best;
        },
        segments >= 10000 ? 2000 : 20000);

    HAPI::AnyHapticsDevice device;
    device.setHapticsRenderer(new HAPI::GodObjectRenderer());
    if (device.initDevice(1024) != HAPI::HAPIHapticsDevice::SUCCESS) {
        std::fprintf(stderr, "initDevice failed: %s\n", device.getLastErrorMsg().c_str());
        std::exit(1);
    }
    device.enableDevice();
    device.addEffect(new HAPI::HapticShapeConstraint(new HAPI::HapticLineSet(lines, nullptr), 100.0));
    device.addEffect(new HAPI::HapticShapeConstraint(new HAPI::HapticPointSet(nodes, nullptr), 20.0));
    device.transferObjects();

    // The hand: a slow Lissajous sweep over the whole workspace, updated every millisecond.
    std::atomic<bool> moving{true};
    std::thread hand([&] {
        const auto start = Clock::now();
        while (moving) {
            const double t = std::chrono::duration<double>(Clock::now() - start).count();
            falconSimSetPosition(0.045 * std::sin(1.3 * t), 0.045 * std::sin(0.7 * t + 0.5), 0.002 * std::sin(5 * t));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    falconSimWaitTicks(200, 5.0); // let the first transfer and the warm-up pass
    falconSimResetLoopStats();
    const long long ticks0 = falconSimTickCount();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long long ticks = falconSimTickCount() - ticks0;
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    FalconSimLoopStats s;
    falconSimLoopStats(&s);
    const double rate = device.getHapticsRate();
    moving = false;
    hand.join();
    device.releaseDevice();

    const double within = s.periods ? 100.0 * s.periodsWithinHalfMs / s.periods : 0;
    std::printf("%6d segments %5d nodes | loop %7.1f Hz (HAPI rate %7.1f) | periods %lld, within +-0.5 ms %8.4f %%, "
                "min %.3f ms, mean %.4f ms, max %.3f ms | loop work mean %6.2f us, max %7.2f us | "
                "closestPoint tree %7.0f ns, linear scan %9.0f ns%s\n",
                segments, static_cast<int>(nodes.size()), ticks / elapsed, rate, s.periods, within,
                s.minPeriod * 1e3, s.meanPeriod * 1e3, s.maxPeriod * 1e3, s.meanEvaluation * 1e6,
                s.maxEvaluation * 1e6, treeNs, scanNs, sink.x == 12345.678 ? " " : "");
    const bool rateOk = std::fabs(ticks / elapsed - 1024) < 10;
    const bool jitterOk = within >= 99.9;
    const bool costOk = s.meanEvaluation < 20e-6;
    std::printf("        target: 1024 Hz %s, >= 99.9 %% within +-0.5 ms %s, loop work < 20 us %s\n",
                rateOk ? "met" : "MISSED", jitterOk ? "met" : "MISSED", costOk ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    std::printf("simulated Falcon haptics loop, %.0f s per size\n", seconds);
    for (int segments : {100, 1000, 10000})
        runSize(segments, seconds);
    return 0;
}

// Proxy resolution against a large diagram: 1000 magnetic points and 1000 magnetic
// segments (as the Omni library renders nodes and edges) plus the two plane polygons, in
// workspace millimetres. Prints the time per resolution for a device wandering over the
// diagram, against the budget of a quarter of a 60 fps frame (4.17 ms).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/ProxyResolver.h"

using namespace omnisim;

namespace {

CapturedShape constraint(unsigned id, Geometry g, double snap) {
    CapturedShape s;
    s.id = id;
    s.properties.touchModel = TouchModel::Constraint;
    s.properties.snapDistance = snap;
    s.workspace = std::move(g);
    s.workspaceBounds = boundsOf(s.workspace);
    return s;
}

CapturedShape plane(unsigned id, double z, Face face) {
    CapturedShape s;
    s.id = id;
    s.properties.touchableFace = face;
    Polygon p;
    p.vertices = {{-150, -150, z}, {150, -150, z}, {150, 150, z}, {-150, 150, z}};
    p.normal = polygonNormal(p.vertices);
    s.workspace.polygons = {p};
    s.workspaceBounds = boundsOf(s.workspace);
    return s;
}

}  // namespace

int main() {
    std::vector<CapturedShape> shapes;
    shapes.push_back(plane(1, -0.17, Face::Front));
    shapes.push_back(plane(2, 0.17, Face::Back));
    // 1000 nodes on a 40 x 25 grid 4 mm apart; each edge joins a node to its right-hand or
    // lower neighbour, in two segments through a bend, the way edges with a point between
    // their nodes are drawn.
    std::vector<Vec3> nodes;
    for (int i = 0; i < 1000; ++i) nodes.push_back({-78.0 + (i % 40) * 4.0, -50.0 + (i / 40) * 4.0, 0});
    for (int i = 0; i < 1000; ++i) {
        Geometry g;
        g.points = {nodes[i]};
        shapes.push_back(constraint(100 + i, g, 4.0));
    }
    for (int i = 0; i < 1000; ++i) {
        Vec3 a = nodes[i], b = nodes[(i % 40 == 39) ? (i + 40) % 1000 : i + 1];
        Vec3 bend = (a + b) * 0.5 + Vec3(0, 0.7, 0);
        Geometry g;
        g.segments = {{a, bend}, {bend, b}};
        shapes.push_back(constraint(2000 + i, g, 20.0));
    }
    std::vector<const CapturedShape*> ptrs;
    for (const CapturedShape& s : shapes) ptrs.push_back(&s);

    const int rounds = 2000;
    ResolvedProxy last;
    bool started = false;
    size_t touches = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < rounds; ++k) {
        double t = k * 0.01;
        ProxyInput in;
        in.device = {70 * std::sin(t * 1.3), 45 * std::cos(t * 0.7), 2 * std::sin(t * 5)};
        in.hasPrevious = started;
        in.previousProxy = last.proxy;
        in.hasHolder = last.constrained;
        in.holder = last.holder;
        last = resolveProxy(ptrs, in);
        started = true;
        touches += last.touched.size();
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / rounds;
    std::printf("proxy resolution, 1000 points + 1000 two-segment edges + 2 planes: %.1f us per resolution "
                "(budget 4167 us, a quarter of a 60 fps frame); %.2f touched shapes on average\n",
                us, double(touches) / rounds);
    return 0;
}

/*
 * Turns pairs of an edge's points into haptic line segments: whole, shortened by nodeClearance at
 * node points, or shrunk to one node's place. The EdgeData overloads forward to the others, so
 * both forms give the same result. The hints bound the vertices those pairs can emit.
 */
#include "EdgeSegments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "JoinedPairs.h"

bool edgesRunIntoNodes(EdgeMode mode, CarryStage carry, PullStage pull)
{
    return (mode == EdgeMode::firm && nothingHeld(carry)) || pulling(pull);
}

EdgePoints pointsOf(const EdgeData& edge)
{
    return {edge.xs, edge.ys, edge.nodeStart};
}

int hapticSegment(const EdgeData& edge, uint32_t i, uint32_t j, bool runIntoNodes, SegmentVertex out[2])
{
    return hapticSegment(pointsOf(edge), i, j, runIntoNodes, out);
}

int hapticSegment(const EdgePoints& edge, uint32_t i, uint32_t j, bool runIntoNodes, SegmentVertex out[2])
{
    const SegmentVertex p{edge.xs[i], edge.ys[i]};
    const SegmentVertex q{edge.xs[j], edge.ys[j]};
    // Signed comparisons: a negative nodeStart from Java makes every point a node point.
    const int64_t nodeStart = edge.nodeStart;
    // As i <= j, a j below nodeStart means that both are inner points.
    if (static_cast<int64_t>(j) < nodeStart || runIntoNodes) {
        out[0] = p;
        out[1] = q;
        return 2;
    }
    // The direction runs from q to p, so the shortened segment starts at q's end. With node points
    // p (0, 0) and q (1, 0), ux is -1 and out becomes (0.94, 0), (0.06, 0).
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Coincident points give no direction, and dividing by 0 would put NaN into the vertices.
    if (length == 0)
        return 0;
    const double ux = dx / length;
    const double uy = dy / length;
    // j is a node point here; i is one too unless it lies below nodeStart.
    out[0] = {q.x + nodeClearance * ux, q.y + nodeClearance * uy};
    if (static_cast<int64_t>(i) < nodeStart)
        out[1] = p;
    else
        out[1] = {p.x - nodeClearance * ux, p.y - nodeClearance * uy};
    return 2;
}

int segmentAtNode(const EdgeData& edge, uint32_t i, uint32_t j, SegmentVertex node, SegmentVertex out[2])
{
    return segmentAtNode(pointsOf(edge), i, j, node, out);
}

int segmentAtNode(const EdgePoints& edge, uint32_t i, uint32_t j, SegmentVertex node, SegmentVertex out[2])
{
    const int64_t nodeStart = edge.nodeStart;
    for (const uint32_t k : {i, j}) {
        // The comparison is exact: a node point that is merely close to the node does not count.
        if (static_cast<int64_t>(k) >= nodeStart && edge.xs[k] == node.x && edge.ys[k] == node.y) {
            out[0] = node;
            out[1] = node;
            return 2;
        }
    }
    return 0;
}

int32_t edgeVertexHint(const EdgeData& edge)
{
    uint64_t joinedPairs = 0;
    forEachJoinedPair(edge, [&](uint32_t, uint32_t) { ++joinedPairs; });
    return edgeVertexHint(edge.size, joinedPairs);
}

int32_t edgeVertexHint(uint32_t points, uint64_t joinedPairs)
{
    // Three points with one joined pair give 3, with all six pairs 12.
    const uint64_t hint = std::max<uint64_t>(points, 2 * joinedPairs);
    return static_cast<int32_t>(std::min<uint64_t>(hint, std::numeric_limits<int32_t>::max()));
}

int32_t feedbackVertexHint(int64_t vertices)
{
    if (vertices <= 0)
        return 0;
    const int64_t max = std::numeric_limits<int32_t>::max();
    // Testing first keeps the product below from overflowing. The + 2 rounds up: 4 vertices give
    // 18 / 3 = 6.
    if (vertices > max / 4 * 3)
        return static_cast<int32_t>(max);
    return static_cast<int32_t>((vertices * 4 + 2) / 3);
}

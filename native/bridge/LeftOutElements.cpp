/*
 * Tests whether coordinates fit the scene and reports unusable elements without repeating the
 * message on every pass. check() notes each one in a set for the current pass and a set of those
 * already reported; passDone() compares the two for one kind, then clears that kind from the pass
 * set.
 */
#include "LeftOutElements.h"

#include <cmath>
#include <cstdio>

bool usableCoordinate(double value)
{
    // Also false for NaN, which fails every comparison.
    return std::fabs(value) <= maxUsableCoordinate;
}

bool usableNode(const NodeData& node)
{
    return usableCoordinate(node.x) && usableCoordinate(node.y);
}

bool usableEdge(const EdgeData& edge)
{
    if (!usableCoordinate(edge.attractPointX) || !usableCoordinate(edge.attractPointY))
        return false;
    for (uint32_t i = 0; i < edge.size; ++i)
        if (!usableCoordinate(edge.xs[i]) || !usableCoordinate(edge.ys[i]))
            return false;
    return true;
}

LeftOutElements::LeftOutElements(const char* library) : library(library) {}

bool LeftOutElements::check(bool usable, Kind kind, int32_t diagramId, int32_t hapticId)
{
    if (usable)
        return true;
    const Key key{kind, diagramId, hapticId};
    leftOutThisPass.insert(key);
    // The second value is true only for a new key, so later passes stay silent.
    if (reported.insert(key).second)
        std::fprintf(stderr,
                     "%s: %s %d (haptic id %d) is left out of the haptic scene: its coordinates are not finite "
                     "or beyond %g\n",
                     library, kind == Kind::Node ? "node" : "edge", static_cast<int>(diagramId),
                     static_cast<int>(hapticId), maxUsableCoordinate);
    return false;
}

void LeftOutElements::passDone(Kind kind)
{
    // A node reported in pass 1 but usable in pass 2 is erased here, so it prints again if pass 3
    // leaves it out.
    for (auto it = reported.begin(); it != reported.end();) {
        if (std::get<0>(*it) == kind && leftOutThisPass.count(*it) == 0)
            it = reported.erase(it);
        else
            ++it;
    }
    for (auto it = leftOutThisPass.begin(); it != leftOutThisPass.end();) {
        if (std::get<0>(*it) == kind)
            it = leftOutThisPass.erase(it);
        else
            ++it;
    }
}

#pragma once
#include <HAPI/HAPITypes.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace HAPI {
namespace Collision {

// A bounding-volume tree (axis-aligned boxes, median splits) over a list of
// primitives, answering "which primitive is nearest to p" in about log n box
// tests. Built once in the calling thread; read-only afterwards, so the haptics
// thread may query it without locks.
class PrimitiveTree {
public:
    struct Box {
        Vec3 lo;
        Vec3 hi;
    };
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    explicit PrimitiveTree(const std::vector<Box>& boxes);

    // closest(i, p, cp) returns the squared distance from p to primitive i and
    // its nearest point in cp. Returns the index of the nearest primitive (the
    // lowest index among equally near ones), or `none` for an empty tree.
    template <class Closest>
    std::size_t nearest(const Vec3& p, Closest closest, Vec3& cp) const;

private:
    struct Node {
        Box box;
        uint32_t first; // leaf: first entry in `order`; inner: index of the left child (right = first + 1)
        uint32_t count; // leaf: number of primitives; inner: 0
    };
    static constexpr uint32_t leafSize = 4;
    static constexpr int maxDepth = 64;

    void build(const std::vector<Box>& boxes, uint32_t node, uint32_t begin, uint32_t end);
    static HAPIFloat boxDistanceSqr(const Box& b, const Vec3& p);

    std::vector<Node> nodes;
    std::vector<uint32_t> order;
};

inline HAPIFloat PrimitiveTree::boxDistanceSqr(const Box& b, const Vec3& p)
{
    HAPIFloat d = 0;
    for (int axis = 0; axis < 3; ++axis) {
        HAPIFloat v = p[axis];
        if (v < b.lo[axis])
            d += (b.lo[axis] - v) * (b.lo[axis] - v);
        else if (v > b.hi[axis])
            d += (v - b.hi[axis]) * (v - b.hi[axis]);
    }
    return d;
}

template <class Closest>
std::size_t PrimitiveTree::nearest(const Vec3& p, Closest closest, Vec3& cp) const
{
    if (nodes.empty())
        return none;
    struct Entry {
        uint32_t node;
        HAPIFloat distance;
    };
    Entry stack[maxDepth * 2];
    int top = 0;
    stack[top++] = Entry{0, boxDistanceSqr(nodes[0].box, p)};
    std::size_t best = none;
    HAPIFloat best_distance = 0;
    Vec3 candidate;
    while (top > 0) {
        const Entry e = stack[--top];
        // Equal distances are not pruned: a lower index may still be found there.
        if (best != none && e.distance > best_distance)
            continue;
        const Node& n = nodes[e.node];
        if (n.count > 0) {
            for (uint32_t k = n.first; k < n.first + n.count; ++k) {
                const uint32_t i = order[k];
                HAPIFloat d = closest(i, p, candidate);
                if (best == none || d < best_distance || (d == best_distance && i < best)) {
                    best = i;
                    best_distance = d;
                    cp = candidate;
                }
            }
            continue;
        }
        // Push the farther child first so the nearer one is searched first.
        Entry left{n.first, boxDistanceSqr(nodes[n.first].box, p)};
        Entry right{n.first + 1, boxDistanceSqr(nodes[n.first + 1].box, p)};
        if (left.distance <= right.distance) {
            stack[top++] = right;
            stack[top++] = left;
        } else {
            stack[top++] = left;
            stack[top++] = right;
        }
    }
    return best;
}

} // namespace Collision
} // namespace HAPI

#pragma once
#include <HAPI/HAPITypes.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A bounding-box tree over a list of primitives (median splits along the
// longest side) that finds the primitive nearest to a point in about log n box
// tests instead of one test per primitive. It gives the answer a plain scan in
// list order gives: the nearest primitive, and among equally near ones the first.
// A primitive may come in several pieces, each with a box of its own (a long
// segment as a chain of short ones, whose boxes, unlike its own, leave out most
// of the diagram). Built once on the frame's thread, then only read, so the
// haptics thread may search it without a lock.
class ClosestPointTree {
public:
    struct Box {
        HAPI::Vec3 lo;
        HAPI::Vec3 hi;
    };
    // A box around a part of a primitive; the boxes of a primitive's pieces
    // together hold all of it.
    struct Piece {
        Box box;
        std::uint32_t primitive;
    };
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    ClosestPointTree() = default;
    explicit ClosestPointTree(std::vector<Piece> pieces);

    // squaredDistance(i, p, cp) puts primitive i's point nearest to p into cp and
    // returns their squared distance. Returns the nearest primitive with its point
    // in cp, or `none` (cp unchanged) when the tree is empty.
    template <class SquaredDistance>
    std::size_t nearest(const HAPI::Vec3& p, SquaredDistance squaredDistance, HAPI::Vec3& cp) const;

private:
    struct Node {
        Box box;
        std::uint32_t first; // leaf: first position in `primitives`; inner: the left child (the right one follows it)
        std::uint32_t count; // leaf: number of pieces; inner: 0
    };
    static constexpr std::uint32_t leafSize = 4;
    // Median splits halve the pieces at each level, so 2^32 of them fit in 32
    // levels; a search stacks at most one entry per level and one more.
    static constexpr std::size_t stackSize = 64;

    void build(std::vector<Piece>& pieces, std::uint32_t node, std::uint32_t begin, std::uint32_t end);
    static HAPI::HAPIFloat squaredDistanceToBox(const Box& b, const HAPI::Vec3& p);

    std::vector<Node> nodes;
    // The primitive of each piece, in the leaves' order.
    std::vector<std::uint32_t> primitives;
};

inline HAPI::HAPIFloat ClosestPointTree::squaredDistanceToBox(const Box& b, const HAPI::Vec3& p)
{
    HAPI::HAPIFloat d = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const HAPI::HAPIFloat v = p[axis];
        if (v < b.lo[axis])
            d += (b.lo[axis] - v) * (b.lo[axis] - v);
        else if (v > b.hi[axis])
            d += (v - b.hi[axis]) * (v - b.hi[axis]);
    }
    return d;
}

template <class SquaredDistance>
std::size_t ClosestPointTree::nearest(const HAPI::Vec3& p, SquaredDistance squaredDistance, HAPI::Vec3& cp) const
{
    if (nodes.empty())
        return none;
    struct Entry {
        std::uint32_t node;
        HAPI::HAPIFloat distance;
    };
    std::array<Entry, stackSize> stack;
    std::size_t top = 0;
    stack[top++] = Entry{0, squaredDistanceToBox(nodes[0].box, p)};
    std::size_t best = none;
    HAPI::HAPIFloat bestDistance = 0;
    HAPI::Vec3 candidate;
    while (top > 0) {
        const Entry e = stack[--top];
        // A box no nearer than the best is passed over; equally near ones are
        // searched, for a primitive earlier in the list. The boxes are a little
        // larger than their primitives (see build), and the margin here covers the
        // rounding of the squared distances.
        if (best != none && e.distance > bestDistance * (1 + 1e-9))
            continue;
        const Node& n = nodes[e.node];
        if (n.count > 0) {
            // A primitive of several pieces may be met more than once: the same answer.
            for (std::uint32_t k = n.first; k < n.first + n.count; ++k) {
                const std::uint32_t i = primitives[k];
                const HAPI::HAPIFloat d = squaredDistance(i, p, candidate);
                if (best == none || d < bestDistance || (d == bestDistance && i < best)) {
                    best = i;
                    bestDistance = d;
                    cp = candidate;
                }
            }
            continue;
        }
        // The nearer child goes on top, to be searched first.
        const Entry left{n.first, squaredDistanceToBox(nodes[n.first].box, p)};
        const Entry right{n.first + 1, squaredDistanceToBox(nodes[n.first + 1].box, p)};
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

#include "ClosestPointTree.h"

#include <algorithm>
#include <cmath>

namespace {

// Each box grows by this much of its largest coordinate (and at least this many
// metres), so that a nearest point the primitive's own arithmetic rounds a little
// past its exact box still lies inside.
const double boxMargin = 1e-9;

ClosestPointTree::Box grown(ClosestPointTree::Box b)
{
    for (int axis = 0; axis < 3; ++axis) {
        const double margin = boxMargin * (1 + std::max(std::fabs(b.lo[axis]), std::fabs(b.hi[axis])));
        b.lo[axis] -= margin;
        b.hi[axis] += margin;
    }
    return b;
}

} // namespace

ClosestPointTree::ClosestPointTree(std::vector<Piece> pieces)
{
    if (pieces.empty())
        return;
    for (Piece& piece : pieces)
        piece.box = grown(piece.box);
    std::vector<std::uint32_t> order(pieces.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Leaves hold two pieces or more, so there are fewer nodes than pieces.
    nodes.reserve(pieces.size());
    nodes.push_back(Node{});
    build(pieces, order, 0, 0, static_cast<std::uint32_t>(order.size()));
    primitives.reserve(order.size());
    for (std::uint32_t i : order)
        primitives.push_back(pieces[i].primitive);
}

void ClosestPointTree::build(const std::vector<Piece>& pieces, std::vector<std::uint32_t>& order, std::uint32_t node,
                             std::uint32_t begin, std::uint32_t end)
{
    Box box = pieces[order[begin]].box;
    for (std::uint32_t k = begin + 1; k < end; ++k)
        for (int axis = 0; axis < 3; ++axis) {
            box.lo[axis] = std::min(box.lo[axis], pieces[order[k]].box.lo[axis]);
            box.hi[axis] = std::max(box.hi[axis], pieces[order[k]].box.hi[axis]);
        }
    nodes[node].box = box;
    if (end - begin <= leafSize) {
        nodes[node].first = begin;
        nodes[node].count = end - begin;
        return;
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (box.hi[a] - box.lo[a] > box.hi[axis] - box.lo[axis])
            axis = a;
    const std::uint32_t middle = begin + (end - begin) / 2;
    const auto centre = [&pieces, axis](std::uint32_t i) { return pieces[i].box.lo[axis] + pieces[i].box.hi[axis]; };
    std::nth_element(order.begin() + begin, order.begin() + middle, order.begin() + end,
                     [&centre](std::uint32_t a, std::uint32_t b) { return centre(a) < centre(b); });
    const std::uint32_t left = static_cast<std::uint32_t>(nodes.size());
    nodes.push_back(Node{});
    nodes.push_back(Node{});
    nodes[node].first = left;
    nodes[node].count = 0;
    build(pieces, order, left, begin, middle);
    build(pieces, order, left + 1, middle, end);
}

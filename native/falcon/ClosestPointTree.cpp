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
    // Leaves hold two pieces or more, so there are fewer nodes than pieces.
    nodes.reserve(pieces.size());
    nodes.push_back(Node{});
    // The pieces themselves are put in order, not indices to them: the build then
    // reads memory in sequence, which makes it several times faster.
    build(pieces, 0, 0, static_cast<std::uint32_t>(pieces.size()));
    primitives.reserve(pieces.size());
    for (const Piece& piece : pieces)
        primitives.push_back(piece.primitive);
}

void ClosestPointTree::build(std::vector<Piece>& pieces, std::uint32_t node, std::uint32_t begin, std::uint32_t end)
{
    Box box = pieces[begin].box;
    for (std::uint32_t k = begin + 1; k < end; ++k)
        for (int axis = 0; axis < 3; ++axis) {
            box.lo[axis] = std::min(box.lo[axis], pieces[k].box.lo[axis]);
            box.hi[axis] = std::max(box.hi[axis], pieces[k].box.hi[axis]);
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
    std::nth_element(pieces.begin() + begin, pieces.begin() + middle, pieces.begin() + end,
                     [axis](const Piece& a, const Piece& b) {
                         return a.box.lo[axis] + a.box.hi[axis] < b.box.lo[axis] + b.box.hi[axis];
                     });
    const std::uint32_t left = static_cast<std::uint32_t>(nodes.size());
    nodes.push_back(Node{});
    nodes.push_back(Node{});
    nodes[node].first = left;
    nodes[node].count = 0;
    build(pieces, left, begin, middle);
    build(pieces, left + 1, middle, end);
}

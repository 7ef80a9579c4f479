/*
 * Builds the bounding-box tree by repeatedly halving a list of primitive indices. The constructor
 * creates the root and build fills it, appending children until a range fits in a leaf. Only order
 * is rearranged; the caller's boxes stay put, so the indices remain valid for the caller's own
 * list.
 */
#include "PrimitiveTree.h"

#include <algorithm>

namespace HAPI {
namespace Collision {

PrimitiveTree::PrimitiveTree(const std::vector<Box>& boxes)
{
    if (boxes.empty())
        return;
    order.resize(boxes.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // An estimate, not a bound: 20 boxes end as eight leaves, 15 nodes against 12 reserved. The
    // vector may therefore reallocate, and build must address nodes by index rather than hold a
    // reference.
    nodes.reserve(2 * boxes.size() / leafSize + 2);
    nodes.push_back(Node{});
    build(boxes, 0, 0, static_cast<uint32_t>(order.size()));
}

// Fills the existing node `node` for the primitives order[begin, end).
void PrimitiveTree::build(const std::vector<Box>& boxes, uint32_t node, uint32_t begin, uint32_t end)
{
    Box box = boxes[order[begin]];
    Vec3 centre_lo = (box.lo + box.hi) * 0.5;
    Vec3 centre_hi = centre_lo;
    for (uint32_t k = begin; k < end; ++k) {
        const Box& b = boxes[order[k]];
        const Vec3 c = (b.lo + b.hi) * 0.5;
        for (int axis = 0; axis < 3; ++axis) {
            box.lo[axis] = std::min(box.lo[axis], b.lo[axis]);
            box.hi[axis] = std::max(box.hi[axis], b.hi[axis]);
            centre_lo[axis] = std::min(centre_lo[axis], c[axis]);
            centre_hi[axis] = std::max(centre_hi[axis], c[axis]);
        }
    }
    nodes[node].box = box;
    if (end - begin <= leafSize) {
        nodes[node].first = begin;
        nodes[node].count = end - begin;
        return;
    }
    // Split at the median centre along the widest spread of centres; median
    // splits keep the depth at about log2(n / leafSize), well inside maxDepth.
    const Vec3 extent = centre_hi - centre_lo;
    int axis = 0;
    if (extent.y > extent[axis])
        axis = 1;
    if (extent.z > extent[axis])
        axis = 2;
    // More than leafSize entries remain, so both halves are non-empty: 5 splits into 2 and 3, even
    // when all centres coincide.
    const uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(order.begin() + begin, order.begin() + middle, order.begin() + end,
                     [&](uint32_t a, uint32_t b) {
                         return boxes[a].lo[axis] + boxes[a].hi[axis] < boxes[b].lo[axis] + boxes[b].hi[axis];
                     });
    const uint32_t left = static_cast<uint32_t>(nodes.size());
    // Both children are appended before either is filled, because nearest expects the right child
    // at first + 1 and recursion appends further nodes.
    nodes.push_back(Node{});
    nodes.push_back(Node{});
    nodes[node].first = left;
    nodes[node].count = 0;
    build(boxes, left, begin, middle);
    build(boxes, left + 1, middle, end);
}

} // namespace Collision
} // namespace HAPI

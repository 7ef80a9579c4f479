#include "PrunedPointSet.h"

#include "ReferencedOnce.h"

namespace {

std::vector<ClosestPointTree::Piece> piecesOf(const std::vector<HAPI::Collision::Point>& nodes)
{
    std::vector<ClosestPointTree::Piece> pieces;
    pieces.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        pieces.push_back(ClosestPointTree::Piece{{nodes[i].position, nodes[i].position}, static_cast<std::uint32_t>(i)});
    return pieces;
}

} // namespace

// No surface: the set is only a collision object of a constraint, never rendered.
PrunedPointSet::PrunedPointSet(const std::vector<HAPI::Collision::Point>& nodes)
    : HAPI::HapticPointSet(nodes, nullptr, HAPI::Collision::FRONT_AND_BACK, nullptr, -1, nullptr),
      tree(piecesOf(nodes))
{
}

void PrunedPointSet::closestPoint(const HAPI::Vec3& p, HAPI::Vec3& closest_point, HAPI::Vec3& normal,
                                  HAPI::Vec3& tex_coord)
{
    // The squared distance as HAPI's point set computes it.
    const auto squaredDistance = [this](std::size_t i, const HAPI::Vec3& q, HAPI::Vec3& cp) {
        cp = points[i].position;
        return (cp - q).lengthSqr();
    };
    HAPI::Vec3 nearest;
    if (tree.nearest(p, squaredDistance, nearest) == ClosestPointTree::none)
        return; // an empty set leaves the results as they were, as HAPI's does
    closest_point = nearest;
    normal = p - nearest;
    normal.normalizeSafe();
    tex_coord = HAPI::Vec3();
}

bool PrunedPointSet::referencedOnce() const
{
    return ::referencedOnce(ref_count, ref_count_lock_pointer);
}

#include "PrunedLineSet.h"

#include <algorithm>
#include <cmath>

#include "ReferencedOnce.h"

namespace {

// At most this many pieces a segment on average, whatever the diagram.
const double maxPiecesPerSegment = 8;

ClosestPointTree::Box boxOf(const HAPI::Vec3& a, const HAPI::Vec3& b)
{
    ClosestPointTree::Box box;
    for (int axis = 0; axis < 3; ++axis) {
        box.lo[axis] = std::min(a[axis], b[axis]);
        box.hi[axis] = std::max(a[axis], b[axis]);
    }
    return box;
}

// About the distance between neighbouring segments (the side of the square each would
// have, were they spread evenly over the diagram), or longer where that would cut the
// segments into more than maxPiecesPerSegment pieces each on average.
double pieceLength(const std::vector<HAPI::Collision::LineSegment>& segments)
{
    double total = 0;
    ClosestPointTree::Box extent = boxOf(segments.front().start, segments.front().end);
    for (const HAPI::Collision::LineSegment& s : segments) {
        total += (s.end - s.start).length();
        for (int axis = 0; axis < 3; ++axis) {
            extent.lo[axis] = std::min({extent.lo[axis], s.start[axis], s.end[axis]});
            extent.hi[axis] = std::max({extent.hi[axis], s.start[axis], s.end[axis]});
        }
    }
    double sides[3];
    for (int axis = 0; axis < 3; ++axis)
        sides[axis] = extent.hi[axis] - extent.lo[axis];
    std::sort(sides, sides + 3);
    const double n = static_cast<double>(segments.size());
    return std::max(std::sqrt(sides[1] * sides[2] / n), total / (maxPiecesPerSegment * n));
}

// A segment much longer than the distance between segments has a box that covers much
// of the diagram and is near every position there: it goes into the tree as a chain
// of shorter pieces.
std::vector<ClosestPointTree::Piece> piecesOf(const std::vector<HAPI::Collision::LineSegment>& segments)
{
    std::vector<ClosestPointTree::Piece> pieces;
    if (segments.empty())
        return pieces;
    const double length = pieceLength(segments);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const HAPI::Collision::LineSegment& s = segments[i];
        const HAPI::Vec3 d = s.end - s.start;
        const double count = length > 0 ? std::max(1.0, std::ceil(d.length() / length)) : 1.0;
        HAPI::Vec3 from = s.start;
        for (double k = 1; k <= count; ++k) {
            const HAPI::Vec3 to = k < count ? s.start + d * (k / count) : s.end;
            pieces.push_back(ClosestPointTree::Piece{boxOf(from, to), static_cast<std::uint32_t>(i)});
            from = to;
        }
    }
    return pieces;
}

} // namespace

// No surface: the set is only a collision object of a constraint, never rendered.
PrunedLineSet::PrunedLineSet(const std::vector<HAPI::Collision::LineSegment>& segments)
    : HAPI::HapticLineSet(segments, nullptr, HAPI::Collision::FRONT_AND_BACK, nullptr, -1, nullptr),
      tree(piecesOf(segments))
{
}

void PrunedLineSet::closestPoint(const HAPI::Vec3& p, HAPI::Vec3& closest_point, HAPI::Vec3& normal,
                                 HAPI::Vec3& tex_coord)
{
    // Each segment's own closestPoint, as HAPI's scan calls it, so the point is
    // the one HAPI finds, to the last bit.
    HAPI::Vec3 segmentNormal, segmentTexCoord;
    const auto squaredDistance = [&](std::size_t i, const HAPI::Vec3& q, HAPI::Vec3& cp) {
        lines[i].closestPoint(q, cp, segmentNormal, segmentTexCoord);
        return (cp - q).lengthSqr();
    };
    HAPI::Vec3 nearest;
    const std::size_t i = tree.nearest(p, squaredDistance, nearest);
    if (i == ClosestPointTree::none)
        return; // an empty set leaves the results as they were, as HAPI's does
    lines[i].closestPoint(p, closest_point, normal, tex_coord);
}

bool PrunedLineSet::referencedOnce() const
{
    return ::referencedOnce(ref_count, ref_count_lock_pointer);
}

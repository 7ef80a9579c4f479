#pragma once
#include <HAPI/HapticLineSet.h>

#include <vector>

#include "ClosestPointTree.h"

// The edges' collision object: HAPI's line set, whose closest point comes from a
// tree over the segments instead of a scan of all of them in every haptics loop.
// The point and the segment it lies on are those of HAPI's own scan (the first of
// equally near segments). The tree is built with the set, on the frame's thread.
class PrunedLineSet : public HAPI::HapticLineSet {
public:
    explicit PrunedLineSet(const std::vector<HAPI::Collision::LineSegment>& segments);

    void closestPoint(const HAPI::Vec3& p, HAPI::Vec3& closest_point, HAPI::Vec3& normal,
                      HAPI::Vec3& tex_coord) override;
    // True when the caller's reference is the only one left: no effect uses the set.
    bool referencedOnce() const;

private:
    ClosestPointTree tree;
};

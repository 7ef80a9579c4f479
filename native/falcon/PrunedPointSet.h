#pragma once
#include <HAPI/HapticPointSet.h>

#include <vector>

#include "ClosestPointTree.h"

// The nodes' collision object: HAPI's point set, whose closest point comes from a
// tree over the points instead of a scan of all of them in every haptics loop.
// The point is the one HAPI's own scan finds (the first of equally near points).
// The tree is built with the set, on the frame's thread.
class PrunedPointSet : public HAPI::HapticPointSet {
public:
    explicit PrunedPointSet(const std::vector<HAPI::Collision::Point>& nodes);

    void closestPoint(const HAPI::Vec3& p, HAPI::Vec3& closest_point, HAPI::Vec3& normal,
                      HAPI::Vec3& tex_coord) override;
    // True when the caller's reference is the only one left: no effect uses the set.
    bool referencedOnce() const;

private:
    ClosestPointTree tree;
};

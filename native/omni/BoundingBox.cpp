/*
 * Grows a box point by point and derives its size and centre from the two corners.
 */
#include "BoundingBox.h"

#include <algorithm>

void BoundingBox::add(const Point3& p) {
    // The first point replaces both corners, so their earlier values cannot stretch the box; a
    // single point gives size 0.
    if (empty) {
        min = p;
        max = p;
    } else {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    empty = min.x > max.x || min.y > max.y || min.z > max.z;
}

Point3 BoundingBox::size() const {
    return {max.x - min.x, max.y - min.y, max.z - min.z};
}

Point3 BoundingBox::centre() const {
    return {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
}

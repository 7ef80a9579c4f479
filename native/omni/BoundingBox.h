#pragma once
#include "Point3.h"

// The axis-aligned box around the points given so far; empty until the first.
struct BoundingBox {
    Point3 min;
    Point3 max;
    bool empty = true;

    void add(const Point3& p);
    Point3 size() const;
    Point3 centre() const;
};

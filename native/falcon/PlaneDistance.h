#pragma once
#include <HAPI/HAPITypes.h>

#include <cmath>

#include "Point3.h"

// Touch and drag distances ignore depth: the diagram lies in the plane z = 0
// and the user feels it from any height.
inline double planeDistance(double ax, double ay, double bx, double by)
{
    const double dx = ax - bx;
    const double dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}

inline double planeDistance(const HAPI::Vec3& a, const Point3& b)
{
    return planeDistance(a.x, a.y, b.x, b.y);
}

inline double planeDistance(const Point3& a, const Point3& b)
{
    return planeDistance(a.x, a.y, b.x, b.y);
}

inline HAPI::Vec3 toVec3(const Point3& p)
{
    return HAPI::Vec3(p.x, p.y, p.z);
}

#pragma once
#include <HAPI/HAPITypes.h>

namespace HAPI {
namespace Collision {

/// Which side of a primitive can be touched.
typedef enum { BACK, FRONT, FRONT_AND_BACK } FaceType;

/// Where a line met a primitive.
struct HAPI_API IntersectionInfo {
    IntersectionInfo() : t(0), intersection(false), face(FRONT) {}
    Vec3 point;
    Vec3 normal;
    Vec3 tex_coord;
    HAPIFloat t;
    bool intersection;
    FaceType face;
};

} // namespace Collision
} // namespace HAPI

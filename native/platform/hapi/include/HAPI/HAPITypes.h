/*
 * Fixes HAPI's numeric types to double precision by aliasing the H3DUtil vector, matrix and
 * rotation classes under shorter names.
 */
#pragma once
#include <HAPI/HAPI.h>

#include <H3DUtil/LinAlgTypes.h>
#include <H3DUtil/TimeStamp.h>

namespace HAPI {
typedef H3DUtil::Vec3d Vec3;
typedef H3DUtil::Matrix4d Matrix4;
typedef H3DUtil::ArithmeticTypes::Rotationd Rotation;
typedef double HAPIFloat;
typedef double HAPITime;
typedef int HAPIInt32;
using H3DUtil::TimeStamp;

namespace Constants {
const HAPIFloat epsilon = 1e-13;
}
} // namespace HAPI

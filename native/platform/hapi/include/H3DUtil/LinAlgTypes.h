#pragma once
#include <H3DUtil/Matrix4d.h>
#include <H3DUtil/Rotation.h>
#include <H3DUtil/Vec3d.h>
#include <H3DUtil/Vec3f.h>

namespace H3DUtil {
using ArithmeticTypes::Matrix4d;
using ArithmeticTypes::Rotationd;
using ArithmeticTypes::Vec3d;
using ArithmeticTypes::Vec3f;
}

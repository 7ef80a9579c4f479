/*
 * Answers a query for one named haptic value out of a snapshot. Both lookups go through the names
 * they know, write the result into the caller's array and return how many values they wrote. A
 * return of 0 means the name is unknown and the array was left untouched, which callers can turn
 * into an error.
 */
#include "CacheValues.h"

namespace omnisim {

namespace {

// Proxy and device carry no rotation: the stylus of the simulated device keeps its
// orientation, so rotations are the identity quaternion and transforms are translations.
void translationMatrix(const Vec3& p, HLdouble* out) {
    // Indices 0, 5, 10 and 15 form the diagonal; 12 to 14 hold the translation, as in OpenGL's
    // column-major layout.
    for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1 : 0;
    out[12] = p.x;
    out[13] = p.y;
    out[14] = p.z;
}

void identityRotation(HLdouble* out) {
    // x, y, z, w
    out[0] = out[1] = out[2] = 0;
    out[3] = 1;
}

}  // namespace

// The array needs room for 16 values when a transform is asked for.
int hapticDoubles(const HapticSnapshot& v, HLenum pname, HLdouble* out) {
    if (pname == HL_PROXY_POSITION) return v.proxyWorld.to(out), 3;
    if (pname == HL_DEVICE_POSITION) return v.deviceWorld.to(out), 3;
    if (pname == HL_PROXY_TRANSFORM) return translationMatrix(v.proxyWorld, out), 16;
    if (pname == HL_DEVICE_TRANSFORM) return translationMatrix(v.deviceWorld, out), 16;
    if (pname == HL_PROXY_ROTATION || pname == HL_DEVICE_ROTATION) return identityRotation(out), 4;
    if (pname == HL_PROXY_TOUCH_NORMAL) return v.touchNormal.to(out), 3;
    if (pname == HL_DEVICE_FORCE) return v.force.to(out), 3;
    if (pname == HL_DEVICE_TORQUE) return Vec3().to(out), 3;
    return 0;
}

int hapticBooleans(const HapticSnapshot& v, HLenum pname, HLboolean* out) {
    auto flag = [out](bool b) { out[0] = b ? HL_TRUE : HL_FALSE; return 1; };
    if (pname == HL_PROXY_IS_TOUCHING) return flag(v.touching());
    if (pname == HL_BUTTON1_STATE) return flag(v.buttons & HD_DEVICE_BUTTON_1);
    if (pname == HL_BUTTON2_STATE) return flag(v.buttons & HD_DEVICE_BUTTON_2);
    if (pname == HL_BUTTON3_STATE) return flag(v.buttons & HD_DEVICE_BUTTON_3);
    if (pname == HL_SAFETY_STATE) return flag(true);
    if (pname == HL_INKWELL_STATE) return flag(false);
    return 0;
}

}  // namespace omnisim

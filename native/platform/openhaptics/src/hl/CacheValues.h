// The values that hlGet*v and hlCacheGet*v share: positions and transforms of the proxy and
// the device in world coordinates, the touch state and the buttons.
#pragma once

#include <HL/hl.h>

#include "../core/Vec3.h"

namespace omnisim {

struct HapticValues {
    Vec3 proxyWorld, deviceWorld;
    Vec3 touchNormal;  // world axes (the chains in use do not rotate)
    Vec3 force;
    bool touching = false;
    int buttons = 0;
};

// The number of values written, 0 when pname is not one of these.
int hapticDoubles(const HapticValues& v, HLenum pname, HLdouble* out);
int hapticBooleans(const HapticValues& v, HLenum pname, HLboolean* out);

}  // namespace omnisim

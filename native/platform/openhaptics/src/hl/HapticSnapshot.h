// The haptic state as one moment saw it: what queries inside a frame return (as hlBeginFrame
// found it), what queries outside a frame return (as it is now) and what an event carries
// for hlCacheGet*v (as it was when the event happened).
#pragma once

#include <vector>

#include "../core/Vec3.h"

namespace omnisim {

struct HapticSnapshot {
    Vec3 proxyWorkspace, deviceWorkspace;  // mm
    Vec3 proxyWorld, deviceWorld;
    Vec3 touchNormal;  // world axes (the chains in use do not rotate)
    Vec3 force;
    double penetration = 0;  // mm
    std::vector<unsigned> touched;
    int buttons = 0;

    bool touching() const { return !touched.empty(); }
};

}  // namespace omnisim

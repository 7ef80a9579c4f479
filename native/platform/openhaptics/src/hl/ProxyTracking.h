// The proxy as the servo side tracks it: resolved against the latest frame's shapes at
// every servo step (and once more when a frame hands over new shapes), with the touch
// changes and motion queued as events for the next hlCheckEvents, as the vendor library
// does in its servo thread.
#pragma once

#include "SimState.h"

namespace omnisim {

// Caller holds s.mutex. Does nothing until a frame has handed over its shapes.
void trackProxyLocked(SimState& s);

}  // namespace omnisim

// Running event callbacks: client-thread callbacks from hlCheckEvents, collision-thread
// callbacks at the end of each frame (the simulator resolves the proxy there).
#pragma once

#include "Context.h"

namespace omnisim {

void dispatchClientEvents(HlContext& ctx);
void dispatchCollisionEvents(HlContext& ctx);

}  // namespace omnisim

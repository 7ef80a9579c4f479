// The simulated Omni in hands-on mode (VELTRA_SIM_OMNI=mouse): the pointer over the
// library's window moves the stylus and presses its buttons, and an overlay shows what
// the hand would feel. Both calls do nothing unless the mode is on.
#pragma once

namespace omnisim {

// At hlBeginFrame, on the rendering thread: attach to the window and apply the hand.
void handsOnBeforeFrame();
// At hlCheckEvents, after the library's drawing and before its buffer swap.
void handsOnDrawOverlay();

}  // namespace omnisim

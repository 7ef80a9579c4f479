// The simulated Falcon in hands-on mode (VELTRA_SIM_FALCON=mouse): the pointer over the
// library's window moves the grip and presses its four buttons, and an overlay shows what
// the hand would feel. Does nothing unless the mode is on.
#pragma once

namespace FalconSim {

// At the application's button poll of each frame, on its rendering thread, after its
// drawing and before its buffer swap: apply the hand, then draw the overlay.
void handsOnFrame();

} // namespace FalconSim

#pragma once

namespace HAPI {

class HAPIHapticsDevice;

// Called by getButtonStatus(): the stand-in's simulated Falcon counts the application's
// button polls outside the haptics loop as its frames (FalconSim's frame count).
void noteButtonPoll(HAPIHapticsDevice* device);

} // namespace HAPI

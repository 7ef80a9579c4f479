// The one simulated Phantom Omni of the process.
#pragma once

#include <HD/hdDefines.h>

#include <mutex>
#include <vector>

#include "../core/Vec3.h"

namespace omnisim {

struct DeviceState {
    static constexpr HHD deviceHandle = 1;
    // A stylus held in front of the workspace centre, towards the viewer, touching nothing.
    static constexpr double startPosition[3] = {0, 0, 20};

    std::mutex mutex;
    bool initialized = false;
    HHD current = HD_INVALID_HANDLE;
    Vec3 position{startPosition[0], startPosition[1], startPosition[2]};
    Vec3 velocity;
    Vec3 force;
    int buttons = 0;
    bool forceOutput = true;
    bool maxForceClamping = false;
    bool forceRamping = false;
    bool softwareForceLimit = false;
    bool schedulerRunning = false;
    std::vector<HDErrorInfo> errors;  // a stack: hdGetError takes the newest
};

// Never destroyed: HL's servo thread and the control interface may still use it while the
// process exits.
DeviceState& device();

}  // namespace omnisim

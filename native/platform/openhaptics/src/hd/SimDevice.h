// The simulated device's state as the HL library and the simulator's control interface
// reach it. Exported from libHD next to the HD API, but not part of the public headers.
#pragma once

#include <HD/hdExport.h>
#include <HD/hdDefines.h>

#ifdef __cplusplus
extern "C" {
#endif

HDAPI int hdSimIsInitialized(void);
HDAPI HHD hdSimDeviceHandle(void);
// Workspace millimetres.
HDAPI void hdSimGetPosition(double position[3]);
HDAPI void hdSimSetPosition(const double position[3]);
// mm/s, as estimated by the servo loop.
HDAPI void hdSimGetVelocity(double velocity[3]);
HDAPI void hdSimSetVelocity(const double velocity[3]);
// HD_DEVICE_BUTTON_* bits.
HDAPI int hdSimGetButtons(void);
HDAPI void hdSimSetButtons(int buttons);
// N, workspace axes: what the servo loop last commanded.
HDAPI void hdSimSetForce(const double force[3]);
// Pushes an error onto the stack that hdGetError reads.
HDAPI void hdSimPushError(HDErrorInfo info);

#ifdef __cplusplus
}
#endif

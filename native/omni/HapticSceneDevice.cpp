#include <HD/hd.h>
#include <HL/hl.h>

#include "HapticException.h"
#include "HapticScene.h"

namespace {

// How far the proxy moves, in device millimetres, or turns, in radians, between two
// motion events.
constexpr double motionLinearToleranceMm = 5.0;
constexpr double motionAngularToleranceRadians = 5.0;

void addEventCallback(HLenum event, HLeventProc callback, HapticScene* scene)
{
    hlAddEventCallback(event, static_cast<HLuint>(HL_OBJECT_ANY), HL_CLIENT_THREAD, callback, scene);
}

} // namespace

// Opens the default Phantom Omni and the HL context on the haptics thread.
// The caller keeps the handle and the context: the clean-up at the end of a
// run releases them.
OmniConnection HapticScene::initDevice()
{
    OmniConnection opened;
    opened.deviceHandle = hdInitDevice(HD_DEFAULT_DEVICE);
    if (hdGetError().errorCode != HD_SUCCESS)
        throw HapticException();

    opened.hapticContext = hlCreateContext(opened.deviceHandle);
    hlMakeCurrent(opened.hapticContext);
    // HL_HAPTIC_CAMERA_VIEW stays off, as HL has it by default: with it on, HL may take in
    // only the geometry near the proxy, and a frame then lacks the parts of the diagram
    // farther away. The diagram lies in the window's view, whose projection captures all
    // of it.
    hlTouchableFace(HL_FRONT);

    handles_.frontPlaneShape = hlGenShapes(1);
    handles_.backPlaneShape = hlGenShapes(1);

    handles_.frictionEffect = hlGenEffects(1);
    handles_.pullEffect = hlGenEffects(1);
    handles_.springEffect = hlGenEffects(1);

    hlEventd(HL_EVENT_MOTION_LINEAR_TOLERANCE, motionLinearToleranceMm);
    hlEventd(HL_EVENT_MOTION_ANGULAR_TOLERANCE, motionAngularToleranceRadians);

    addEventCallback(HL_EVENT_2BUTTONDOWN, button2Callback, this);
    addEventCallback(HL_EVENT_2BUTTONUP, button2Callback, this);
    addEventCallback(HL_EVENT_1BUTTONUP, button1Callback, this);
    addEventCallback(HL_EVENT_1BUTTONDOWN, button1Callback, this);
    addEventCallback(HL_EVENT_TOUCH, touchCallback, this);
    addEventCallback(HL_EVENT_UNTOUCH, untouchCallback, this);
    addEventCallback(HL_EVENT_MOTION, motionCallback, this);
    return opened;
}

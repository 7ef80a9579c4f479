#include <HD/hd.h>
#include <HL/hl.h>

#include "HapticException.h"
#include "HapticScene.h"

namespace {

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

    frontPlaneShape = hlGenShapes(1);
    backPlaneShape = hlGenShapes(1);

    const HLuint none = static_cast<HLuint>(HL_OBJECT_ANY);
    attractTarget = none;
    lastTouchedNode = none;
    lastTouchedEdge = none;
    selectedElement = none;
    announcedElement = none;
    droppedElement = none;

    frictionEffect = hlGenEffects(1);
    attractEffect = hlGenEffects(1);
    dragEffect = hlGenEffects(1);

    hlEventd(HL_EVENT_MOTION_LINEAR_TOLERANCE, 5.0);
    hlEventd(HL_EVENT_MOTION_ANGULAR_TOLERANCE, 5.0);

    addEventCallback(HL_EVENT_2BUTTONDOWN, button2Callback, this);
    addEventCallback(HL_EVENT_2BUTTONUP, button2Callback, this);
    addEventCallback(HL_EVENT_1BUTTONUP, button1Callback, this);
    addEventCallback(HL_EVENT_1BUTTONDOWN, button1Callback, this);
    addEventCallback(HL_EVENT_TOUCH, touchCallback, this);
    addEventCallback(HL_EVENT_UNTOUCH, untouchCallback, this);
    addEventCallback(HL_EVENT_MOTION, motionCallback, this);
    return opened;
}

#pragma once
#include <GL/gl.h>
#include <HD/hd.h>
#include <HL/hl.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "CollectionsManager.h"
#include "EffectRamp.h"
#include "HapticIdLookUps.h"
#include "ViewConversion.h"
#include "EffectStates.h"
#include "FrameDiagram.h"
#include "LeftOutElements.h"
#include "ListenerChannel.h"
#include "RenderedShapes.h"

// The device and HL context that HapticScene::initDevice opened; the entry
// point keeps them and releases them at the end of the run.
struct OmniConnection {
    HHD deviceHandle = HD_INVALID_HANDLE;
    HHLRC hapticContext = nullptr;
};

// All haptic, touch, click, attraction and pick-up state of the library. One
// scene exists while the library runs; the display callback, the HL event
// callbacks and the click handling all work on it, on the haptics thread only.
class HapticScene {
public:
    HapticScene(CollectionsManager* collections, HapticIdLookUps* lookUps, const ViewConversion* conversion,
                HapticListenerFunction listener);

    // Device and HL set-up; throws HapticException when the device is not there.
    OmniConnection initDevice();
    // 0 no click, 1 a single click, 2 a double click; once per frame after hlCheckEvents.
    int pollClick();

    // Reads the diagram from Java into `diagram`, nodes first; once a frame,
    // with the Haptics monitor held.
    void readDiagram();
    // One haptic frame from `diagram`: the plane slab, every node and edge, the three effects.
    void renderFrame();
    void drawPlaneQuad(float z);

    void setAttractTo(int hapticId);
    // The element the attraction names is not in the diagram (Java removed it):
    // the pull ends, with one line on standard error naming the id.
    void endAttractionToMissing(int hapticId);
    bool targetAlreadyTouched();
    void pickUp();
    void handleClick(bool doubleClick);
    // A double click, or button 2 turning the strong edges on, while an element is held.
    void cancelPickUp();
    // Java has released the shape id, which HL may hand out again at once for a new
    // element: nothing the scene remembers of the old element may stand for the new one.
    void forgetShape(HLuint shape);

    HLuint frontPlaneShape = 0;
    HLuint backPlaneShape = 0;
    HLuint frictionEffect = 0;
    HLuint attractEffect = 0;
    HLuint dragEffect = 0;
    AttractState attractState = AttractState::idle;
    PickUpState pickUpState = PickUpState::idle;
    uint32_t clickTime = 0; // milliseconds of a pending first button-1 press; 0: none
    CollectionsManager* collections;
    HapticIdLookUps* lookUps;
    const ViewConversion* conversion;
    // The diagram this frame read; the haptic frame and the drawing go by it.
    FrameDiagram diagram;
    // The id fields get HL_OBJECT_ANY in initDevice (an HL variable, not a constant).
    HLuint attractTarget = 0;
    // The field behind targetAlreadyTouched(): the frame found the proxy already
    // on a freshly requested target.
    bool targetAlreadyTouched_ = false;
    double attractPoint[3] = {0, 0, 0};
    double touchedNodePosition[3] = {0, 0, 0};
    HLuint lastTouchedNode = 0;
    HLuint lastTouchedEdge = 0;
    int lastTouchedEdgeStipple = 0;
    HLuint announcedElement = 0;
    HLuint selectedElement = 0;
    HLuint droppedElement = 0;
    bool droppedElementTouched = false;
    bool lastTouchedEdgeReleased = false;
    double pickUpProxyPosition[3] = {0, 0, 0};
    bool nodeTouchPending = false;
    bool frictionStarted = false;
    bool pickUpPending = false;
    bool button2Toggle = true;
    bool doubleClick = false;
    HapticListenerFunction listener;
    // Elements whose coordinates the haptic frame cannot take: not read into `diagram`.
    LeftOutElements leftOut{"Pellmoor"};
    // Set by a node drop, cleared by the next haptic frame, which then renders no edge.
    bool skipEdgesOnce = false;
    // Motion events counted while an element is held; every fifth one reports 'g' 3.
    // The count carries over from one hold to the next.
    int motionCount = 0;
    // The shapes of the current haptic frame, the only ones HL answers queries about.
    RenderedShapes rendered;
    // Touches delivered and not yet ended by their untouch. HL may deliver a shape's
    // untouch before its touch, in the same event check or one check earlier; such
    // untouches are remembered for that long, and the touch that comes after one is not
    // announced, for the contact has ended already. (An untouch whose touch went to an
    // earlier run of the library has no touch to wait for.)
    std::unordered_set<HLuint> touchesDelivered;
    std::unordered_set<HLuint> untouchedBeforeTouch, untouchedBeforeTouchLastCheck;
    // Called before each hlCheckEvents: early untouches older than the last check expire.
    void beginEventCheck();
    // Called after each hlCheckEvents, and at a motion event: the edges touched before,
    // and still touched, are taken up now that the node touches that came with them are
    // known.
    void endEventCheck();
    std::vector<HLuint> pendingEdgeTouches;
    // The last touched edge was forgotten: the next frame takes the texture friction off.
    bool frictionResetPending = false;
    // The three effects fade in and out (EffectRamp.h). The pull and the spring go on
    // running while they fade out, after the state machines have gone idle, with the
    // direction and anchor they last had; the texture blends from the properties it had
    // to the ones asked for (magnitude, gain).
    EffectRamp attractRamp, dragRamp, frictionRamp;
    bool attractRunning = false;
    bool dragRunning = false;
    double attractDirection[3] = {0, 0, 0};
    double dragAnchor[3] = {0, 0, 0};
    double frictionFrom[2] = {0, 0};
    double frictionTo[2] = {0, 0};
};

// The HL event callbacks. initDevice registers them for any shape on the client
// thread with the scene as user data, so they run inside hlCheckEvents on the
// haptics thread, after the frame has released the Haptics monitor.
void HLCALLBACK button1Callback(HLenum event, HLuint object, HLenum thread, HLcache* cache, void* userdata);
void HLCALLBACK button2Callback(HLenum event, HLuint object, HLenum thread, HLcache* cache, void* userdata);
void HLCALLBACK touchCallback(HLenum event, HLuint object, HLenum thread, HLcache* cache, void* userdata);
void HLCALLBACK untouchCallback(HLenum event, HLuint object, HLenum thread, HLcache* cache, void* userdata);
void HLCALLBACK motionCallback(HLenum event, HLuint object, HLenum thread, HLcache* cache, void* userdata);

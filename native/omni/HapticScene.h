#pragma once
#include <GL/gl.h>
#include <HD/hd.h>
#include <HL/hl.h>

#include <optional>

#include "CarrySpring.h"
#include "ClickTimer.h"
#include "CollectionsManager.h"
#include "EdgeMode.h"
#include "EdgeTexture.h"
#include "HapticIdLookUps.h"
#include "ViewConversion.h"
#include "FrameDiagram.h"
#include "LeftOutElements.h"
#include "ListenerChannel.h"
#include "RenderedShapes.h"
#include "TargetPull.h"
#include "TouchTracking.h"

// The device and HL context that HapticScene::initDevice opened; the entry
// point keeps them and releases them at the end of the run.
struct OmniConnection {
    HHD deviceHandle = HD_INVALID_HANDLE;
    HHLRC hapticContext = nullptr;
};

// The HL shapes and effects the scene made in initDevice.
struct SceneHandles {
    HLuint frontPlaneShape = 0;
    HLuint backPlaneShape = 0;
    HLuint frictionEffect = 0;
    HLuint pullEffect = 0;
    HLuint springEffect = 0;
};

// The haptic side of the library: the frame's diagram as the device feels it, and the
// state machines of what the device does (touches, clicks, the pull to a target, the
// carry, the edge mode). One scene exists while the library runs; the display callback,
// the HL event callbacks and the click handling all work on it, on the haptics thread
// only. The machines change only through their own methods.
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
    bool targetAlreadyTouched() const { return pull_.targetAlreadyTouched(); }
    // The haptic id of the element the attraction pulls towards (or is about to); none
    // while no attraction runs.
    std::optional<int> attractionTarget() const;
    // The haptic id of the element carried, while one is.
    std::optional<int> carriedElement() const;
    void pickUp();
    void handleClick(bool doubleClick);
    // A double click, or button 2 turning the firm edges on, while an element is held.
    void cancelPickUp();
    // Java has released the shape id, which HL may hand out again at once for a new
    // element: nothing the scene remembers of the old element may stand for the new one.
    void forgetShape(HLuint shape);
    // Called before each hlCheckEvents: early untouches older than the last check expire.
    void beginEventCheck() { touches_.beginEventCheck(); }
    // Called after each hlCheckEvents, and at a motion event: the edges touched before,
    // and still touched, are taken up now that the node touches that came with them are
    // known.
    void endEventCheck();

    // The edge-mode button: the other mode, reported to Java.
    EdgeMode switchEdgeMode();

    TouchTracking& touches() { return touches_; }
    const TouchTracking& touches() const { return touches_; }
    TargetPull& pull() { return pull_; }
    const TargetPull& pull() const { return pull_; }
    CarrySpring& carry() { return carry_; }
    const CarrySpring& carry() const { return carry_; }
    Button1Clicks& clicks() { return clicks_; }
    EdgeTexture& texture() { return texture_; }
    EdgeMode edgeMode() const { return edgeMode_; }
    const SceneHandles& handles() const { return handles_; }
    // The diagram this frame read; the haptic frame and the drawing go by it.
    const FrameDiagram& diagram() const { return diagram_; }
    // The shapes of the current haptic frame, the only ones HL answers queries about.
    RenderedShapes& rendered() { return rendered_; }
    const RenderedShapes& rendered() const { return rendered_; }
    HapticIdLookUps& lookUps() const { return *lookUps_; }
    const ViewConversion& conversion() const { return *conversion_; }
    // A command to the Java listener.
    void report(char command, int diagramId, double x1, double y1, double x2, double y2) const
    {
        listener_(command, diagramId, x1, y1, x2, y2);
    }

private:
    CollectionsManager* collections_;
    HapticIdLookUps* lookUps_;
    const ViewConversion* conversion_;
    HapticListenerFunction listener_;
    SceneHandles handles_;
    FrameDiagram diagram_;
    // Elements whose coordinates the haptic frame cannot take: not read into `diagram`.
    LeftOutElements leftOut_{"Pellmoor"};
    RenderedShapes rendered_;
    TouchTracking touches_;
    Button1Clicks clicks_;
    TargetPull pull_;
    CarrySpring carry_;
    EdgeTexture texture_;
    EdgeMode edgeMode_ = EdgeMode::firm;
};

// The HL event callbacks. initDevice registers them for any shape on the client
// thread with the scene as user data, so they run inside hlCheckEvents on the
// haptics thread, after the frame has released the Haptics monitor.
void HLCALLBACK button1Callback(HLenum event, HLuint object, HLenum thread, HLcache* cache, void* userdata);
void HLCALLBACK button2Callback(HLenum event, HLuint object, HLenum thread, HLcache* cache, void* userdata);
void HLCALLBACK touchCallback(HLenum event, HLuint object, HLenum thread, HLcache* cache, void* userdata);
void HLCALLBACK untouchCallback(HLenum event, HLuint object, HLenum thread, HLcache* cache, void* userdata);
void HLCALLBACK motionCallback(HLenum event, HLuint object, HLenum thread, HLcache* cache, void* userdata);

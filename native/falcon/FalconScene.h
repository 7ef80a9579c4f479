#pragma once
#include <HAPI/AnyHapticsDevice.h>
#include <HAPI/CollisionObjects.h>
#include <HAPI/HAPIForceEffect.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "CollectionsManager.h"
#include "FalconScale.h"
#include "DiagramPicture.h"
#include "FrameDiagram.h"
#include "LeftOutElements.h"
#include "ListenerChannel.h"
#include "NodeSphere.h"
#include "Point3.h"
#include "PrunedLineSet.h"
#include "PrunedPointSet.h"
#include "RetiredShapes.h"

// A point or segment of the current build, by its position in `points` or
// `segments`; empty for none. A position may outlive a rebuild that shrinks the
// list: its id then reads 0 and it has no position.
using PrimitiveRef = std::optional<std::size_t>;

// Everything Tarnwell knows about the diagram as a haptic scene: the HAPI
// device, the touchable primitives built from the nodes and edges with the
// haptic id each came from, and the touch, pick-up and attraction state.
// Positions are device space (metres of the Falcon workspace, z = 0).
// All operations run on the haptics thread.
class FalconScene {
public:
    // A point or segment closer than this to the proxy (in x and y) is touched; device units.
    static constexpr double touchReach = 0.0025;
    // Movement of a held element that is reported as a drag.
    static constexpr double dragStep = 0.01;
    // The most the device is asked to push, in newtons: the Falcon's rated
    // maximum (about 2 lbf). A spring towards an element far off the window
    // would otherwise ask for any force at all.
    static constexpr double forceLimit = 8.9;
    // Seconds over which the device blends from one scene's effects to the next. The
    // largest change a rebuild makes with the hand held still is about 12 N (the
    // attraction spring switched on 60 mm from its target, before the cut to
    // forceLimit): over 0.1 s that is under 0.13 N a loop at HAPI's 950-1024 Hz, with room
    // for a late loop, and every switch has ended 0.1 s after the loop took it.
    static constexpr double effectSwitchTime = 0.1;
    // Seconds the haptics loop may take to pick up a transfer (HAPI's transferObjects
    // returns before it has): a switch is taken to run this much longer.
    static constexpr double transferAllowance = 0.02;

    // confirmed: Java asked for the pick-up and the next rebuild places the
    // spring; holding: the spring holds the element and the next press drops it.
    enum class PickState { idle, confirmed, holding };
    // attracting: a spring pulls towards attractTarget; ended: the target was
    // reached or has gone, and the next frame clears the attraction.
    enum class AttractState { none, attracting, ended };

    FalconScene(CollectionsManager* collections, const FalconScale* scale, HapticListenerFunction listener);
    ~FalconScene();
    FalconScene(const FalconScene&) = delete;
    FalconScene& operator=(const FalconScene&) = delete;

    // Creates and starts the device (1024 Hz); false when it cannot be initialised.
    bool initDevice();

    // A frame calls readDiagram with the Haptics monitor held; then, with it
    // released, readProxy, takeRequests and, when Java changed the diagram or a
    // request asks for it, rebuildHapticScene; handOverEffects; the buttons and
    // the touch tracking; and last drawProxy and drawDiagram.
    //
    // Refreshes handPosition from the device and proxyPosition from the renderer:
    // the rebuild, the buttons, the touch tracking and the drag of the frame go by them.
    void readProxy();
    // Draws the proxy where readProxy found it.
    void drawProxy();
    // Takes what asks for a rebuild: an attraction to start (attractTo, 0 for
    // none), a pick-up Java confirmed, an attraction that ended and a change of
    // edge mode. True when there was any.
    bool takeRequests(int attractTo, bool pickUp);
    // Reads the diagram from Java into `diagram`, once a frame, edges first.
    void readDiagram();
    void drawDiagram();
    // The touchable points and segments, and the effects, made afresh from `diagram`.
    void rebuildHapticScene();
    // Hands the device the effects of the latest rebuild once the device has ended the
    // switch to the ones before; every frame calls it.
    void handOverEffects();

    // The device buttons; true when 'g' (bit 4), 'm' or 'i' was sent.
    bool handleButtons();
    // Sends the 'u' a rebuild left pending; true when it did.
    bool flushUntouch();
    // True while a node is touched.
    bool trackNodeTouch();
    // True while an edge is touched.
    bool trackEdgeTouch();
    // While holding, reports moves of more than dragStep; true when it sent 'g' 3.
    bool trackDrag();

    CollectionsManager* collections;
    const FalconScale* scale; // the window size, for the positions sent to Java
    HapticListenerFunction listener;
    // Made by initDevice and deleted with the scene; a device that started is
    // released before (freeHapticResources).
    HAPI::AnyHapticsDevice* device = nullptr;
    // The effects of the latest rebuild while they wait for the device; empty otherwise.
    HAPI::HAPIHapticsDevice::HapticEffectVector nextEffects;
    bool effectsWaiting = false;
    // Whether the effects handed over last were any at all.
    bool deviceHasEffects = false;
    // When the device has ended the switch to the effects handed over last.
    std::chrono::steady_clock::time_point switchEnds;
    // The diagram this frame read.
    FrameDiagram diagram;
    // The last drawing of the diagram, for the frames that read it unchanged.
    DiagramPicture picture;
    std::vector<HAPI::Collision::LineSegment> segments;
    std::vector<HAPI::Collision::Point> points;
    std::map<std::size_t, int> pointIds;   // position in points -> hapticId of its node
    std::map<std::size_t, int> segmentIds; // position in segments -> hapticId of its edge
    // The collision objects of the constraints last handed to the device, and
    // earlier ones the haptics thread may still hold; frame's thread only.
    H3DUtil::AutoRef<PrunedLineSet> edgeShape;
    H3DUtil::AutoRef<PrunedPointSet> nodeShape;
    RetiredShapes<PrunedLineSet> retiredEdgeShapes;
    RetiredShapes<PrunedPointSet> retiredNodeShapes;
    PrimitiveRef touchedPoint;
    PrimitiveRef touchedSegment;
    // The haptic ids of the touched point and segment as the last rebuild began.
    int touchedPointId = 0;
    int touchedSegmentId = 0;
    // Where the hand holds the device. Touch, drag, drop and the pick-up spring go by
    // it: the scene's constraints and springs act on the device position, and the
    // god-object renderer's proxy, with no shape to stop it, only trails the hand (5 %
    // of the way each loop).
    Point3 handPosition;
    // Where the renderer's proxy is, as drawn; empty when the device has no renderer.
    std::optional<Point3> proxyPosition;
    // False until the haptics loop has run once (the renderer's proxy reads HAPI's
    // (-200, -200, -202) before that): until then the device reports the origin, not
    // the hand, and nothing is touched or dragged.
    bool handKnown = false;
    int heldButton = 0;
    int softEdges = 1;
    bool rebuildRequested = false;
    PickState pickState = PickState::idle;
    PrimitiveRef pickedPoint;
    PrimitiveRef pickedSegment;
    int pickedId = 0; // the haptic id of the element chosen last, for the rebuilds
    Point3 pickedSegmentPosition;
    Point3 dragReference;
    int attractTarget = 0;
    AttractState attractState = AttractState::none;
    bool untouchPending = false;
    // Elements whose coordinates the scene cannot take: neither drawn nor felt.
    LeftOutElements leftOut{"Tarnwell"};
    // What nodes and the proxy are drawn with, made once for the run.
    NodeSphere sphere;

private:
    void drawEdges();
    void drawNodes();
    void buildPrimitives();
    void rebuildEffects();
    void keepPickedElement();
    void placeEdgeConstraint();
    void placeNodeConstraint();
    void placeSpring();
    void giveToDevice(HAPI::HAPIForceEffect* effect);
    // Puts the held element down at the hand: 'm' with its id and window pixels.
    void drop();

    int pointId(PrimitiveRef point) const;
    int segmentId(PrimitiveRef segment) const;
    // x-y distance from the proxy to a point, or to its closest point on a segment.
    double distanceToPoint(std::size_t i) const;
    double distanceToSegment(std::size_t i) const;
    void send(char cmd, int id, double x = 0, double y = 0, double startX = 0, double startY = 0);
};

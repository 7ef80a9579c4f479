#pragma once
#include <HAPI/AnyHapticsDevice.h>
#include <HAPI/CollisionObjects.h>
#include <HAPI/HAPIForceEffect.h>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "AttractionSpring.h"
#include "ChosenEdgeMode.h"
#include "CollectionsManager.h"
#include "DiagramPicture.h"
#include "EffectsHandOver.h"
#include "FalconScale.h"
#include "FrameDiagram.h"
#include "GripButtons.h"
#include "HeldElement.h"
#include "LeftOutElements.h"
#include "ListenerChannel.h"
#include "NodeSphere.h"
#include "Point3.h"
#include "PrimitiveRef.h"
#include "PrimitiveTouch.h"
#include "PrunedLineSet.h"
#include "PrunedPointSet.h"
#include "RetiredShapes.h"

// Everything Tarnwell knows about the diagram as a haptic scene: the HAPI device, the
// touchable primitives built from the nodes and edges with the haptic id each came
// from, and the state machines of touch, buttons, edge mode, attraction, pick-up and
// the effects' hand-over. Positions are device space (metres of the Falcon workspace,
// z = 0). All operations run on the haptics thread.
class FalconScene {
public:
    FalconScene(CollectionsManager* collections, const FalconScale* scale, HapticListenerFunction listener);
    ~FalconScene();
    FalconScene(const FalconScene&) = delete;
    FalconScene& operator=(const FalconScene&) = delete;

    // Creates and starts the device; false when it cannot be initialised.
    bool initDevice();
    // Releases the device of a run that started.
    void releaseDevice();

    // A frame calls readDiagram with the Haptics monitor held; then, with it
    // released, readProxy, takeRequests and, when Java changed the diagram or a
    // request asks for it, rebuildHapticScene; handOverEffects; the buttons and
    // the touch tracking; and last drawPicture.
    //
    // Refreshes handPosition from the device and proxyPosition from the renderer:
    // the rebuild, the buttons, the touch tracking and the drag of the frame go by them.
    void readProxy();
    // Takes what asks for a rebuild: an attraction to start (attractTo, 0 for
    // none), a pick-up Java confirmed, an attraction that ended and a change of
    // edge mode. True when there was any.
    bool takeRequests(int attractTo, bool pickUp);
    // Reads the diagram from Java into `diagram`, once a frame, edges first.
    void readDiagram();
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
    // While holding, reports moves of more than a drag step; true when it sent 'g' 3.
    bool trackDrag();

    // The proxy and the diagram the frame read, the diagram through its kept picture
    // while it is unchanged.
    void drawPicture();

private:
    void drawProxy();
    void drawDiagram();
    void drawEdges();
    void drawNodes();
    void buildPrimitives();
    void rebuildEffects();
    void placeEdgeConstraint();
    void placeNodeConstraint();
    void placeSpring();
    // Puts the held element down at the hand: 'm' with its id and window pixels.
    void drop();
    // 's' and 't' for a newly touched element, which may end the attraction.
    void announceTouch(int id);

    int pointId(PrimitiveRef point) const;
    int segmentId(PrimitiveRef segment) const;
    // The point, or segment, with haptic id `id` within reach of the hand.
    PrimitiveRef pointWithinReach(int id) const;
    PrimitiveRef segmentWithinReach(int id) const;
    // x-y distance from the hand to a point, or to its closest point on a segment.
    double distanceToPoint(std::size_t i) const;
    double distanceToSegment(std::size_t i) const;
    void send(char cmd, int id, double x = 0, double y = 0, double startX = 0, double startY = 0);

    CollectionsManager* collections;
    const FalconScale* scale; // the window size, for the positions sent to Java
    HapticListenerFunction listener;
    // Made by initDevice and deleted with the scene; a device that started is
    // released before (releaseDevice).
    HAPI::AnyHapticsDevice* device = nullptr;
    EffectsHandOver effects;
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
    PrimitiveTouch touch;
    GripButtons buttons;
    ChosenEdgeMode edgeMode;
    HeldElement held;
    AttractionSpring attraction;
    // Elements whose coordinates the scene cannot take: neither drawn nor felt.
    LeftOutElements leftOut{"Tarnwell"};
    // What nodes and the proxy are drawn with, made once for the run.
    NodeSphere sphere;
};

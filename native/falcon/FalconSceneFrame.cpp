// The frame's haptic update: the requests that ask for a rebuild, and the
// rebuild of the haptic scene from the diagram the frame read, which runs only
// in frames where something changed.
#include <HAPI/HapticShapeConstraint.h>
#include <HAPI/HapticSpring.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "FalconScene.h"
#include "PlaneDistance.h"

namespace {

const double softEdgeStiffness = 100;
const double firmEdgeStiffness = 2000;
// While carrying or being pulled, the edges must not hold the device back.
const double looseEdgeStiffness = 1;
const double nodeStiffness = 20.0;
const double springStiffness = 200.0;

} // namespace

bool FalconScene::takeRequests(int attractTo, bool pickUp)
{
    bool rebuild = false;
    if (attractState == AttractState::ended) {
        attractState = AttractState::none;
        attractTarget = 0;
        rebuild = true;
    }
    if (attractTo != 0) {
        attractTarget = attractTo;
        attractState = AttractState::attracting;
        rebuild = true;
    }
    if (rebuildRequested) {
        rebuildRequested = false;
        rebuild = true;
    }
    if (pickUp) {
        pickState = PickState::confirmed;
        rebuild = true;
    }
    return rebuild;
}

void FalconScene::readDiagram()
{
    diagram.readEdges(*collections, leftOut);
    diagram.readNodes(*collections, leftOut);
}

void FalconScene::rebuildHapticScene()
{
    // The touched and picked references keep their positions; the rebuild
    // finds their elements again by id.
    touchedPointId = pointId(touchedPoint);
    touchedSegmentId = segmentId(touchedSegment);
    buildPrimitives();
    keepPickedElement();
    rebuildEffects();
}

// The segments of the edges and the points of the nodes, at the diagram's
// device-space positions, each with the haptic id of its element.
void FalconScene::buildPrimitives()
{
    segments.clear();
    segmentIds.clear();
    for (const FrameDiagram::Edge& e : diagram.edges) {
        for (std::size_t k = e.firstPair; k < e.firstPair + e.pairCount; ++k) {
            const FrameDiagram::Pair& pair = diagram.pairs[k];
            segments.emplace_back(HAPI::Vec3(pair.startX, pair.startY, 0), HAPI::Vec3(pair.endX, pair.endY, 0));
            segmentIds[segments.size() - 1] = e.hapticId;
        }
    }
    points.clear();
    pointIds.clear();
    for (const FrameDiagram::Node& d : diagram.nodes) {
        points.emplace_back(HAPI::Vec3(d.x, d.y, 0));
        pointIds[points.size() - 1] = d.hapticId;
    }
}

// A rebuild renumbers the primitives: the chosen element is found again by its
// haptic id. One that Java removed is forgotten, as if it had never been chosen,
// and its carry ends (no spring, no drop).
void FalconScene::keepPickedElement()
{
    const auto positionOf = [this](const std::map<std::size_t, int>& ids) -> PrimitiveRef {
        for (const auto& [index, id] : ids)
            if (id == pickedId)
                return index;
        return std::nullopt;
    };
    const bool chosen = pickedPoint || pickedSegment;
    if (pickedPoint)
        pickedPoint = positionOf(pointIds);
    if (pickedSegment)
        pickedSegment = positionOf(segmentIds);
    if (chosen && !pickedPoint && !pickedSegment)
        pickState = PickState::idle;
}

void FalconScene::rebuildEffects()
{
    // A set still waiting for the device is outdated by this one.
    nextEffects.clear();
    placeEdgeConstraint();
    placeNodeConstraint();
    placeSpring();
    effectsWaiting = true;
    handOverEffects();
}

// The device blends from the effects it renders to the new ones over the switch time,
// from the loop that takes them: a spring switched on or let go, a constraint made firm
// or soft, an element removed or moved, and the first scene of a run (blended in from
// none) all reach their forces smoothly, and an unchanged scene blends into its own
// force without a step. A switch that starts while one runs cuts it short, dropping the
// rest of the older forces at once, so a new set waits until the running switch is over.
void FalconScene::handOverEffects()
{
    const auto now = std::chrono::steady_clock::now();
    if (!effectsWaiting || now < switchEnds)
        return;
    // No effects before and none now (an empty diagram): HAPI hands nothing over, and no
    // switch runs that a next set would have to wait for.
    const bool switching = !nextEffects.empty() || deviceHasEffects;
    deviceHasEffects = !nextEffects.empty();
    // From here on the device is the only owner of the effects.
    device->swapEffects(nextEffects, effectSwitchTime);
    nextEffects.clear();
    device->transferObjects();
    effectsWaiting = false;
    if (switching)
        switchEnds = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(effectSwitchTime + transferAllowance));
}

void FalconScene::giveToDevice(HAPI::HAPIForceEffect* effect)
{
    nextEffects.push_back(effect);
}

void FalconScene::placeEdgeConstraint()
{
    // The set of the edge constraint on the device now stays here until the haptics
    // thread has dropped it; older ones it has dropped are freed now, on this thread.
    retiredEdgeShapes.retire(edgeShape);
    retiredEdgeShapes.freeUnused();
    if (segments.empty()) {
        if (touchedSegment) {
            untouchPending = true;
            touchedSegment.reset();
        }
        return;
    }
    double k = softEdges ? softEdgeStiffness : firmEdgeStiffness;
    if (pickState == PickState::holding || pickState == PickState::confirmed
        || attractState == AttractState::attracting)
        k = looseEdgeStiffness;
    edgeShape.reset(new PrunedLineSet(segments));
    giveToDevice(new HAPI::HapticShapeConstraint(edgeShape.get(), k));
    // The touched edge stays touched only if it is still there and within reach;
    // another element there is news, for the touch tracking to announce.
    if (touchedSegment) {
        touchedSegment.reset();
        for (std::size_t i = 0; i < segments.size(); ++i)
            if (segmentId(i) == touchedSegmentId && distanceToSegment(i) < touchReach) {
                touchedSegment = i;
                break;
            }
        if (!touchedSegment)
            untouchPending = true;
    }
}

void FalconScene::placeNodeConstraint()
{
    retiredNodeShapes.retire(nodeShape);
    retiredNodeShapes.freeUnused();
    if (points.empty()) {
        if (touchedPoint) {
            untouchPending = true;
            touchedPoint.reset();
        }
        return;
    }
    nodeShape.reset(new PrunedPointSet(points));
    giveToDevice(new HAPI::HapticShapeConstraint(nodeShape.get(), nodeStiffness));
    if (touchedPoint) {
        touchedPoint.reset();
        for (std::size_t i = 0; i < points.size(); ++i)
            if (pointId(i) == touchedPointId && distanceToPoint(i) < touchReach) {
                touchedPoint = i;
                break;
            }
        if (!touchedPoint)
            untouchPending = true;
    }
}

// At most one spring: holding a picked-up element where it was taken, or
// pulling towards the attraction target.
void FalconScene::placeSpring()
{
    if (pickState == PickState::confirmed && attractState == AttractState::none) {
        giveToDevice(new HAPI::HapticSpring(toVec3(handPosition), springStiffness));
        pickState = PickState::holding;
        return;
    }
    if (attractState != AttractState::attracting)
        return;
    for (const auto& [index, id] : pointIds) {
        if (id == attractTarget) {
            giveToDevice(new HAPI::HapticSpring(points[index].position, springStiffness));
            return;
        }
    }
    for (const auto& [index, id] : segmentIds) {
        if (id == attractTarget) {
            const HAPI::Collision::LineSegment& s = segments[index];
            const HAPI::Vec3 middle(std::fabs(s.start.x - s.end.x) * 0.5 + std::min(s.start.x, s.end.x),
                                    std::fabs(s.start.y - s.end.y) * 0.5 + std::min(s.start.y, s.end.y), 0);
            giveToDevice(new HAPI::HapticSpring(middle, springStiffness));
            return;
        }
    }
    // No primitive carries the id: the next frame ends the attraction.
    attractState = AttractState::ended;
}

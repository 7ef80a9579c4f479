// The frame's haptic update: the requests that ask for a rebuild, and the
// rebuild of the haptic scene from the diagram the frame read, which runs only
// in frames where something changed.
#include <HAPI/HapticShapeConstraint.h>
#include <HAPI/HapticSpring.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "FalconScene.h"
#include "FalconSettings.h"
#include "PlaneDistance.h"

bool FalconScene::takeRequests(int attractTo, bool pickUp)
{
    bool rebuild = attraction.takeEnd();
    if (attractTo != 0) {
        attraction.start(attractTo);
        rebuild = true;
    }
    if (edgeMode.takeChange())
        rebuild = true;
    if (pickUp) {
        held.confirm();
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
    touch.beginRebuild(pointId(touch.point()), segmentId(touch.segment()));
    buildPrimitives();
    held.renumber(pointIds, segmentIds);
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

void FalconScene::rebuildEffects()
{
    effects.beginSet();
    placeEdgeConstraint();
    placeNodeConstraint();
    placeSpring();
    effects.finishSet();
    handOverEffects();
}

void FalconScene::handOverEffects()
{
    effects.handOver(*device, std::chrono::steady_clock::now());
}

void FalconScene::placeEdgeConstraint()
{
    // The set of the edge constraint on the device now stays here until the haptics
    // thread has dropped it; older ones it has dropped are freed now, on this thread.
    retiredEdgeShapes.retire(edgeShape);
    retiredEdgeShapes.freeUnused();
    if (segments.empty()) {
        touch.keepSegment(std::nullopt);
        return;
    }
    double k = edgeMode.mode() == EdgeMode::soft ? FalconSettings::softEdgeStiffness
                                                 : FalconSettings::firmEdgeStiffness;
    if (held.pickedUp() || attraction.pulling())
        k = FalconSettings::looseEdgeStiffness;
    edgeShape.reset(new PrunedLineSet(segments));
    effects.add(new HAPI::HapticShapeConstraint(edgeShape.get(), k));
    // The touched edge stays touched only if it is still there and within reach;
    // another element there is news, for the touch tracking to announce.
    if (touch.segment())
        touch.keepSegment(segmentWithinReach(touch.segmentIdAtRebuild()));
}

void FalconScene::placeNodeConstraint()
{
    retiredNodeShapes.retire(nodeShape);
    retiredNodeShapes.freeUnused();
    if (points.empty()) {
        touch.keepPoint(std::nullopt);
        return;
    }
    nodeShape.reset(new PrunedPointSet(points));
    effects.add(new HAPI::HapticShapeConstraint(nodeShape.get(), FalconSettings::nodeStiffness));
    if (touch.point())
        touch.keepPoint(pointWithinReach(touch.pointIdAtRebuild()));
}

// At most one spring: holding a picked-up element where it was taken, or
// pulling towards the attraction target.
void FalconScene::placeSpring()
{
    if (held.springDue() && attraction.idle()) {
        effects.add(new HAPI::HapticSpring(toVec3(handPosition), FalconSettings::springStiffness));
        held.hold();
        return;
    }
    if (!attraction.pulling())
        return;
    for (const auto& [index, id] : pointIds) {
        if (id == attraction.target()) {
            effects.add(new HAPI::HapticSpring(points[index].position, FalconSettings::springStiffness));
            return;
        }
    }
    for (const auto& [index, id] : segmentIds) {
        if (id == attraction.target()) {
            const HAPI::Collision::LineSegment& s = segments[index];
            const HAPI::Vec3 middle(std::fabs(s.start.x - s.end.x) * 0.5 + std::min(s.start.x, s.end.x),
                                    std::fabs(s.start.y - s.end.y) * 0.5 + std::min(s.start.y, s.end.y), 0);
            effects.add(new HAPI::HapticSpring(middle, FalconSettings::springStiffness));
            return;
        }
    }
    // No primitive carries the id: the next frame ends the attraction.
    attraction.noteTargetGone();
}

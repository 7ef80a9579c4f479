// FalconScene::renderFrame: the diagram drawn every frame, the haptic scene
// rebuilt only in frames where something changed.
#include <HAPI/HapticLineSet.h>
#include <HAPI/HapticPointSet.h>
#include <HAPI/HapticShapeConstraint.h>
#include <HAPI/HapticSpring.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "FalconScene.h"
#include "GluSphere.h"
#include "JoinedPairs.h"
#include "PlaneDistance.h"

namespace {

const double softEdgeStiffness = 100;
const double firmEdgeStiffness = 2000;
// While carrying or being pulled, the edges must not hold the device back.
const double looseEdgeStiffness = 1;
const double nodeStiffness = 20.0;
const double springStiffness = 200.0;

} // namespace

void FalconScene::renderFrame(int attractTo, bool changed, bool pickUp)
{
    if (attractState == AttractState::ended) {
        attractState = AttractState::none;
        attractTarget = 0;
        changed = true;
    }
    if (attractTo != 0) {
        attractTarget = attractTo;
        attractState = AttractState::attracting;
        changed = true;
    }
    if (rebuildRequested) {
        rebuildRequested = false;
        changed = true;
    }
    if (pickUp) {
        pickState = PickState::confirmed;
        changed = true;
    }
    if (changed) {
        // The touched and picked references keep their positions; the rebuild
        // finds their elements again by id.
        touchedPointId = pointId(touchedPoint);
        touchedSegmentId = segmentId(touchedSegment);
        points.clear();
        segments.clear();
        pointIds.clear();
        segmentIds.clear();
    }
    drawEdges(changed);
    drawNodes(changed);
    if (!changed)
        return;
    keepPickedElement();
    rebuildEffects();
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

// Edges are drawn (and built) at twice their device-space x and y: the view looks
// at the origin from z = 0.1.
void FalconScene::drawEdges(bool changed)
{
    glPushAttrib(GL_ENABLE_BIT);
    glColor3f(1, 0, 0);
    glLineWidth(2.0);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    const int n = collections->getEdgesNum();
    for (int index = 0; index < n; ++index) {
        const EdgeData* e = collections->getEdgeData(index);
        if (!leftOut.check(usableEdge(*e), LeftOutElements::Kind::Edge, e->diagramId, e->hapticId))
            continue;
        glPushAttrib(GL_ENABLE_BIT);
        glLineStipple(1, static_cast<GLushort>(e->stipplePattern & 0xffff));
        glEnable(GL_LINE_STIPPLE);
        glBegin(GL_LINES);
        forEachJoinedPair(*e, [&](uint32_t i, uint32_t j) {
            glVertex3d(2 * e->xs[i], 2 * e->ys[i], 0);
            glVertex3d(2 * e->xs[j], 2 * e->ys[j], 0);
        });
        glEnd();
        glPopAttrib();
        if (changed) {
            forEachJoinedPair(*e, [&](uint32_t i, uint32_t j) {
                segments.emplace_back(HAPI::Vec3(e->xs[i], e->ys[i], 0), HAPI::Vec3(e->xs[j], e->ys[j], 0));
                segmentIds[segments.size() - 1] = e->hapticId;
            });
        }
    }
    leftOut.passDone(LeftOutElements::Kind::Edge);
    glPopAttrib();
}

void FalconScene::drawNodes(bool changed)
{
    const int n = collections->getNodesNum();
    glColor3f(1, 1, 1);
    for (int index = 0; index < n; ++index) {
        const NodeData* d = collections->getNodeData(index);
        if (!leftOut.check(usableNode(*d), LeftOutElements::Kind::Node, d->diagramId, d->hapticId))
            continue;
        glPushMatrix();
        glTranslated(2 * d->x, 2 * d->y, 0);
        drawGluSphere(0.001);
        glPopMatrix();
        if (changed) {
            points.emplace_back(HAPI::Vec3(d->x, d->y, 0));
            pointIds[points.size() - 1] = d->hapticId;
        }
    }
    leftOut.passDone(LeftOutElements::Kind::Node);
}

void FalconScene::rebuildEffects()
{
    device->clearEffects();
    placeEdgeConstraint();
    placeNodeConstraint();
    placeSpring();
    // From here on the device is the only owner of the effects.
    effectHolder.reset();
    device->transferObjects();
}

void FalconScene::giveToDevice(HAPI::HAPIForceEffect* effect)
{
    effectHolder.reset(effect);
    device->addEffect(effectHolder.get(), 0.0);
}

void FalconScene::placeEdgeConstraint()
{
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
    // No surface: the set is only a collision object of the constraint, which owns it.
    giveToDevice(new HAPI::HapticShapeConstraint(
        new HAPI::HapticLineSet(segments, nullptr, HAPI::Collision::FRONT_AND_BACK, nullptr, -1, nullptr), k));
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
    if (points.empty()) {
        if (touchedPoint) {
            untouchPending = true;
            touchedPoint.reset();
        }
        return;
    }
    giveToDevice(new HAPI::HapticShapeConstraint(
        new HAPI::HapticPointSet(points, nullptr, HAPI::Collision::FRONT_AND_BACK, nullptr, -1, nullptr),
        nodeStiffness));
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

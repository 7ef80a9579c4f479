#pragma once
#include <HL/hl.h>

#include "EffectRamp.h"
#include "ShapeQueries.h"

// Carrying the selected element: a spring effect (HL_EFFECT_SPRING) anchored where Java's
// pick-up found the proxy holds the hand while it carries the element, and a click drops
// the element where the proxy is. The spring grows from no force when the carry starts and
// fades out after a drop or a cancel.

// requested: the next frame starts the spring; holding: the spring runs and a click
// drops the element; stopping: the next frame fades the spring out.
enum class CarryStage { idle, requested, holding, stopping };

// Idle or stopping: no element is held or about to be.
constexpr bool nothingHeld(CarryStage stage)
{
    return stage == CarryStage::idle || stage == CarryStage::stopping;
}

// The spring's effect properties at full strength, in HL's effect units (normalised,
// 0..1; HL names no physical unit): the gain is its stiffness, the magnitude caps its
// force. The ramp scales both together.
constexpr double springGain = 0.3;
constexpr double springMagnitude = 0.5;

// Every this many motion events while an element is held, Java hears 'g' 3.
constexpr int motionsPerCarryReport = 5;

class CarrySpring {
public:
    // A single click made `element` the selection, the element a pick-up carries.
    void select(HLuint element);
    // Java asks to carry the selection; the proxy is at `proxy` (world coordinates).
    void request(const double proxy[3]);
    // A double click, the firm edges, or the held element gone: the element stays where
    // it was, no drop is reported. Nothing happens unless an element is held.
    void cancel();
    // A drop click: true when an element was held, which then is let go.
    bool drop();
    // The dropped element is a node: the next frame renders no edge, for Java has not
    // yet moved the edges at the node's old place.
    void droppedNode() { skipEdgesOnce_ = true; }
    // The next frame takes the skip of the edges (true once after a node drop).
    bool takeEdgeSkip();
    // Java released the shape id.
    void forget(HLuint shape);
    // A motion event: true when it is the one in motionsPerCarryReport while holding.
    // The count carries over from one hold to the next.
    bool countMotion();

    // The frame's run of the spring: a requested carry starts holding, its spring anchored
    // at the pick-up point on the diagram plane at level 0; a stop asked for fades out;
    // while the level moves, `advance` gives the frame's level, and the frame updates the
    // spring or, once it has faded to nothing, stops it and says so.
    bool startDue() const { return stage_ == CarryStage::requested; }
    void startHolding(double nowMs);
    void fadeOutIfStopping(double nowMs);
    bool levelMoving() const;
    double advance(double nowMs);
    bool faded() const { return ramp_.level() == 0 && ramp_.settled(); }
    void springStopped() { springRunning_ = false; }

    CarryStage stage() const { return stage_; }
    bool holding() const { return stage_ == CarryStage::holding; }
    // A carry was asked for and the element not yet dropped or let go: the next click drops.
    bool pending() const { return pending_; }
    HLuint selected() const { return selected_; }
    // Where the proxy was at the pick-up, world coordinates.
    const double* pickUpPosition() const { return pickUpPosition_; }
    // The spring's anchor: the pick-up point on the diagram plane.
    const double* anchor() const { return anchor_; }
    bool skipsEdgesNextFrame() const { return skipEdgesOnce_; }

private:
    CarryStage stage_ = CarryStage::idle;
    bool pending_ = false;
    HLuint selected_ = noShape();
    double pickUpPosition_[3] = {0, 0, 0};
    bool skipEdgesOnce_ = false;
    int motionCount_ = 0;
    // The spring goes on running while it fades out, after the stage has gone idle,
    // with the anchor it last had.
    EffectRamp ramp_;
    bool springRunning_ = false;
    double anchor_[3] = {0, 0, 0};
};

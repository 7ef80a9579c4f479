#pragma once
#include "PrimitiveRef.h"

// Which point or segment the hand touches (at most one of the two), and the 'u' a
// rebuild owes Java when it took the touched element away. A rebuild renumbers the
// primitives: it notes the touched element's haptic id as it begins and finds the
// element again by that id.
class PrimitiveTouch {
public:
    PrimitiveRef point() const { return point_; }
    PrimitiveRef segment() const { return segment_; }

    // The hand reached a point, or a segment: the other kind is no longer touched.
    void touchPoint(std::size_t point);
    void touchSegment(std::size_t segment);
    // The hand moved out of reach of the touched point, or segment.
    void leavePoint();
    void leaveSegment();

    // A rebuild begins: the haptic ids of the touched point and segment (0 for none).
    void beginRebuild(int pointId, int segmentId);
    int pointIdAtRebuild() const { return pointIdAtRebuild_; }
    int segmentIdAtRebuild() const { return segmentIdAtRebuild_; }
    // Where the rebuild found the touched point, or segment, again; empty when it has
    // gone or is out of reach, which leaves a 'u' pending. No-op when none was touched.
    void keepPoint(PrimitiveRef found);
    void keepSegment(PrimitiveRef found);

    // True once for each pending 'u', which is then sent.
    bool takeUntouch();

private:
    void keep(PrimitiveRef& touched, PrimitiveRef found);

    PrimitiveRef point_;
    PrimitiveRef segment_;
    int pointIdAtRebuild_ = 0;
    int segmentIdAtRebuild_ = 0;
    bool untouchPending_ = false;
};

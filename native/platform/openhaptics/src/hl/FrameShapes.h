// The shapes of one haptic frame, as hlEndShape captures them and hlEndFrame hands them to
// the servo side. A frame's object is filled again two frames later (see FrameApi.cpp):
// its slots keep their geometry's storage, so that a steady diagram is captured without
// allocating.
#pragma once

#include <vector>

#include "../core/ShapeIndex.h"
#include "../core/ShapeModel.h"

namespace omnisim {

struct FrameShapes {
    std::vector<CapturedShape> shapes;  // in the order they were first rendered in the frame
    ShapeIndex index;                   // id -> place in shapes

    const CapturedShape* find(unsigned id) const;

    // Empties the frame for the next one, keeping the slots.
    void recycle();
    // The slot that the shape `id` is captured into: the one it already has in this frame
    // (a later rendering replaces the earlier), else a new one at the end, with whatever a
    // previous frame left in it.
    CapturedShape& slotFor(unsigned id);

private:
    // Slots of earlier frames, the next to use at the back: each shape keeps the storage of
    // the same place in the frame. shapes and spare together hold no more slots than the
    // most shapes captured in one frame.
    std::vector<CapturedShape> spare;
};

}  // namespace omnisim

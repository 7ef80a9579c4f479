#pragma once
#include <HL/hl.h>

#include <algorithm>
#include <vector>

// The shape ids rendered in the current haptic frame (after hlEndFrame: the last one).
// HL answers shape queries only for those, and raises HL_INVALID_VALUE for any other,
// which a dropped node's edges, a removed or left-out element would be. The storage is
// kept from frame to frame.
class RenderedShapes {
public:
    void clear() { ids.clear(); }
    void add(HLuint shape) { ids.push_back(shape); }
    bool contains(HLuint shape) const { return std::find(ids.begin(), ids.end(), shape) != ids.end(); }

private:
    std::vector<HLuint> ids;
};

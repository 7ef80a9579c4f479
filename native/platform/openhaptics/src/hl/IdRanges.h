#pragma once
// hlGen*/hlDelete* for shapes and effects alike: the HL errors of a bad range.

#include "../core/IdAllocator.h"
#include "SimState.h"

namespace omnisim {

// The first of `range` fresh ids, or 0 with the HL error raised.
inline HLuint generateIds(IdAllocator& ids, HLsizei range) {
    if (range < 1) {
        raise(HL_INVALID_VALUE);
        return 0;
    }
    HLuint first = ids.generate(range);
    if (first == 0) raise(HL_OUT_OF_MEMORY);
    return first;
}

// True when every id of the range is live; otherwise raises the HL error.
inline bool liveRange(const IdAllocator& ids, HLuint first, HLsizei range) {
    if (range < 1) {
        raise(HL_INVALID_VALUE);
        return false;
    }
    for (HLsizei i = 0; i < range; ++i)
        if (!ids.isLive(first + i)) {
            raise(HL_INVALID_OPERATION);
            return false;
        }
    return true;
}

}  // namespace omnisim

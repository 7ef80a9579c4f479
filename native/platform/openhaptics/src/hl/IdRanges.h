#pragma once
// hlGen*/hlDelete* for shapes and effects alike: the HL errors of a bad range.

#include "../core/IdAllocator.h"
#include "SimState.h"

namespace omnisim {
// The code of a misuse that the reference lists as HL_INVALID_VALUE where the simulator
// has long raised HL_INVALID_OPERATION: the reading in force decides.
inline HLenum misuseCode() { return readings().misuseIsInvalidValue ? HL_INVALID_VALUE : HL_INVALID_OPERATION; }
}  // namespace omnisim

namespace omnisim {

// The first of `range` fresh ids, or 0 with the HL error raised.
inline HLuint generateIds(IdAllocator& ids, HLsizei range, bool lowestFree = false) {
    if (range < 1) {
        raise(HL_INVALID_VALUE);
        return 0;
    }
    HLuint first = ids.generate(range, lowestFree);
    if (first == 0) raise(HL_OUT_OF_MEMORY);
    return first;
}

// True when every id of the range is live; otherwise raises the HL error, `notLive` for an
// id that is not.
inline bool liveRange(const IdAllocator& ids, HLuint first, HLsizei range, HLenum notLive = HL_INVALID_OPERATION) {
    if (range < 1) {
        raise(HL_INVALID_VALUE);
        return false;
    }
    for (HLsizei i = 0; i < range; ++i)
        if (!ids.isLive(first + i)) {
            raise(notLive);
            return false;
        }
    return true;
}

}  // namespace omnisim

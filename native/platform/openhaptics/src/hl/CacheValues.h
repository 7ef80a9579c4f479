// The values that hlGet*v and hlCacheGet*v share: positions and transforms of the proxy and
// the device in world coordinates, the touch state and the buttons.
#pragma once

#include <HL/hl.h>

#include "HapticSnapshot.h"

namespace omnisim {

// The number of values written, 0 when pname is not one of these.
int hapticDoubles(const HapticSnapshot& v, HLenum pname, HLdouble* out);
int hapticBooleans(const HapticSnapshot& v, HLenum pname, HLboolean* out);

}  // namespace omnisim

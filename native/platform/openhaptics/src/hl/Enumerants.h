// Recognising the library's own enumerants: HL compares them by pointer, and anything else
// passed where an enumerant is expected is an HL_INVALID_ENUM.
#pragma once

#include <HL/hl.h>

namespace omnisim {

bool isEnumerant(HLenum e);
// The exported enumerant whose text is `name`, or null.
HLenum enumerantNamed(const char* name);

bool isErrorCode(HLenum e);
bool isEventName(HLenum e);

}  // namespace omnisim

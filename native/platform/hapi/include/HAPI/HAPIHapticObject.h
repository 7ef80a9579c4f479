#pragma once
#include <HAPI/HAPITypes.h>

namespace HAPI {

/// Common base of everything that takes part in haptic rendering (shapes and effects).
class HAPI_API HAPIHapticObject {
public:
    virtual ~HAPIHapticObject() {}
};

} // namespace HAPI

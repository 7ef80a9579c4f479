#pragma once
#include <H3DUtil/H3DBasicTypes.h>

namespace H3DUtil {

/// A point in time (or a duration) in seconds. Default construction takes the
/// current time, counted in seconds since 1970.
class H3DUTIL_API TimeStamp {
public:
    TimeStamp();
    TimeStamp(H3DDouble seconds) : t(seconds) {}
    operator H3DDouble() const { return t; }
#ifndef VELTRA_VENDOR_API_ONLY
    // Stand-in only: H3DUtil's TimeStamp converts to double and has no getter.
    H3DDouble getValue() const { return t; }
#endif // VELTRA_VENDOR_API_ONLY

private:
    H3DDouble t;
};

} // namespace H3DUtil

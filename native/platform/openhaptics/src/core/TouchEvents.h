// Turning successive proxy resolutions into HL events: touch and untouch per shape,
// motion beyond the tolerances, and the object that button events are reported with.
#pragma once

#include <vector>

#include "Vec3.h"

namespace omnisim {

struct TouchChanges {
    std::vector<unsigned> untouched;  // in the order they were touched before
    std::vector<unsigned> touched;    // in the order of the new resolution
};

TouchChanges diffTouches(const std::vector<unsigned>& before, const std::vector<unsigned>& after);

// A motion event is due once the proxy has moved more than the linear tolerance (or turned
// more than the angular one) since the last motion event; a tolerance of 0 reports every
// resolution.
bool motionDue(const Vec3& lastReported, const Vec3& now, double linearTolerance,
               double turnedRadians, double angularTolerance);

// Shapes in contact, in the order they were touched. Button events name the most recently
// touched shape still in contact, or `none` when the proxy touches nothing.
class ContactHistory {
public:
    void apply(const TouchChanges& changes);
    unsigned mostRecent(unsigned none) const { return order.empty() ? none : order.back(); }
    unsigned first(unsigned none) const { return order.empty() ? none : order.front(); }

private:
    std::vector<unsigned> order;
};

}  // namespace omnisim

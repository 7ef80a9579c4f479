/*
 * Derives touch changes by comparing two lists of shape ids, decides when motion is worth
 * reporting, and replays the changes into an ordered contact history.
 */
#include "TouchEvents.h"

#include <algorithm>

namespace omnisim {

namespace {
bool contains(const std::vector<unsigned>& v, unsigned id) {
    return std::find(v.begin(), v.end(), id) != v.end();
}
}  // namespace

TouchChanges diffTouches(const std::vector<unsigned>& before, const std::vector<unsigned>& after) {
    TouchChanges c;
    for (unsigned id : before)
        if (!contains(after, id)) c.untouched.push_back(id);
    for (unsigned id : after)
        if (!contains(before, id)) c.touched.push_back(id);
    return c;
}

bool motionDue(const Vec3& lastReported, const Vec3& now, double linearTolerance,
               double turnedRadians, double angularTolerance) {
    // Either tolerance at zero or below makes every call due.
    if (linearTolerance <= 0 || angularTolerance <= 0) return true;
    return distance(lastReported, now) > linearTolerance || turnedRadians > angularTolerance;
}

void ContactHistory::apply(const TouchChanges& changes) {
    // A shape that is released and touched again later moves to the end, becoming the most recent;
    // one that stays keeps its place.
    for (unsigned id : changes.untouched) order.erase(std::remove(order.begin(), order.end(), id), order.end());
    for (unsigned id : changes.touched)
        if (!contains(order, id)) order.push_back(id);
}

}  // namespace omnisim

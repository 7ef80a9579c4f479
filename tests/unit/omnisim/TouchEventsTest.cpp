// Touch/untouch changes, the motion threshold and the object of button events.
#include <gtest/gtest.h>

#include "core/TouchEvents.h"

using namespace omnisim;

namespace {

// Compares touch lists from successive steps, tests when motion is large enough to report, and
// feeds the list differences into a history that names the latest shape still touched. Differences
// follow the order of the lists they come from, while a mere reordering counts as no change.
TEST(TouchEvents, ChangesKeepTheirOrder) {
    TouchChanges c = diffTouches({1, 2, 3}, {3, 5, 4});
    EXPECT_EQ(c.untouched, (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(c.touched, (std::vector<unsigned>{5, 4}));
    TouchChanges none = diffTouches({1, 2}, {2, 1});
    EXPECT_TRUE(none.touched.empty());
    EXPECT_TRUE(none.untouched.empty());
}

TEST(TouchEvents, MotionIsDueOnlyBeyondTheTolerance) {
    struct Case {
        Vec3 now;
        double linear, turned, angular;
        bool due;
    } cases[] = {
        {{1, 0, 0}, 1.0, 0, 0.02, false},   // exactly the tolerance: not more than it
        {{1.01, 0, 0}, 1.0, 0, 0.02, true},
        {{0, 0, 4}, 5.0, 0, 5.0, false},
        {{0, 3, 4.01}, 5.0, 0, 5.0, true},
        {{0, 0, 0}, 1.0, 0.03, 0.02, true}, // turned beyond the angular tolerance
        {{0, 0, 0}, 0.0, 0, 0.02, true},    // tolerance 0 reports even without movement
    };
    // Motion starts at the origin, so the distance is the length of now: (0, 3, 4.01) gives about
    // 5.008, beyond 5 although no single axis is.
    for (const Case& c : cases)
        EXPECT_EQ(motionDue({0, 0, 0}, c.now, c.linear, c.turned, c.angular), c.due)
            << c.now.x << "," << c.now.y << "," << c.now.z << " tol " << c.linear;
}

TEST(TouchEvents, ButtonEventsNameTheLatestShapeStillInContact) {
    ContactHistory h;
    EXPECT_EQ(h.mostRecent(0), 0u);
    h.apply(diffTouches({}, {10, 20}));
    EXPECT_EQ(h.mostRecent(0), 20u);
    // Each diff starts from the list the previous one ended with. Losing 20 falls back to 10, and
    // 0 stands for no contact.
    h.apply(diffTouches({10, 20}, {10}));
    EXPECT_EQ(h.mostRecent(0), 10u);
    h.apply(diffTouches({10}, {10, 30}));
    EXPECT_EQ(h.mostRecent(0), 30u);
    h.apply(diffTouches({10, 30}, {}));
    EXPECT_EQ(h.mostRecent(0), 0u);
}

}  // namespace

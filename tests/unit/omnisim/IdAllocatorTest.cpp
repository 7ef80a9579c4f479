// Shape and effect ids: fresh, never 0 (HL_OBJECT_ANY), unique until released.
#include <gtest/gtest.h>

#include <set>

#include "core/IdAllocator.h"

using namespace omnisim;

namespace {

TEST(IdAllocator, IdsAreFreshConsecutiveAndNeverZero) {
    IdAllocator ids;
    std::set<unsigned> seen;
    for (int i = 0; i < 100; ++i) {
        unsigned id = ids.generate(1);
        EXPECT_NE(id, 0u);
        // The insert reports false for an id already seen, so a repeat fails here.
        EXPECT_TRUE(seen.insert(id).second);
    }
    // A block is given by its first id, and the others follow it without gaps: first to first + 4.
    unsigned first = ids.generate(5);
    for (unsigned i = 0; i < 5; ++i) EXPECT_TRUE(ids.isLive(first + i));
    // Zero doubles as the answer for a count of zero or less.
    EXPECT_EQ(ids.generate(0), 0u);
    EXPECT_EQ(ids.generate(-3), 0u);
}

TEST(IdAllocator, ReleasedIdsAreNotLiveAndNotHandedOutAtOnce) {
    IdAllocator ids;
    unsigned a = ids.generate(1);
    ids.release(a, 1);
    EXPECT_FALSE(ids.isLive(a));
    // A stale copy of the id must not name a new object straight away.
    EXPECT_NE(ids.generate(1), a);
}

}  // namespace

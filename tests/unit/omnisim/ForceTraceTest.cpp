/*
 * Checks that a full force trace drops its oldest steps: with room for 4, ticks 1 to 6 leave 3 to
 * 6, and since(4) then gives just 5 and 6.
 */
#include <gtest/gtest.h>

#include "core/ForceTrace.h"

using namespace omnisim;

TEST(ForceTrace, KeepsTheLastStepsOldestFirst) {
    ForceTrace trace(4);
    EXPECT_TRUE(trace.since(0).empty());
    for (uint64_t tick = 1; tick <= 6; ++tick) trace.record({tick, tick * 1.0, Vec3(double(tick), 0, 0)});
    std::vector<ForceSample> kept = trace.since(0);
    ASSERT_EQ(kept.size(), 4u) << "the oldest steps make room";
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].tick, 3 + i);
        EXPECT_EQ(kept[i].force.x, double(3 + i));
    }
    kept = trace.since(4);
    ASSERT_EQ(kept.size(), 2u) << "only the steps after the one named";
    EXPECT_EQ(kept[0].tick, 5u);
    EXPECT_TRUE(trace.since(6).empty());
}

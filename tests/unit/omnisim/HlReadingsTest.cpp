/*
 * Checks how a comma-separated text turns into a set of readings, and how ids are given out and
 * reused. Each parse starts from the defaults and applies its parts in order, so a later pair
 * overrides what a profile set before it.
 */
#include <gtest/gtest.h>

#include "core/HlReadings.h"
#include "core/IdAllocator.h"

using namespace omnisim;

TEST(HlReadings, ProfilesAndPairsApplyInOrderFromTheDefaults) {
    HlReadings r;
    ASSERT_TRUE(parseReadings("strict,button-object=first", r));
    EXPECT_EQ(r.buttonObject, ButtonObject::First);
    EXPECT_EQ(r.touchOrder, TouchOrder::LateTouch);
    EXPECT_EQ(r.feedbackFloatsPerVertex, 3);
    EXPECT_TRUE(r.queriesNeedRenderedShape && r.reuseFreedIds && r.misuseIsInvalidValue && r.constraintFriction &&
                r.effectChangesAtOnce);
    EXPECT_EQ(r.constraintChoice, ConstraintChoice::Nearest) << "strict takes the nearest constraint, whatever its kind";
    EXPECT_TRUE(r.cameraAroundProxy);

    ASSERT_TRUE(parseReadings("touch-order=untouch-first", r));
    EXPECT_EQ(r.touchOrder, TouchOrder::UntouchFirst);
    EXPECT_EQ(r.buttonObject, ButtonObject::MostRecent) << "from the defaults again";

    EXPECT_FALSE(parseReadings("id-reuse=lowest,button-object=elsewhere", r));
    EXPECT_TRUE(r.reuseFreedIds) << "the parts before the unknown one apply";
    EXPECT_FALSE(parseReadings("lenient", r));
    EXPECT_FALSE(setReading(r, "feedback-floats", "2"));
}

TEST(IdAllocator, TheLowestFreeRangeComesBackAtOnceWhenAskedFor) {
    IdAllocator ids;
    EXPECT_EQ(ids.generate(1), 1u);
    EXPECT_EQ(ids.generate(1), 2u);
    EXPECT_EQ(ids.generate(1), 3u);
    ids.release(2, 1);
    EXPECT_EQ(ids.generate(1, true), 2u);
    ids.release(1, 2);
    // A range must be unbroken, so this one takes 4 to 6, and the next request for two fits into 1
    // and 2.
    EXPECT_EQ(ids.generate(3, true), 4u) << "1 and 2 are free, 3 is not: no room for three";
    EXPECT_EQ(ids.generate(2, true), 1u);
    ids.release(2, 1);
    // Id 2 is free again, but the highest id given so far is 6, so 7 follows.
    EXPECT_EQ(ids.generate(1), 7u) << "without asking, ids move forwards";
}

#include <gtest/gtest.h>

#include <string>

#include "PrimitiveTouch.h"

TEST(PrimitiveTouch, TouchesOneKindAtATime)
{
    PrimitiveTouch touch;
    EXPECT_FALSE(touch.point());
    EXPECT_FALSE(touch.segment());
    touch.touchSegment(4);
    EXPECT_EQ(PrimitiveRef{4}, touch.segment());
    touch.touchPoint(2);
    EXPECT_EQ(PrimitiveRef{2}, touch.point());
    EXPECT_FALSE(touch.segment());
    touch.touchSegment(5);
    EXPECT_FALSE(touch.point());
    touch.leaveSegment();
    EXPECT_FALSE(touch.segment());
    // Leaving by moving away is the touch tracking's own 'u', not a pending one.
    EXPECT_FALSE(touch.takeUntouch());
}

TEST(PrimitiveTouch, ARebuildThatLosesTheTouchedElementOwesOneUntouch)
{
    struct Case {
        std::string name;
        bool touchPoint;      // a point touched (else a segment)
        bool keepPoint;       // the rebuild reports the point (else the segment)
        PrimitiveRef found;   // what the rebuild found again
        PrimitiveRef point, segment;
        bool untouch;
    };
    const Case cases[] = {
        {"point found again", true, true, 6, 6, std::nullopt, false},
        {"point gone", true, true, std::nullopt, std::nullopt, std::nullopt, true},
        {"segment found again", false, false, 1, std::nullopt, 1, false},
        {"segment gone", false, false, std::nullopt, std::nullopt, std::nullopt, true},
        // The rebuild's news about the kind not touched changes nothing.
        {"no segment touched", true, false, std::nullopt, 3, std::nullopt, false},
        {"no point touched", false, true, std::nullopt, std::nullopt, 3, false},
    };
    for (const Case& c : cases) {
        PrimitiveTouch touch;
        if (c.touchPoint)
            touch.touchPoint(3);
        else
            touch.touchSegment(3);
        if (c.keepPoint)
            touch.keepPoint(c.found);
        else
            touch.keepSegment(c.found);
        EXPECT_EQ(c.point, touch.point()) << c.name;
        EXPECT_EQ(c.segment, touch.segment()) << c.name;
        EXPECT_EQ(c.untouch, touch.takeUntouch()) << c.name;
        EXPECT_FALSE(touch.takeUntouch()) << c.name << ": a second time";
    }
}

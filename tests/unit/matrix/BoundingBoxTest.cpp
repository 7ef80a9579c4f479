/*
 * Checks that a box starts empty and grows by add() to the smallest and largest coordinate on each
 * axis, from which size and centre follow.
 */
#include <gtest/gtest.h>

#include "BoundingBox.h"

namespace {

TEST(BoundingBox, StaysEmptyWithoutPoints) {
    BoundingBox box;
    EXPECT_TRUE(box.empty);
}

TEST(BoundingBox, OnePointIsBothMinimumAndMaximum) {
    BoundingBox box;
    box.add(Point3{1, -2, 3});
    EXPECT_FALSE(box.empty);
    EXPECT_EQ(1, box.min.x);
    EXPECT_EQ(-2, box.min.y);
    EXPECT_EQ(3, box.min.z);
    EXPECT_EQ(1, box.max.x);
    EXPECT_EQ(-2, box.max.y);
    EXPECT_EQ(3, box.max.z);
    EXPECT_EQ(0, box.size().x);
    EXPECT_EQ(3, box.centre().z);
}

TEST(BoundingBox, TakesMinimumAndMaximumPerAxis) {
    // The first point is not at the origin, so a box that wrongly starts there shows.
    BoundingBox box;
    box.add(Point3{5, 5, 5});
    box.add(Point3{7, 2, 6});
    box.add(Point3{6, 9, 1});
    EXPECT_FALSE(box.empty);
    // The extremes come from different points: the minimum is (5, 2, 1) and the maximum (7, 9, 6).
    // Size is their difference, (2, 7, 5), and centre their midpoint, (6, 5.5, 3.5).
    EXPECT_EQ(5, box.min.x);
    EXPECT_EQ(2, box.min.y);
    EXPECT_EQ(1, box.min.z);
    EXPECT_EQ(7, box.max.x);
    EXPECT_EQ(9, box.max.y);
    EXPECT_EQ(6, box.max.z);
    EXPECT_EQ(2, box.size().x);
    EXPECT_EQ(7, box.size().y);
    EXPECT_EQ(5, box.size().z);
    EXPECT_EQ(6, box.centre().x);
    EXPECT_EQ(5.5, box.centre().y);
    EXPECT_EQ(3.5, box.centre().z);
}

} // namespace

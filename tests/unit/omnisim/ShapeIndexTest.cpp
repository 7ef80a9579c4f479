// The per-frame index from shape ids to their places.
#include <gtest/gtest.h>

#include <climits>

#include "core/ShapeIndex.h"

using namespace omnisim;

namespace {

// Checks that an id maps to the place it was first given, and that emplace returns that place with
// a flag telling whether the id was new. Lookups of absent ids give null, both before anything is
// stored and after clearing, and a cleared id can take a different place.
TEST(ShapeIndex, KeepsTheFirstPlaceOfAnId) {
    ShapeIndex index;
    EXPECT_EQ(index.find(7), nullptr);
    EXPECT_EQ(index.emplace(7, 0), std::make_pair(size_t(0), true));
    EXPECT_EQ(index.emplace(9, 1), std::make_pair(size_t(1), true));
    EXPECT_EQ(index.emplace(7, 2), std::make_pair(size_t(0), false)) << "a second rendering keeps the place";
    ASSERT_NE(index.find(9), nullptr);
    EXPECT_EQ(*index.find(9), 1u);
    EXPECT_EQ(index.find(8), nullptr);
    EXPECT_EQ(index.size(), 2u);
}

TEST(ShapeIndex, FindsEveryIdAsItGrowsAndNoneAfterClearing) {
    ShapeIndex index;
    // Both ends of the unsigned range and the top bit alone: an index that reserved one of them as
    // an empty marker would lose it.
    const unsigned ids[] = {0u, 1u, UINT_MAX, 0x80000000u};
    for (size_t i = 0; i < 4; ++i) index.emplace(ids[i], i);
    for (unsigned id = 100; id < 5100; ++id) index.emplace(id, id);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(index.find(ids[i]), nullptr) << ids[i];
        EXPECT_EQ(*index.find(ids[i]), i);
    }
    for (unsigned id = 100; id < 5100; ++id) {
        ASSERT_NE(index.find(id), nullptr) << id;
        EXPECT_EQ(*index.find(id), id);
    }
    EXPECT_EQ(index.find(99), nullptr);
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    for (unsigned id = 0; id < 5100; ++id) ASSERT_EQ(index.find(id), nullptr) << id;
    EXPECT_EQ(index.emplace(4000, 3), std::make_pair(size_t(3), true)) << "a cleared id is new again";
}

}  // namespace

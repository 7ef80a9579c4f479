// forEachJoinedPair against the plain scan of the upper triangle it replaces.
#include "JoinedPairs.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

Pairs plainScan(const EdgeData& edge)
{
    Pairs pairs;
    for (uint32_t i = 0; i < edge.size; ++i)
        for (uint32_t j = i; j < edge.size; ++j)
            if (edge.adjMatrix[i][j])
                pairs.emplace_back(i, j);
    return pairs;
}

Pairs visited(const EdgeData& edge)
{
    Pairs pairs;
    forEachJoinedPair(edge, [&](uint32_t i, uint32_t j) { pairs.emplace_back(i, j); });
    return pairs;
}

} // namespace

// Sizes around the eight-entry step, sparse and dense, entries other than 1
// (any non-zero entry is joined), and a record whose capacity exceeds its size.
TEST(JoinedPairs, VisitsWhatThePlainScanFindsInItsOrder)
{
    std::mt19937 random(16);
    for (uint32_t size : {0u, 1u, 7u, 8u, 9u, 16u, 17u, 63u, 64u, 65u, 130u}) {
        for (int density : {0, 2, 50, 100}) {
            EdgeData edge(size + 3);
            edge.resize(size);
            for (uint32_t i = 0; i < size + 3; ++i)
                for (uint32_t j = 0; j < size + 3; ++j)
                    edge.adjMatrix[i][j] = static_cast<int>(random() % 100) < density
                                               ? static_cast<unsigned char>(1 + random() % 3) : 0;
            EXPECT_EQ(plainScan(edge), visited(edge)) << "size " << size << ", density " << density << " %";
        }
    }
}

TEST(JoinedPairs, ThePairsOfAChainAndItsLastEntry)
{
    EdgeData edge(20);
    for (uint32_t i = 0; i + 1 < 20; ++i)
        edge.adjMatrix[i][i + 1] = 1;
    edge.adjMatrix[19][19] = 1;
    Pairs expected;
    for (uint32_t i = 0; i + 1 < 20; ++i)
        expected.emplace_back(i, i + 1);
    expected.emplace_back(19, 19);
    EXPECT_EQ(expected, visited(edge));
}

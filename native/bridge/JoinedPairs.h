#pragma once
#include <cstdint>
#include <cstring>

#include "EdgeData.h"

// Calls visit(i, j) for every joined pair i <= j of the edge, rows then
// columns, as a plain scan of the upper triangle (the diagonal included)
// would. Runs of eight unjoined entries are skipped at once: a long edge's
// matrix is almost all zero.
template <typename Visit>
void forEachJoinedPair(const EdgeData& edge, Visit&& visit)
{
    const uint32_t size = edge.size;
    for (uint32_t i = 0; i < size; ++i) {
        const unsigned char* row = edge.adjMatrix[i];
        uint32_t j = i;
        while (j < size) {
            uint64_t eight;
            if (size - j >= sizeof eight) {
                std::memcpy(&eight, row + j, sizeof eight);
                if (eight == 0) {
                    j += sizeof eight;
                    continue;
                }
            }
            if (row[j])
                visit(i, j);
            ++j;
        }
    }
}

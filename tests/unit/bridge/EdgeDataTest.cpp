// The edge record's arrays: exactly `capacity` entries, growth only, to exactly
// the new count, and the refusals that end the run.
#include "EdgeData.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Every array allocation of the code under test goes through these; while
// `watching`, their sizes are logged, and an attempt beyond `refuseAbove`
// bytes ends the process with its own status, so a test can tell "refused
// before allocating" from "allocated and failed".
struct AllocationLog {
    bool watching = false;
    size_t refuseAbove = SIZE_MAX;
    size_t sizes[64] = {};
    int allocations = 0;
    int frees = 0;

    void start()
    {
        *this = AllocationLog();
        watching = true;
    }
};
AllocationLog allocationLog;

} // namespace

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    AllocationLog& log = allocationLog;
    if (log.watching) {
        if (bytes > log.refuseAbove) {
            std::fprintf(stderr, "attempted an allocation of %zu bytes\n", bytes);
            _exit(3);
        }
        if (log.allocations < 64)
            log.sizes[log.allocations] = bytes;
        ++log.allocations;
    }
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void operator delete[](void* p) noexcept
{
    if (p != nullptr && allocationLog.watching)
        ++allocationLog.frees;
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    operator delete[](p);
}

namespace {

void writePoints(EdgeData& e, double base)
{
    for (uint32_t i = 0; i < e.size; ++i) {
        e.xs[i] = base + i;
        e.ys[i] = -(base + i);
        for (uint32_t j = 0; j < e.size; ++j)
            e.adjMatrix[i][j] = 1;
    }
}

void expectMatrixZero(const EdgeData& e)
{
    for (uint32_t i = 0; i < e.capacity; ++i)
        for (uint32_t j = 0; j < e.capacity; ++j)
            ASSERT_EQ(0, e.adjMatrix[i][j]) << "entry " << i << "," << j;
}

// The sizes of one full allocation of n points: xs, ys, the row array, then n rows.
void expectAllocatedExactly(uint32_t n, int first = 0)
{
    ASSERT_EQ(first + 3 + static_cast<int>(n), allocationLog.allocations);
    EXPECT_EQ(n * sizeof(double), allocationLog.sizes[first + 0]) << "xs";
    EXPECT_EQ(n * sizeof(double), allocationLog.sizes[first + 1]) << "ys";
    EXPECT_EQ(n * sizeof(unsigned char*), allocationLog.sizes[first + 2]) << "row array";
    for (uint32_t i = 0; i < n; ++i)
        EXPECT_EQ(n, allocationLog.sizes[first + 3 + i]) << "row " << i;
}

const char* const outOfMemoryMessage = "Could not allocate memory for the program.\nAborting...";

} // namespace

TEST(EdgeData, ConstructorAllocatesExactlyNPointsWithAZeroMatrix)
{
    allocationLog.start();
    EdgeData e(2);
    allocationLog.watching = false;
    EXPECT_EQ(2u, e.size);
    EXPECT_EQ(2u, e.capacity);
    expectAllocatedExactly(2);
    expectMatrixZero(e);
}

TEST(EdgeData, CapacityGoesFiveFiveSevenAndOnlyTheGrowthReallocates)
{
    EdgeData e(2);
    e.resize(5);
    EXPECT_EQ(5u, e.size);
    EXPECT_EQ(5u, e.capacity);
    expectMatrixZero(e);
    writePoints(e, 10);
    const double* xs = e.xs;
    unsigned char** rows = e.adjMatrix;

    allocationLog.start();
    e.resize(3);
    allocationLog.watching = false;
    EXPECT_EQ(3u, e.size);
    EXPECT_EQ(5u, e.capacity);
    EXPECT_EQ(0, allocationLog.allocations);
    EXPECT_EQ(0, allocationLog.frees);
    EXPECT_EQ(xs, e.xs);
    EXPECT_EQ(rows, e.adjMatrix);
    // Nothing is cleared: beyond the 3 x 3 corner the first edge's values remain.
    EXPECT_EQ(14.0, e.xs[4]);
    EXPECT_EQ(-14.0, e.ys[4]);
    EXPECT_EQ(1, e.adjMatrix[4][4]);

    allocationLog.start();
    e.resize(7);
    allocationLog.watching = false;
    EXPECT_EQ(7u, e.size);
    EXPECT_EQ(7u, e.capacity);
    // xs, ys, 5 rows and the row array of the old capacity; then exactly 7 everywhere.
    EXPECT_EQ(3 + 5, allocationLog.frees);
    expectAllocatedExactly(7);
    expectMatrixZero(e);
}

TEST(EdgeData, SizeZeroKeepsArraysAndCapacity)
{
    EdgeData e(4);
    writePoints(e, 1);
    const double* ys = e.ys;
    allocationLog.start();
    e.resize(0);
    allocationLog.watching = false;
    EXPECT_EQ(0u, e.size);
    EXPECT_EQ(4u, e.capacity);
    EXPECT_EQ(ys, e.ys);
    EXPECT_EQ(0, allocationLog.allocations);
    EXPECT_EQ(2.0, e.xs[1]);
}

TEST(EdgeData, DestructorFreesEveryRowAndArray)
{
    allocationLog.start();
    {
        EdgeData e(3);
        e.resize(6);
    }
    allocationLog.watching = false;
    EXPECT_EQ(allocationLog.allocations, allocationLog.frees);
}

// A negative Edge.size reaches resize as a count above 2^31 - 1. It must end
// with the allocation message on every machine, without asking for the memory.
TEST(EdgeDataDeathTest, NegativeSizeIsRefusedBeforeAnyAllocation)
{
    for (int32_t javaSize : {-1, -2, INT32_MIN}) {
        EXPECT_EXIT(
            {
                EdgeData e(2);
                allocationLog.start();
                allocationLog.refuseAbove = 0;
                e.resize(static_cast<uint32_t>(javaSize));
            },
            testing::ExitedWithCode(255), outOfMemoryMessage)
            << "size " << javaSize;
    }
}

void growUnderAddressLimit(uint32_t n, rlim_t bytes)
{
    EdgeData e(2);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
    e.resize(n);
}

// A count the machine cannot hold gets the same message rather than std::bad_alloc.
TEST(EdgeDataDeathTest, AllocationFailureEndsWithTheMessage)
{
    // 10^5 rows of 10^5 bytes under a 256 MB address space.
    EXPECT_EXIT(growUnderAddressLimit(100000, rlim_t{256} << 20), testing::ExitedWithCode(255),
                outOfMemoryMessage);
}

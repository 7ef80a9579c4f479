// The HL error queue: first in, first out, from any thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/ErrorQueue.h"

using namespace omnisim;

namespace {

// The same pointers are pushed and expected, so the checks hold even where they compare addresses
// instead of text.
const char* const first = "HL_INVALID_OPERATION";
const char* const second = "HL_DEVICE_ERROR";

TEST(ErrorQueue, ErrorsComeOutInTheOrderRaised) {
    ErrorQueue q;
    q.push(first, {HD_SUCCESS, 0, 1});
    q.push(second, {HD_COMM_ERROR, -7, 255});
    QueuedError e;
    ASSERT_TRUE(q.pop(e));
    EXPECT_EQ(e.code, first);
    ASSERT_TRUE(q.pop(e));
    EXPECT_EQ(e.code, second);
    EXPECT_EQ(e.info.errorCode, static_cast<HDerror>(HD_COMM_ERROR));
    EXPECT_EQ(e.info.internalErrorCode, -7);
    EXPECT_EQ(e.info.hHD, 255u);
    EXPECT_FALSE(q.pop(e));
}

TEST(ErrorQueue, StopsGrowingAtItsCapacity) {
    ErrorQueue q;
    // Ten pushes go past the limit; the size must end exactly at the capacity, neither growing nor
    // wrapping.
    for (size_t i = 0; i < ErrorQueue::capacity + 10; ++i) q.push(first, {});
    EXPECT_EQ(q.size(), ErrorQueue::capacity);
}

TEST(ErrorQueue, ConcurrentPushesAreAllKept) {
    ErrorQueue q;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&q] {
            for (int i = 0; i < 500; ++i) q.push(first, {});
        });
    for (auto& t : threads) t.join();
    // All threads must be joined before the count: 4 threads of 500 pushes make 2000. The capacity
    // has to be at least that for the test to hold.
    EXPECT_EQ(q.size(), 2000u);
}

}  // namespace

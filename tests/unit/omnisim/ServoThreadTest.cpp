// The simulated Omni's servo thread, which lives while any HL context does, whichever
// threads create and delete the contexts.
#include <HD/hd.h>
#include <HL/hl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

bool becomesTrue(const std::atomic<bool>& flag, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!flag) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// One thread deletes the last context while another creates the next one. A context
// created while the servo thread is being stopped must not take that stop back: the old
// servo thread would go on beside the new one, and the deleting thread, waiting for it to
// end, would stay blocked for as long as the new context lives.
TEST(ServoThread, DeletingTheLastContextReturnsWhileAnotherThreadCreatesTheNext) {
    HHD device = hdInitDevice(HD_DEFAULT_DEVICE);
    ASSERT_NE(device, HD_INVALID_HANDLE);
    for (int round = 0; round < 200; ++round) {
        HHLRC last = hlCreateContext(device);
        ASSERT_NE(last, nullptr);
        std::atomic<bool> deleted{false};
        std::thread deleter([&] {
            hlDeleteContext(last);
            deleted = true;
        });
        // Vary the moment of the creation across the deletion.
        for (volatile int spin = 0; spin < round * 50; ++spin) {
        }
        HHLRC next = hlCreateContext(device);
        const bool returned = becomesTrue(deleted, std::chrono::seconds(5));
        hlDeleteContext(next);
        deleter.join();
        ASSERT_TRUE(returned) << "round " << round << ": hlDeleteContext still blocked";
    }
    EXPECT_FALSE(HL_ERROR(hlGetError()));
    hdDisableDevice(device);
}

}  // namespace

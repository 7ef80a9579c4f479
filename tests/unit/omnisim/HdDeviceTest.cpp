// The HD device API of the simulated Omni: initialisation (and a missing device), the
// error stack, error strings and device parameters.
#include <HD/hd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(HdDevice, AbsentDeviceFailsToInitialiseWithAnHdError) {
    // Must be set before hdInitDevice, and is cleared right after the call, ahead of the checks,
    // so that later tests find a device.
    setenv("VELTRA_SIM_OMNI", "absent", 1);
    HHD h = hdInitDevice(HD_DEFAULT_DEVICE);
    unsetenv("VELTRA_SIM_OMNI");
    EXPECT_EQ(h, HD_INVALID_HANDLE);
    HDErrorInfo e = hdGetError();
    EXPECT_TRUE(HD_DEVICE_ERROR(e));
    EXPECT_EQ(e.errorCode, static_cast<HDerror>(HD_COMM_ERROR));
    // The read above took the error off the stack, so this one finds it empty.
    EXPECT_FALSE(HD_DEVICE_ERROR(hdGetError())) << "an empty stack reads HD_SUCCESS";
}

TEST(HdDevice, DefaultDeviceInitialisesAndReportsItsFigures) {
    HHD h = hdInitDevice(HD_DEFAULT_DEVICE);
    ASSERT_NE(h, HD_INVALID_HANDLE);
    EXPECT_EQ(hdGetError().errorCode, static_cast<HDerror>(HD_SUCCESS));
    EXPECT_EQ(hdGetCurrentDevice(), h);
    HDdouble force = 0, usable[6];
    hdGetDoublev(HD_NOMINAL_MAX_FORCE, &force);
    EXPECT_DOUBLE_EQ(force, 3.3);
    hdGetDoublev(HD_USABLE_WORKSPACE_DIMENSIONS, usable);
    // The six figures are the minimum x, y, z and then the maximum x, y, z, so index 5 is the
    // largest z.
    EXPECT_DOUBLE_EQ(usable[0], -80);
    EXPECT_DOUBLE_EQ(usable[5], 35);
    HDint buttons = -1;
    hdGetIntegerv(HD_CURRENT_BUTTONS, &buttons);
    EXPECT_EQ(buttons, 0);

    // A second start is refused while the device is open, but the first handle stays valid:
    // disabling it below succeeds once, and only the repeat is a bad handle.
    EXPECT_EQ(hdInitDevice(HD_DEFAULT_DEVICE), HD_INVALID_HANDLE);
    EXPECT_EQ(hdGetError().errorCode, static_cast<HDerror>(HD_DEVICE_ALREADY_INITIATED));
    hdDisableDevice(h);
    EXPECT_EQ(hdGetError().errorCode, static_cast<HDerror>(HD_SUCCESS));
    hdDisableDevice(h);
    EXPECT_EQ(hdGetError().errorCode, static_cast<HDerror>(HD_BAD_HANDLE));
}

TEST(HdDevice, ErrorsComeOffTheStackNewestFirst) {
    HHD h = hdInitDevice(HD_DEFAULT_DEVICE);
    ASSERT_NE(h, HD_INVALID_HANDLE);
    // The null pointer is deliberate: an unknown parameter must be refused before anything is
    // written through it.
    hdGetDoublev(0x7777, nullptr);  // unknown parameter
    hdEnable(0x7778);               // unknown capability
    // Both calls raise the same code, so the three reads show that two errors were held apart and
    // that nothing is left after them.
    EXPECT_EQ(hdGetError().errorCode, static_cast<HDerror>(HD_INVALID_ENUM));
    HDErrorInfo older = hdGetError();
    EXPECT_EQ(older.errorCode, static_cast<HDerror>(HD_INVALID_ENUM));
    EXPECT_EQ(older.hHD, h);
    EXPECT_EQ(hdGetError().errorCode, static_cast<HDerror>(HD_SUCCESS));
    // An open device would make the next hdInitDevice fail with HD_DEVICE_ALREADY_INITIATED.
    hdDisableDevice(h);
}

TEST(HdDevice, EveryCodeHasAText) {
    // The last value is none of the named codes; it too must give a text, neither null nor empty.
    const HDerror codes[] = {HD_SUCCESS, HD_INVALID_ENUM, HD_COMM_ERROR, HD_EXCEEDED_MAX_FORCE_IMPULSE,
                             HD_INVALID_LICENSE, 0x9999u};
    for (HDerror code : codes) {
        HDstring s = hdGetErrorString(code);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(std::string(s).empty());
    }
    EXPECT_NE(std::string(hdGetErrorString(HD_COMM_ERROR)), hdGetErrorString(HD_SUCCESS));
}

}  // namespace

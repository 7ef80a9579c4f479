// The HD device API over the one simulated Phantom Omni.
#include <HD/hd.h>

#include <cstdlib>
#include <cstring>

#include "../core/DeviceModel.h"
#include "DeviceState.h"
#include "SimDevice.h"

namespace omnisim {

// The static pointer is initialised once, even when several threads make the first call. The
// object is not deleted, so no destructor ends the mutex while a thread may still use it.
DeviceState& device() {
    static DeviceState* state = new DeviceState();
    return *state;
}

namespace {

using Lock = std::lock_guard<std::mutex>;

// The caller must already hold d.mutex; locking it again here would deadlock. The error records
// the device current at this moment, which is the invalid handle before the first initialisation.
void pushError(DeviceState& d, HDerror code, int internalCode = 0) {
    d.errors.push_back({code, internalCode, d.current});
}

// The device is missing when VELTRA_SIM_OMNI=absent, read at each initialisation so that a
// test can start the device in either state.
bool devicePresent() {
    // An unset variable, or any value other than this one, counts as present.
    const char* v = std::getenv("VELTRA_SIM_OMNI");
    return !(v && std::strcmp(v, "absent") == 0);
}

// Null and an empty name are accepted as well as the listed names; the comparison is
// case-sensitive.
bool knownConfiguration(HDstring name) {
    return name == nullptr || name[0] == '\0' || std::strcmp(name, "Default PHANToM") == 0 ||
           std::strcmp(name, "Default Device") == 0 || std::strcmp(name, "PHANToM Omni") == 0;
}

// Internal error code reported with a missing device, in the manner of a driver status.
constexpr int deviceNotFoundInternalCode = -1;

// Reads a numeric parameter as doubles; 0 values for an unknown parameter.
int readParameter(const DeviceState& d, HDenum pname, double* out) {
    // out needs room for 16 values, the most a parameter yields. The return value tells how many
    // were written.
    auto copy = [out](const double* v, int n) {
        for (int i = 0; i < n; ++i) out[i] = v[i];
        return n;
    };
    switch (pname) {
    // The current and last values are the same, as only one state is kept.
    case HD_CURRENT_BUTTONS:
    case HD_LAST_BUTTONS: out[0] = d.buttons; return 1;
    case HD_CURRENT_SAFETY_SWITCH: out[0] = 1; return 1;
    case HD_CURRENT_INKWELL_SWITCH: out[0] = 0; return 1;
    case HD_CURRENT_POSITION:
    case HD_LAST_POSITION: d.position.to(out); return 3;
    case HD_CURRENT_VELOCITY: d.velocity.to(out); return 3;
    case HD_CURRENT_FORCE: d.force.to(out); return 3;
    case HD_CURRENT_TRANSFORM: {
        // Every fifth element is on the diagonal (0, 5, 10, 15). With the position in 12 to 14
        // this is a column-major translation without rotation.
        for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1 : 0;
        out[12] = d.position.x;
        out[13] = d.position.y;
        out[14] = d.position.z;
        return 16;
    }
    case HD_NOMINAL_MAX_FORCE: out[0] = DeviceModel::maxForce; return 1;
    case HD_NOMINAL_MAX_CONTINUOUS_FORCE: out[0] = DeviceModel::maxContinuousForce; return 1;
    case HD_NOMINAL_MAX_STIFFNESS: out[0] = DeviceModel::maxStiffness; return 1;
    case HD_NOMINAL_MAX_DAMPING: out[0] = DeviceModel::maxDamping; return 1;
    case HD_UPDATE_RATE:
    case HD_INSTANTANEOUS_UPDATE_RATE: out[0] = DeviceModel::updateRate; return 1;
    case HD_MAX_WORKSPACE_DIMENSIONS: return copy(DeviceModel::maxWorkspace, 6);
    case HD_USABLE_WORKSPACE_DIMENSIONS: return copy(DeviceModel::usableWorkspace, 6);
    case HD_INPUT_DOF: out[0] = 6; return 1;
    case HD_OUTPUT_DOF: out[0] = 3; return 1;
    case HD_MOTOR_TEMPERATURE:
        for (int i = 0; i < 6; ++i) out[i] = 0;
        return 6;
    default: return 0;
    }
}

// Reads the parameter as doubles under the lock, then converts each to the caller's type. Checks
// run in order: device initialised, parameter known, pointer given. The first to fail pushes one
// error and leaves params untouched. The caller's array must hold as many values as the parameter
// has.
template <typename T>
void getParameter(HDenum pname, T* params, T (*convert)(double)) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    if (!d.initialized) {
        pushError(d, HD_INVALID_OPERATION);
        return;
    }
    double values[16];
    int n = readParameter(d, pname, values);
    if (n == 0) {
        pushError(d, HD_INVALID_ENUM);
        return;
    }
    if (!params) {
        pushError(d, HD_INVALID_VALUE);
        return;
    }
    for (int i = 0; i < n; ++i) params[i] = convert(values[i]);
}

// Null for an unknown capability. The pointer leads into d, so it may be used only while the lock
// is held.
bool* capability(DeviceState& d, HDenum cap) {
    switch (cap) {
    case HD_FORCE_OUTPUT: return &d.forceOutput;
    case HD_MAX_FORCE_CLAMPING: return &d.maxForceClamping;
    case HD_FORCE_RAMPING: return &d.forceRamping;
    case HD_SOFTWARE_FORCE_LIMIT: return &d.softwareForceLimit;
    default: return nullptr;
    }
}

// Needs no initialised device, and the flags are not reset by hdInitDevice or hdDisableDevice.
void setCapability(HDenum cap, bool on) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    if (bool* c = capability(d, cap))
        *c = on;
    else
        pushError(d, HD_INVALID_ENUM);
}

}  // namespace
}  // namespace omnisim

using namespace omnisim;

extern "C" {

// The first failing check decides the error: an unknown name gives the configuration error even
// when the device is already initialised. A failure leaves the current device as it was. Success
// changes only the flag and the current handle, so a position or buttons set beforehand are kept.
HDAPI HHD HDAPIENTRY hdInitDevice(HDstring configName) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    if (!knownConfiguration(configName)) {
        pushError(d, HD_COMM_CONFIG_ERROR);
        return HD_INVALID_HANDLE;
    }
    if (!devicePresent()) {
        pushError(d, HD_COMM_ERROR, deviceNotFoundInternalCode);
        return HD_INVALID_HANDLE;
    }
    if (d.initialized) {
        pushError(d, HD_DEVICE_ALREADY_INITIATED);
        return HD_INVALID_HANDLE;
    }
    d.initialized = true;
    d.current = DeviceState::deviceHandle;
    return DeviceState::deviceHandle;
}

// Also clears the scheduler flag and the current device. Position, forces, capabilities and
// pending errors survive into the next initialisation.
HDAPI void HDAPIENTRY hdDisableDevice(HHD hHD) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    if (!d.initialized || hHD != DeviceState::deviceHandle) {
        pushError(d, HD_BAD_HANDLE);
        return;
    }
    d.initialized = false;
    d.schedulerRunning = false;
    d.current = HD_INVALID_HANDLE;
}

// Only the one fixed handle is accepted, and only between initialisation and disabling.
HDAPI void HDAPIENTRY hdMakeCurrentDevice(HHD hHD) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    if (!d.initialized || hHD != DeviceState::deviceHandle) {
        pushError(d, HD_BAD_HANDLE);
        return;
    }
    d.current = hHD;
}

HDAPI HHD HDAPIENTRY hdGetCurrentDevice(void) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    return d.current;
}

// Takes errors newest first, one per call, so a caller empties the stack by repeating until
// HD_SUCCESS.
HDAPI HDErrorInfo HDAPIENTRY hdGetError(void) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    // Calling back() on an empty vector would be undefined, so an empty stack is answered here.
    if (d.errors.empty()) return HDErrorInfo{HD_SUCCESS, 0, d.current};
    HDErrorInfo e = d.errors.back();
    d.errors.pop_back();
    return e;
}

HDAPI void HDAPIENTRY hdEnable(HDenum cap) { setCapability(cap, true); }
HDAPI void HDAPIENTRY hdDisable(HDenum cap) { setCapability(cap, false); }

// HD_FALSE is returned both for a disabled and for an unknown capability; only the latter pushes
// an error.
HDAPI HDboolean HDAPIENTRY hdIsEnabled(HDenum cap) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    if (bool* c = capability(d, cap)) return *c ? HD_TRUE : HD_FALSE;
    pushError(d, HD_INVALID_ENUM);
    return HD_FALSE;
}

HDAPI void HDAPIENTRY hdGetBooleanv(HDenum pname, HDboolean* params) {
    // Any nonzero value counts as true, including a negative coordinate.
    getParameter<HDboolean>(pname, params, [](double v) -> HDboolean { return v != 0 ? HD_TRUE : HD_FALSE; });
}
HDAPI void HDAPIENTRY hdGetIntegerv(HDenum pname, HDint* params) {
    // The cast drops the fraction towards zero: 20.7 becomes 20 and -0.9 becomes 0.
    getParameter<HDint>(pname, params, [](double v) { return static_cast<HDint>(v); });
}
HDAPI void HDAPIENTRY hdGetLongv(HDenum pname, HDlong* params) {
    getParameter<HDlong>(pname, params, [](double v) { return static_cast<HDlong>(v); });
}
HDAPI void HDAPIENTRY hdGetFloatv(HDenum pname, HDfloat* params) {
    getParameter<HDfloat>(pname, params, [](double v) { return static_cast<HDfloat>(v); });
}
HDAPI void HDAPIENTRY hdGetDoublev(HDenum pname, HDdouble* params) {
    getParameter<HDdouble>(pname, params, [](double v) { return v; });
}

// Unlike the numeric queries, this works without an initialised device. An unknown name gives null
// and an error.
HDAPI HDstring HDAPIENTRY hdGetString(HDenum pname) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    switch (pname) {
    case HD_DEVICE_MODEL_TYPE: return DeviceModel::modelType;
    case HD_DEVICE_VENDOR: return DeviceModel::vendor;
    case HD_DEVICE_SERIAL_NUMBER: return DeviceModel::serialNumber;
    case HD_DEVICE_DRIVER_VERSION: return DeviceModel::driverVersion;
    case HD_VERSION: return "3.30.0";
    default:
        pushError(d, HD_INVALID_ENUM);
        return nullptr;
    }
}

// The simulated servo loop belongs to the HL context; these only record the request.
HDAPI void HDAPIENTRY hdStartScheduler(void) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    // Accepted even before the device is initialised; hdDisableDevice sets it back to false.
    d.schedulerRunning = true;
}

HDAPI void HDAPIENTRY hdStopScheduler(void) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    d.schedulerRunning = false;
}

// Internal interface for libHL and the control library.

HDAPI int hdSimIsInitialized(void) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    return d.initialized ? 1 : 0;
}

// Reports the device's handle from the initialised flag, not from the current device.
HDAPI HHD hdSimDeviceHandle(void) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    return d.initialized ? DeviceState::deviceHandle : HD_INVALID_HANDLE;
}

// The lock makes the three components come from one and the same update.
HDAPI void hdSimGetPosition(double position[3]) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    d.position.to(position);
}

// Changes the position only; velocity is not derived from it and has its own setter.
HDAPI void hdSimSetPosition(const double position[3]) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    d.position = Vec3::from(position);
}

HDAPI void hdSimGetVelocity(double velocity[3]) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    d.velocity.to(velocity);
}

HDAPI void hdSimSetVelocity(const double velocity[3]) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    d.velocity = Vec3::from(velocity);
}

HDAPI int hdSimGetButtons(void) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    return d.buttons;
}

// Replaces the whole button state rather than adding to it.
HDAPI void hdSimSetButtons(int buttons) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    d.buttons = buttons;
}

// Stored as given, without applying the capability flags, and read back through HD_CURRENT_FORCE.
HDAPI void hdSimSetForce(const double force[3]) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    d.force = Vec3::from(force);
}

// Stores the entry unchanged, with the handle the caller put in it, where pushError fills in the
// current device.
HDAPI void hdSimPushError(HDErrorInfo info) {
    DeviceState& d = device();
    Lock lock(d.mutex);
    d.errors.push_back(info);
}

}  // extern "C"

/*
 * Turns an HD error code into a fixed English text through a single switch. It neither reads the
 * device state nor takes its lock, so it works before initialisation and leaves the error stack as
 * it is.
 */
#include <HD/hd.h>

// The texts are string literals: they stay valid for the whole process, and the caller must not
// free or modify them.
extern "C" HDAPI HDstring HDAPIENTRY hdGetErrorString(HDerror errorCode) {
    switch (errorCode) {
    // Also the code hdGetError returns when its stack is empty.
    case HD_SUCCESS: return "No error";
    case HD_INVALID_ENUM: return "Invalid enumerant";
    case HD_INVALID_VALUE: return "Invalid value";
    case HD_INVALID_OPERATION: return "Invalid operation";
    case HD_INVALID_INPUT_TYPE: return "Invalid input type for this parameter";
    case HD_BAD_HANDLE: return "Invalid device handle";
    case HD_WARM_MOTORS: return "The motors are too warm; force output is reduced";
    case HD_EXCEEDED_MAX_FORCE: return "The commanded force exceeded the maximum force";
    case HD_EXCEEDED_MAX_FORCE_IMPULSE: return "The change of force exceeded the maximum force impulse";
    case HD_EXCEEDED_MAX_VELOCITY: return "The device moved faster than the maximum velocity";
    case HD_FORCE_ERROR: return "Error while commanding force";
    case HD_DEVICE_FAULT: return "The device reported a fault";
    case HD_DEVICE_ALREADY_INITIATED: return "The device has already been initialized";
    case HD_COMM_ERROR: return "Communication with the device failed: the device could not be reached";
    case HD_COMM_CONFIG_ERROR: return "The device configuration could not be found";
    case HD_TIMER_ERROR: return "The servo loop timer failed";
    case HD_ILLEGAL_BEGIN: return "Illegal begin of a haptic frame";
    case HD_ILLEGAL_END: return "Illegal end of a haptic frame";
    case HD_FRAME_ERROR: return "Haptic frame error";
    case HD_INVALID_PRIORITY: return "Invalid scheduler priority";
    case HD_SCHEDULER_FULL: return "The scheduler cannot take another callback";
    case HD_INVALID_LICENSE: return "No valid license";
    // Codes not listed above still get a text, so the result is never null.
    default: return "Unknown error";
    }
}

/*
 * Empties the HL error queue and turns each entry into text. reportHLErrors drives the rest: every
 * error goes through writeHDError to std::cerr, and a device error is printed again by
 * printHDError and then passed to the listener. Both printers take the symbolic name from
 * hdErrorCodeName and the readable text from the HD library.
 */
#include "ErrorReport.h"

#include <HL/hl.h>

#include <iostream>

#include "ListenerChannel.h"

const char* hdErrorCodeName(HDerror errorCode)
{
    switch (errorCode) {
    case HD_SUCCESS: return "HD_SUCCESS";
    case HD_INVALID_ENUM: return "HD_INVALID_ENUM";
    case HD_INVALID_VALUE: return "HD_INVALID_VALUE";
    case HD_INVALID_OPERATION: return "HD_INVALID_OPERATION";
    case HD_INVALID_INPUT_TYPE: return "HD_INVALID_INPUT_TYPE";
    case HD_BAD_HANDLE: return "HD_BAD_HANDLE";
    case HD_WARM_MOTORS: return "HD_WARM_MOTORS";
    case HD_EXCEEDED_MAX_FORCE: return "HD_EXCEEDED_MAX_FORCE";
    case HD_EXCEEDED_MAX_VELOCITY: return "HD_EXCEEDED_MAX_VELOCITY";
    case HD_FORCE_ERROR: return "HD_FORCE_ERROR";
    case HD_DEVICE_FAULT: return "HD_DEVICE_FAULT";
    case HD_DEVICE_ALREADY_INITIATED: return "HD_DEVICE_ALREADY_INITIATED";
    case HD_COMM_ERROR: return "HD_COMM_ERROR";
    case HD_COMM_CONFIG_ERROR: return "HD_COMM_CONFIG_ERROR";
    case HD_TIMER_ERROR: return "HD_TIMER_ERROR";
    case HD_ILLEGAL_BEGIN: return "HD_ILLEGAL_BEGIN";
    case HD_ILLEGAL_END: return "HD_ILLEGAL_END";
    case HD_FRAME_ERROR: return "HD_FRAME_ERROR";
    case HD_INVALID_PRIORITY: return "HD_INVALID_PRIORITY";
    case HD_SCHEDULER_FULL: return "HD_SCHEDULER_FULL";
    case HD_INVALID_LICENSE: return "HD_INVALID_LICENSE";
    // Codes not listed still yield a valid string, so the callers can print the result without a
    // null check.
    default: return "Unknown Error Code";
    }
}

void printHDError(FILE* stream, const HDErrorInfo* error, const char* message)
{
    std::fprintf(stream, "HD Error: %s\n", hdErrorCodeName(error->errorCode));
    std::fprintf(stream, "%s\n", hdGetErrorString(error->errorCode));
    // %X applies to this one value, so unlike the stream form there is no number base to restore:
    // 255 prints as FF here and as ff there.
    std::fprintf(stream, "HHD: %X\n", error->hHD);
    std::fprintf(stream, "Error Code: %X\n", error->errorCode);
    std::fprintf(stream, "Internal Error Code: %d\n", error->internalErrorCode);
    std::fprintf(stream, "Message: %s\n", message);
}

std::ostream& writeHDError(std::ostream& os, const HDErrorInfo& error)
{
    os << "HD Error : " << hdErrorCodeName(error.errorCode) << '\n';
    os << hdGetErrorString(error.errorCode) << '\n';
    // std::hex stays set on the stream until changed. Without the std::dec below, the internal
    // code and whatever the caller prints later would come out in hexadecimal too.
    os << std::hex;
    os << "HHD: " << error.hHD << '\n';
    os << "Error Code: " << error.errorCode << '\n';
    os << std::dec;
    os << "Internal Error Code: " << error.internalErrorCode << '\n';
    return os;
}

void reportHLErrors()
{
    // HL error codes are strings holding their own names: compared by pointer,
    // printed as text.
    for (HLerror e = hlGetError(); e.errorCode != HL_NO_ERROR; e = hlGetError()) {
        std::cerr << "HL Error: " << e.errorCode << std::endl;
        // Written for every HL error, not just device errors, so the HD part may well read
        // HD_SUCCESS.
        writeHDError(std::cerr, e.errorInfo) << std::endl;
        if (e.errorCode == HL_DEVICE_ERROR) {
            // The message brings its own newline and the format adds another, which leaves an
            // empty line after the report.
            printHDError(stderr, &e.errorInfo, "Device error\n");
            // std::endl flushes, so this line is already out while the call below waits.
            std::cout << "sending error message to haptic listener" << std::endl;
            // Blocks until Java has taken it, before the next error is fetched.
            notifyHapticListener('e', 0, 0, 0, 0, 0);
        }
    }
}

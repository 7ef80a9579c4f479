// The two forms of the device error report, character for character, and the
// HD error names. Line 2 of each form is the device library's own text for the
// code, so it is taken from hdGetErrorString rather than written out here.

#include <gtest/gtest.h>

#include <HD/hd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "ErrorReport.h"

namespace {

HDErrorInfo errorInfo(HDerror code, int internal, HHD handle)
{
    HDErrorInfo e;
    e.errorCode = code;
    e.internalErrorCode = internal;
    e.hHD = handle;
    return e;
}

std::string text(HDerror code)
{
    const char* s = hdGetErrorString(code);
    // A std::string can't be built from a null pointer, so a code without a text is expected to
    // appear as "(null)" in both forms.
    return s != nullptr ? s : "(null)";
}

std::string streamForm(const HDErrorInfo& e)
{
    std::ostringstream os;
    writeHDError(os, e);
    return os.str();
}

std::string fprintfForm(const HDErrorInfo& e, const char* message)
{
    // The temporary file is open for writing and reading. The rewind between the two is required
    // by the C library, and also brings the position back to the start of the report.
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    printHDError(f, &e, message);
    std::rewind(f);
    std::string out;
    // c is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        out.push_back(static_cast<char>(c));
    std::fclose(f);
    return out;
}

TEST(HdErrorCodeName, NamesEveryCodeOfTheTable)
{
    // The codes are written as numbers, which ties each name to its value rather than to the
    // header's macro. The numbering has a gap at 0x0202.
    const struct {
        HDerror code;
        const char* name;
    } table[] = {
        {0x0000, "HD_SUCCESS"},
        {0x0100, "HD_INVALID_ENUM"},
        {0x0101, "HD_INVALID_VALUE"},
        {0x0102, "HD_INVALID_OPERATION"},
        {0x0103, "HD_INVALID_INPUT_TYPE"},
        {0x0104, "HD_BAD_HANDLE"},
        {0x0200, "HD_WARM_MOTORS"},
        {0x0201, "HD_EXCEEDED_MAX_FORCE"},
        {0x0203, "HD_EXCEEDED_MAX_VELOCITY"},
        {0x0204, "HD_FORCE_ERROR"},
        {0x0300, "HD_DEVICE_FAULT"},
        {0x0301, "HD_DEVICE_ALREADY_INITIATED"},
        {0x0302, "HD_COMM_ERROR"},
        {0x0303, "HD_COMM_CONFIG_ERROR"},
        {0x0304, "HD_TIMER_ERROR"},
        {0x0400, "HD_ILLEGAL_BEGIN"},
        {0x0401, "HD_ILLEGAL_END"},
        {0x0402, "HD_FRAME_ERROR"},
        {0x0500, "HD_INVALID_PRIORITY"},
        {0x0501, "HD_SCHEDULER_FULL"},
        {0x0600, "HD_INVALID_LICENSE"},
    };
    for (const auto& row : table)
        EXPECT_STREQ(row.name, hdErrorCodeName(row.code)) << "code 0x" << std::hex << row.code;
}

// The values sit next to known codes: 0x0001 follows HD_SUCCESS, and 0x0105, 0x0305 and 0x0601
// each follow the last code of their group. A lookup by group or by range would name some of them.
TEST(HdErrorCodeName, AnyOtherValueIsUnknown)
{
    // 0x0202 lies between HD_EXCEEDED_MAX_FORCE and HD_EXCEEDED_MAX_VELOCITY.
    for (HDerror code : {0x0202u, 0x0001u, 0x0105u, 0x0305u, 0x0601u, 0xFFFFFFFFu})
        EXPECT_STREQ("Unknown Error Code", hdErrorCodeName(code)) << "code 0x" << std::hex << code;
}

TEST(WriteHDError, StreamFormWithLowerCaseHex)
{
    // The handle and the error code are printed in hexadecimal, 255 as ff and 0x0302 as 302. The
    // internal code is a signed decimal: in hexadecimal, -17 would come out as ffffffef.
    const HDErrorInfo e = errorInfo(HD_COMM_ERROR, -17, 255);
    EXPECT_EQ("HD Error : HD_COMM_ERROR\n" + text(HD_COMM_ERROR) +
                  "\n"
                  "HHD: ff\n"
                  "Error Code: 302\n"
                  "Internal Error Code: -17\n",
              streamForm(e));
}

TEST(WriteHDError, HexHasNoPrefixAndNoLeadingZeros)
{
    // 0x0ABC must lose its leading zero, while a code of zero must still print one digit.
    const HDErrorInfo e = errorInfo(HD_SUCCESS, 0, 0x0ABC);
    EXPECT_EQ("HD Error : HD_SUCCESS\n" + text(HD_SUCCESS) +
                  "\n"
                  "HHD: abc\n"
                  "Error Code: 0\n"
                  "Internal Error Code: 0\n",
              streamForm(e));
}

TEST(WriteHDError, UnknownCodeAndInvalidHandle)
{
    // The invalid handle fills all 32 bits and prints as eight digits. The internal code 1234567
    // would read 12d687 if the hexadecimal setting of the lines above it carried over.
    const HDErrorInfo e = errorInfo(0x0202, 1234567, HD_INVALID_HANDLE);
    EXPECT_EQ("HD Error : Unknown Error Code\n" + text(0x0202) +
                  "\n"
                  "HHD: ffffffff\n"
                  "Error Code: 202\n"
                  "Internal Error Code: 1234567\n",
              streamForm(e));
}

TEST(WriteHDError, LeavesTheStreamInDecimalAndReturnsIt)
{
    std::ostringstream os;
    // The number base of a stream is sticky, so the stream comes in with hexadecimal already set,
    // and the report must override that for its last line.
    os << std::hex;
    // Handle and internal code are both 26, so the same number has to appear once as 1a and once
    // as 26.
    std::ostream& returned = writeHDError(os, errorInfo(HD_DEVICE_FAULT, 26, 26));
    EXPECT_EQ(&os, &returned);
    // This goes out after the report on the same stream: it reads 26 if the base was put back to
    // decimal and 1a if not.
    os << 26;
    const std::string out = os.str();
    // The internal code is decimal even on a stream that came in hexadecimal.
    EXPECT_NE(std::string::npos, out.find("Internal Error Code: 26\n26"));
    EXPECT_NE(std::string::npos, out.find("HHD: 1a\n"));
}

TEST(PrintHDError, FprintfFormWithUpperCaseHexAndMessage)
{
    // Compared with the stream form, the first line has no space before its colon, the digits are
    // upper case and a message line follows.
    const HDErrorInfo e = errorInfo(HD_COMM_ERROR, -17, 255);
    // The message brings its own line end, so the report ends with an empty line.
    EXPECT_EQ("HD Error: HD_COMM_ERROR\n" + text(HD_COMM_ERROR) +
                  "\n"
                  "HHD: FF\n"
                  "Error Code: 302\n"
                  "Internal Error Code: -17\n"
                  "Message: Device error\n"
                  "\n",
              fprintfForm(e, "Device error\n"));
}

TEST(PrintHDError, UnknownCodeAndInvalidHandle)
{
    // This message has no line end of its own, so the single one after "plain" comes from the
    // report. 0x0ABC is outside the table and shows that the error code is in upper case too.
    const HDErrorInfo e = errorInfo(0x0ABC, 0, HD_INVALID_HANDLE);
    EXPECT_EQ("HD Error: Unknown Error Code\n" + text(0x0ABC) +
                  "\n"
                  "HHD: FFFFFFFF\n"
                  "Error Code: ABC\n"
                  "Internal Error Code: 0\n"
                  "Message: plain\n",
              fprintfForm(e, "plain"));
}

} // namespace

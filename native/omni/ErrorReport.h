#pragma once
#include <HD/hd.h>

#include <cstdio>
#include <ostream>

// The HL error queue and the HD detail it carries, turned into text. Nothing
// here stops the library: errors are reported and the run goes on.

// The name of an HD error code ("HD_COMM_ERROR", ...), or "Unknown Error Code";
// a static string.
const char* hdErrorCodeName(HDerror errorCode);

// The device error report in its fprintf form: upper-case hexadecimal, ended
// by "Message: " and the message.
void printHDError(FILE* stream, const HDErrorInfo* error, const char* message);

// The same detail in its stream form: lower-case hexadecimal, no message. The
// stream is left in decimal.
std::ostream& writeHDError(std::ostream& os, const HDErrorInfo& error);

// Drains the HL error queue, between frames: every error to standard error,
// and a device error also to the Java listener ('e').
void reportHLErrors();

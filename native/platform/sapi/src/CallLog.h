// Diagnostic hook of the Linux stand-in, for tests: when SAYVOX_CALL_LOG names a file,
// each COM and voice call is appended to it as one line, and so are the start and end
// of every utterance's audio:
//   CoInitialize hr=0x00000001
//   CoCreateInstance hr=0x00000000
//   Speak flags=0x00000013 text=[0048 d83d de00]     (text=null for a null pointer)
//   Speak queued stream=2                            (when the call queued a text)
//   SetRate rate=-10
//   Release refs=0
//   CoUninitialize
//   audio begin stream=2 position=1234
//   audio end stream=2 position=5678 spoken                  (or purged)
// Positions count samples since the audio output was opened, as in the WAV file.
#pragma once

#include <string>

bool callLogEnabled();
void logCall(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The UTF-16 units up to the terminator, in hex: "[0048 0069]", or "null".
std::string hexUnits(const char16_t* text);

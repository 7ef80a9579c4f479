// Text conversion between the voice's UTF-16 input and espeak-ng's UTF-8.
#pragma once

#include <string>

// Converts NUL-terminated UTF-16 to UTF-8. Surrogate pairs become one four-byte
// character; a surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* text);

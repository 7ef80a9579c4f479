/*
 * Walks the text one UTF-16 unit at a time, joins surrogate pairs into code points and writes each
 * code point as one to four UTF-8 bytes.
 */
#include "Utf16.h"

namespace {

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf16ToUtf8(const char16_t* text) {
    constexpr char32_t replacement = 0xFFFD;
    std::string out;
    for (const char16_t* p = text; *p != 0; ++p) {
        const char32_t unit = *p;
        // Reading p[1] stays within the text: p is not at the terminator, so the next unit is at
        // worst the NUL, which is no low surrogate.
        if (isHighSurrogate(unit) && isLowSurrogate(p[1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
            // The extra ++p then skips the low half.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00));
            ++p;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, replacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

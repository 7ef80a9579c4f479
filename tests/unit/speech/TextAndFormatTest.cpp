// The stand-in's pure pieces: UTF-16 to UTF-8, the rate scale, the WAV header.
#include "RateScale.h"
#include "Utf16.h"
#include "WavHeader.h"

#include <gtest/gtest.h>

#include <espeak-ng/speak_lib.h>

#include <string>
#include <vector>

TEST(Utf16ToUtf8, ConvertsEveryPlaneWithoutLoss) {
    struct Case {
        std::u16string in;
        std::string out;
    };
    // The cases cover UTF-8 lengths of one to four bytes, with U+FFFF as the last code point that
    // takes three. The literal after the emoji is split because b is a hex digit and would
    // otherwise be read as part of the \x80 escape.
    const std::vector<Case> cases = {
        {u"", ""},
        {u"Node 1", "Node 1"},
        {u"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
        {u"\u20ac", "\xe2\x82\xac"},
        {u"\uffff", "\xef\xbf\xbf"},
        {u"a\U0001F600b", "a\xf0\x9f\x98\x80" "b"},           // d83d de00
        {u"\U00010000\U0010FFFF", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},  // the ends of the supplementary planes
        {u"<b>&amp;</b>", "<b>&amp;</b>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, utf16ToUtf8(c.in.c_str())) << "case of " << c.out.size() << " bytes";
}

TEST(Utf16ToUtf8, ReplacesASurrogateWithoutItsPartner) {
    // These three bytes are U+FFFD in UTF-8.
    const std::string replacement = "\xef\xbf\xbd";
    const char16_t highAlone[] = {u'x', 0xD800, u'y', 0};
    const char16_t lowAlone[] = {0xDC00, u'y', 0};
    // The terminator follows the high surrogate directly and must not be consumed as its partner.
    const char16_t highAtEnd[] = {u'x', 0xDBFF, 0};
    // Only the first high surrogate is alone. The second pairs with 0xDE00 to give U+1F600, so the
    // converter may not skip a unit after finding a bad one.
    const char16_t twoHighs[] = {0xD83D, 0xD83D, 0xDE00, 0};
    EXPECT_EQ("x" + replacement + "y", utf16ToUtf8(highAlone));
    EXPECT_EQ(replacement + "y", utf16ToUtf8(lowAlone));
    EXPECT_EQ("x" + replacement, utf16ToUtf8(highAtEnd));
    EXPECT_EQ(replacement + "\xf0\x9f\x98\x80", utf16ToUtf8(twoHighs));
}

TEST(Utf16ToUtf8, StopsAtTheTerminator) {
    const char16_t text[] = {u'a', 0, u'b', 0};
    EXPECT_EQ("a", utf16ToUtf8(text));
}

TEST(RateScale, MapsTheEndsAndTheMiddleOntoEspeak) {
    EXPECT_EQ(espeakRATE_MINIMUM, wordsPerMinuteForRate(-10));
    EXPECT_EQ(espeakRATE_NORMAL, wordsPerMinuteForRate(0));
    EXPECT_EQ(espeakRATE_MAXIMUM, wordsPerMinuteForRate(10));
}

TEST(RateScale, RisesStrictlyAndHoldsBeyondTheEnds) {
    // The loop ends at 9 because the comparison looks one step ahead, up to 10.
    for (long rate = -10; rate < 10; ++rate)
        EXPECT_LT(wordsPerMinuteForRate(rate), wordsPerMinuteForRate(rate + 1)) << "rate " << rate;
    EXPECT_EQ(espeakRATE_MINIMUM, wordsPerMinuteForRate(-11));
    // The rate has to be limited before it is scaled, since multiplying a value this large can
    // overflow where long has 32 bits.
    EXPECT_EQ(espeakRATE_MINIMUM, wordsPerMinuteForRate(-2147483647L));
    EXPECT_EQ(espeakRATE_MAXIMUM, wordsPerMinuteForRate(11));
    EXPECT_EQ(espeakRATE_MAXIMUM, wordsPerMinuteForRate(2147483647L));
}

TEST(WavHeader, DescribesSixteenBitMonoPcm) {
    // 1000 samples of two bytes make 2000 data bytes, 0x07D0. The RIFF size adds the 36 header
    // bytes that follow it: 2036, or 0x07F4, stored low byte first.
    const auto h = wavHeader(22050, 1000);
    const std::vector<uint8_t> expected = {
        'R', 'I', 'F', 'F', 0xF4, 0x07, 0x00, 0x00,  // 36 + 2000
        'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
        16, 0, 0, 0, 1, 0, 1, 0,                      // fmt size, PCM, mono
        0x22, 0x56, 0x00, 0x00, 0x44, 0xAC, 0x00, 0x00,  // 22050 Hz, 44100 bytes/s
        2, 0, 16, 0,                                  // block align, bits
        'd', 'a', 't', 'a', 0xD0, 0x07, 0x00, 0x00,   // 2000 bytes
    };
    EXPECT_EQ(expected, std::vector<uint8_t>(h.begin(), h.end()));
}

TEST(WavHeader, EmptyFileIsValid) {
    const auto h = wavHeader(22050, 0);
    // Without samples the RIFF size is the 44-byte header less its first eight bytes.
    EXPECT_EQ(36, h[4]);
    // The OR is zero only if all four bytes of the data size are.
    EXPECT_EQ(0, h[40] | h[41] | h[42] | h[43]);
}

// Text between UTF-8, UTF-16 and code points, and what each direction makes of bad input.
#include "platform/unicode_text.h"

#include <gtest/gtest.h>

namespace zembrask::platform {
namespace {

// Each case goes from UTF-8 to UTF-16, and from there both to code points and back to UTF-8.
// Building the UTF-16 again from the code points one at a time with AppendUtf16 must give the same
// units.
TEST(UnicodeText, TextGoesToUtf16AndBackUnchanged) {
    const struct {
        const char* utf8;
        std::u32string points;
    } cases[] = {
        {"", U""},
        {"Ann Ö", U"Ann Ö"},
        {"社外秘", U"社外秘"},
        {"a😀b", U"a😀b"},                     // outside the first plane: a surrogate pair in UTF-16
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"}, // the last code point
        {"\xEF\xBF\xBD", U"\uFFFD"},         // a real replacement character stays one
    };
    for (const auto& c : cases) {
        const std::u16string utf16 = Utf8ToUtf16(c.utf8);
        EXPECT_EQ(Utf16ToCodePoints(utf16), c.points) << c.utf8;
        EXPECT_EQ(Utf16ToUtf8(utf16), c.utf8);
        std::u16string rebuilt;
        // For 😀, U+1F600, the UTF-16 holds two units, so this checks that AppendUtf16 writes the
        // surrogate pair as well as single units.
        for (char32_t p : c.points)
            AppendUtf16(rebuilt, p);
        EXPECT_EQ(rebuilt, utf16) << c.utf8;
    }
}

// Decoding goes on past bad input: as the cases show, each byte that cannot start or continue a
// valid sequence turns into its own U+FFFD. So overlong, surrogate and out-of-range forms give one
// replacement per byte, while a cut sequence followed by ASCII loses only the lead byte.
TEST(UnicodeText, EachBadUtf8ByteBecomesOneReplacement) {
    const struct {
        std::string utf8;
        std::u16string utf16;
        const char* what;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb", "a byte no sequence starts with"},
        {"\x80", u"\uFFFD", "a lone continuation byte"},
        {"\xC3", u"\uFFFD", "a sequence cut at the end"},
        {"\xE2\x82", u"\uFFFD\uFFFD", "a longer sequence cut at the end"},
        {"\xC3x", u"\uFFFDx", "a lead byte followed by an ASCII letter"},
        {"\xC0\xAF", u"\uFFFD\uFFFD", "overlong '/' in two bytes"},
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", "overlong '/' in three bytes"},
        {"\xF0\x82\x82\xAC", u"\uFFFD\uFFFD\uFFFD\uFFFD", "overlong euro sign in four bytes"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "an encoded high surrogate"},
        {"\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD", "an encoded low surrogate"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", "above U+10FFFF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), "a zero byte is text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

// Utf16ToCodePoints passes an unpaired surrogate through as its own value, while Utf16ToUtf8
// writes EF BF BD, the UTF-8 of U+FFFD, for it. A low surrogate before a high one counts as two
// lone ones, not a pair.
TEST(UnicodeText, LoneSurrogatesStayForCodePointsAndBecomeReplacementsInUtf8) {
    const char16_t high = 0xD800, low = 0xDC00;
    const struct {
        std::u16string utf16;
        std::u32string points;
        std::string utf8;
        const char* what;
    } cases[] = {
        {{u'x', high, u'y'}, {U'x', high, U'y'}, "x\xEF\xBF\xBDy", "a high surrogate alone"},
        {{u'x', low}, {U'x', low}, "x\xEF\xBF\xBD", "a low surrogate alone"},
        {{low, high}, {low, high}, "\xEF\xBF\xBD\xEF\xBF\xBD", "a pair the wrong way round"},
        {{high}, {high}, "\xEF\xBF\xBD", "a high surrogate at the end"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16ToCodePoints(c.utf16), c.points) << c.what;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.what;
    }
}

} // namespace
} // namespace zembrask::platform

// Settings text on its way to the engine (UTF-16) and to the font search (code points).
#include "conversion/utf8.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

TEST(Utf8, TextGoesToUtf16AndBackToCodePointsUnchanged) {
    const struct {
        const char* utf8;
        std::u32string points;
    } cases[] = {
        {"", U""},
        {"Ann Ö", U"Ann Ö"},
        {"社外秘", U"社外秘"},
        {"a😀b", U"a😀b"}, // outside the first plane: a surrogate pair in UTF-16
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16ToCodePoints(Utf8ToUtf16(c.utf8)), c.points) << c.utf8;
}

TEST(Utf8, MalformedBytesAndLoneSurrogatesStayVisible) {
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // an encoded surrogate
    const std::u16string lone = {u'x', char16_t(0xD800), u'y'};
    EXPECT_EQ(Utf16ToCodePoints(lone), (std::u32string{U'x', char32_t(0xD800), U'y'}));
}

} // namespace
} // namespace zembrask::conversion

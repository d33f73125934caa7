/*
 * Turns single bytes of Windows and OEM code pages into UTF-16, and covers the Symbol font's code
 * page through its generated table. For a code page, the number must be in a fixed list; a fresh
 * iconv converter to UTF-16BE is opened for each call. The byte is converted, the converter is
 * flushed, and only a result of exactly one UTF-16 unit is accepted. Symbol bytes need no iconv.
 */
#include "platform/code_page.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace zembrask::platform {
namespace {

// The code pages the engine names; anything else is refused rather than guessed.
constexpr std::array kKnownCodePages{437,  850,  852,  874,  932,  936,  949,  950,  1250,
                                     1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1361};

// Owns one iconv descriptor; copying is disabled so the descriptor is closed exactly once.
class Converter {
public:
    explicit Converter(const std::string& from) : cd_(iconv_open("UTF-16BE", from.c_str())) {}
    ~Converter() {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as (iconv_t)-1, which is why the destructor closes only a
    // descriptor that opened.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Whole characters written for the input; nothing when it is not a complete character.
    std::optional<std::u16string> Convert(std::uint8_t byte) {
        char in = char(byte);
        char* inPtr = &in;
        std::size_t inLeft = 1;
        std::array<char, 16> out{};
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        // A lone lead byte or an invalid byte makes iconv fail, and the result is then nothing.
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
            return std::nullopt;
        // Some converters (CP1258) hold a base letter back for a combining mark.
        if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == std::size_t(-1))
            return std::nullopt;
        std::u16string text;
        // UTF-16BE puts the high byte first, so bytes 0x04 0x10 give U+0410. A trailing odd byte
        // is never read.
        for (char* p = out.data(); p + 1 < outPtr; p += 2)
            text.push_back(char16_t((std::uint8_t(p[0]) << 8) | std::uint8_t(p[1])));
        return text;
    }

private:
    iconv_t cd_;
};

} // namespace

std::string CodePageIconvName(int codePage) {
    // Only listed numbers get a name: 1251 gives "CP1251", while 1200 gives an empty string.
    for (int known : kKnownCodePages)
        if (known == codePage)
            return "CP" + std::to_string(codePage);
    return {};
}

std::optional<char16_t> CodePageByteToUnicode(int codePage, std::uint8_t byte) {
    std::string name = CodePageIconvName(codePage);
    if (name.empty())
        return std::nullopt;
    Converter converter(name);
    if (!converter.ok())
        return std::nullopt;
    auto text = converter.Convert(byte);
    // Rejects a byte that produced nothing and one that produced more than one unit, such as a
    // surrogate pair.
    if (!text || text->size() != 1)
        return std::nullopt;
    return (*text)[0];
}

std::optional<char16_t> SymbolByteToUnicode(std::uint8_t byte) {
    const auto table = SymbolCodeToUnicode();
    // For bytes below 32 the unsigned subtraction wraps around, but the byte check on the next
    // line rejects them first. For example, 0xA3 gives index 131.
    const std::size_t at = std::size_t(byte) - kFirstSymbolCode;
    if (byte < kFirstSymbolCode || at >= table.size() || table[at] == 0)
        return std::nullopt;
    return table[at];
}

} // namespace zembrask::platform

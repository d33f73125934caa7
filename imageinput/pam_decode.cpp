/*
 * Parses PAM headers and converts their raster rows. ReadPamHeader requires a first line of P7,
 * then ReadFields reads keyword lines through LineReader into TPamFields until ENDHDR. Describe
 * checks the numbers and matches the tuple type and depth against kTupleTypes to fill the
 * TPamHeader. PamRow then takes row y from the bytes after the header and rewrites it as packed
 * bits, RGB or RGBA according to PamRowLayout, scaling 8-bit or big-endian 16-bit samples to 8
 * bits.
 */
#include "imageinput/pam_decode.h"

#include "imageinput/raster_fill.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace zembrask::image {
namespace {

// The newline is not a blank, since LineReader splits on it. Carriage return is a blank, so lines
// ending in CR LF trim to the same text.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The header's lines one by one; a line counts only when a newline ends it.
class LineReader {
public:
    explicit LineReader(std::span<const std::uint8_t> data)
        : text_(reinterpret_cast<const char*>(data.data()), data.size()) {}
    // Bytes after the last newline are never returned, so an ENDHDR without a newline after it
    // fails as a header without ENDHDR.
    std::optional<std::string_view> Next() {
        const std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return line;
    }
    std::size_t Position() const { return pos_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The whole text must be decimal digits: "640" passes, while "640px", "+640", an empty value, zero
// and anything above limit fail.
std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t limit) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > limit)
        return std::nullopt;
    return value;
}

struct TTupleType {
    std::string_view name;
    TPamTuple tuple;
    bool alpha;
    int depth;
};

// depth is the number of samples per tuple; the alpha types have one more than their base type.
constexpr std::array<TTupleType, 6> kTupleTypes = {{
    {"BLACKANDWHITE", TPamTuple::BlackAndWhite, false, 1},
    {"BLACKANDWHITE_ALPHA", TPamTuple::BlackAndWhite, true, 2},
    {"GRAYSCALE", TPamTuple::Grayscale, false, 1},
    {"GRAYSCALE_ALPHA", TPamTuple::Grayscale, true, 2},
    {"RGB", TPamTuple::Rgb, false, 3},
    {"RGB_ALPHA", TPamTuple::Rgb, true, 4},
}};

// The values the keyword lines give; zero where a line was missing.
struct TPamFields {
    std::uint32_t width = 0, height = 0, depth = 0, maxValue = 0;
    std::string tupleType;
};

// A numeric keyword with a bad value stores zero and fails, which fails the header. A repeated
// valid line overwrites the earlier value. An unknown keyword fails.
bool ReadField(std::string_view keyword, std::string_view value, TPamFields& f) {
    constexpr std::uint32_t kMaxSide = 0x7FFFFFFF;
    const std::pair<std::string_view, std::pair<std::uint32_t*, std::uint32_t>> numbers[] = {
        {"WIDTH", {&f.width, kMaxSide}},
        {"HEIGHT", {&f.height, kMaxSide}},
        {"DEPTH", {&f.depth, kMaxSide}},
        {"MAXVAL", {&f.maxValue, 65535}},
    };
    for (const auto& [name, field] : numbers) {
        if (keyword != name)
            continue;
        const auto number = Number(value, field.second);
        *field.first = number.value_or(0);
        return number.has_value();
    }
    // For example, "TUPLTYPE RGB" followed by "TUPLTYPE ALPHA" gives "RGB ALPHA", which names no
    // entry in kTupleTypes.
    if (keyword == "TUPLTYPE") { // repeated lines add words to the type
        f.tupleType += f.tupleType.empty() || value.empty() ? "" : " ";
        f.tupleType += value;
        return true;
    }
    return false;
}

// The keyword lines after the "P7" line, up to ENDHDR.
bool ReadFields(LineReader& lines, TPamFields& f, std::string& reason) {
    while (const auto line = lines.Next()) {
        const std::string_view text = Trimmed(*line);
        if (text.empty() || text.front() == '#')
            continue;
        // The keyword runs up to the first blank and the trimmed rest is its value, so "WIDTH
        // 640" gives "WIDTH" and "640".
        std::size_t split = 0;
        while (split < text.size() && !IsBlank(text[split]))
            ++split;
        const std::string_view keyword = text.substr(0, split);
        if (keyword == "ENDHDR")
            return true;
        if (!ReadField(keyword, Trimmed(text.substr(split)), f)) {
            // Quotes at most the first 40 characters of the line.
            reason = "invalid PAM header line \"" + std::string(text.substr(0, 40)) + "\"";
            return false;
        }
    }
    reason = "PAM header without ENDHDR";
    return false;
}

bool Describe(const TPamFields& f, TPamHeader& h, std::string& reason) {
    // Zero marks a keyword that never appeared.
    if (f.width == 0 || f.height == 0 || f.depth == 0 || f.maxValue == 0) {
        reason = "PAM header without a valid WIDTH, HEIGHT, DEPTH or MAXVAL";
        return false;
    }
    const TTupleType* type = nullptr;
    // Without TUPLTYPE, the depth picks its one non-BlackAndWhite entry (1 GRAYSCALE, 2
    // GRAYSCALE_ALPHA, 3 RGB, 4 RGB_ALPHA). With TUPLTYPE, the name must match exactly, letter
    // case included.
    for (const TTupleType& t : kTupleTypes)
        if (f.tupleType.empty() ? t.depth == int(f.depth) && t.tuple != TPamTuple::BlackAndWhite
                                : t.name == f.tupleType)
            type = &t;
    if (!type) {
        reason = "unsupported PAM tuple type \"" + f.tupleType.substr(0, 40) + "\" of depth " +
                 std::to_string(f.depth);
        return false;
    }
    // For example, TUPLTYPE BLACKANDWHITE with DEPTH 3 fails here.
    if (type->depth != int(f.depth)) {
        reason = "PAM depth " + std::to_string(f.depth) + " does not suit tuple type " +
                 std::string(type->name);
        return false;
    }
    // The int conversions fit because Number capped WIDTH and HEIGHT at 0x7FFFFFFF.
    h.width = int(f.width);
    h.height = int(f.height);
    h.depth = type->depth;
    h.maxValue = f.maxValue;
    h.tuple = type->tuple;
    h.alpha = type->alpha;
    return true;
}

} // namespace

bool ReadPamHeader(std::span<const std::uint8_t> data, TPamHeader& header, std::string& reason) {
    LineReader lines(data);
    const auto first = lines.Next();
    if (!first || Trimmed(*first) != "P7") {
        reason = "not a PAM file";
        return false;
    }
    TPamFields fields;
    if (!ReadFields(lines, fields, reason) || !Describe(fields, header, reason))
        return false;
    // The LineReader now stands just past the ENDHDR line's newline.
    header.dataOffset = lines.Position();
    return true;
}

TRowLayout PamRowLayout(const TPamHeader& h) {
    if (h.alpha)
        return TRowLayout::Rgba;
    return h.tuple == TPamTuple::BlackAndWhite ? TRowLayout::Bilevel : TRowLayout::Rgb;
}

bool PamRow(std::span<const std::uint8_t> data, const TPamHeader& h, std::uint32_t y,
            std::uint8_t* out) {
    // An offset past the end gives an empty body, so every row is reported missing.
    const std::span<const std::uint8_t> body = data.subspan(std::min(h.dataOffset, data.size()));
    const std::size_t bytes = h.maxValue > 255 ? 2 : 1;
    // For example, width 10 with RGB_ALPHA (depth 4) and MAXVAL 65535 gives 80 bytes per row. The
    // row is never zero for a header from ReadPamHeader.
    const std::size_t row = std::size_t(h.width) * std::size_t(h.depth) * bytes;
    // Dividing avoids overflow in y times row. The test is true when fewer than y + 1 whole rows
    // are present.
    if (body.size() / row <= std::size_t(y))
        return false;
    const TRowLayout layout = PamRowLayout(h);
    const std::uint8_t* src = &body[std::size_t(y) * row];
    if (layout == TRowLayout::Bilevel)
        std::fill_n(out, (std::size_t(h.width) + 7) / 8, std::uint8_t(0));
    const std::size_t step = layout == TRowLayout::Rgba ? 4 : 3;
    for (std::size_t x = 0; x < std::size_t(h.width); ++x) {
        std::array<std::uint8_t, 4> v{}; // the tuple's samples scaled to 8 bits
        for (std::size_t c = 0; c < std::size_t(h.depth); ++c, src += bytes)
            v[c] = ScaleSample(bytes == 2 ? (src[0] << 8) | src[1] : src[0], h.maxValue);
        // Black and white samples are 0 for black and the maximum for white.
        if (h.tuple == TPamTuple::BlackAndWhite)
            v[0] = v[0] >= 128 ? 255 : 0;
        if (layout == TRowLayout::Bilevel) {
            // Most significant bit first: pixel 0 is 0x80 of byte 0, and pixel 9 is 0x40 of byte
            // 1.
            if (v[0] != 0)
                out[x / 8] |= std::uint8_t(0x80 >> (x % 8));
            continue;
        }
        // Gray, including black and white with alpha, is copied into all three colour bytes.
        std::uint8_t* p = out + step * x;
        const bool colour = h.tuple == TPamTuple::Rgb;
        p[0] = v[0], p[1] = colour ? v[1] : v[0], p[2] = colour ? v[2] : v[0];
        // Alpha is the tuple's last sample: v[1] for gray with alpha, v[3] for RGB with alpha.
        if (h.alpha)
            p[3] = v[std::size_t(h.depth) - 1];
    }
    return true;
}

} // namespace zembrask::image

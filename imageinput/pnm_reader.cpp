#include "imageinput/image_reader.h"
#include "imageinput/raster_fill.h"

#include <vector>

namespace zembrask::image {
namespace {

struct PnmHeader {
    int kind = 0; // 1..6 for P1..P6
    int width = 0;
    int height = 0;
    std::uint32_t maxValue = 1;
    std::size_t dataOffset = 0;
};

bool IsSpace(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the header and the plain-text samples: numbers separated by white space and comments.
class TextCursor {
public:
    explicit TextCursor(std::span<const std::uint8_t> data, std::size_t pos = 0)
        : data_(data), pos_(pos) {}
    std::size_t position() const { return pos_; }
    void SkipSeparators() {
        while (pos_ < data_.size()) {
            if (data_[pos_] == '#') {
                while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r')
                    ++pos_;
            } else if (IsSpace(data_[pos_])) {
                ++pos_;
            } else {
                break;
            }
        }
    }
    // A decimal number up to `limit`; false when there is none or it is larger.
    bool Number(std::uint32_t limit, std::uint32_t& value) {
        SkipSeparators();
        std::uint64_t v = 0;
        const std::size_t start = pos_;
        while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9') {
            v = v * 10 + (data_[pos_++] - '0');
            if (v > limit)
                return false;
        }
        value = std::uint32_t(v);
        return pos_ > start;
    }
    // One digit of a plain bitmap, where "0101" is four pixels.
    bool Bit(bool& black) {
        SkipSeparators();
        if (pos_ >= data_.size() || (data_[pos_] != '0' && data_[pos_] != '1'))
            return false;
        black = data_[pos_++] == '1';
        return true;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_;
};

bool ReadHeader(std::span<const std::uint8_t> data, PnmHeader& h, std::string& reason) {
    if (data.size() < 3 || data[0] != 'P' || data[1] < '1' || data[1] > '6') {
        reason = "not a PNM file";
        return false;
    }
    h.kind = data[1] - '0';
    TextCursor in(data, 2);
    std::uint32_t width = 0, height = 0;
    constexpr std::uint32_t kMaxSide = 0x7FFFFFFF;
    if (!in.Number(kMaxSide, width) || !in.Number(kMaxSide, height) || width == 0 || height == 0) {
        reason = "invalid PNM size";
        return false;
    }
    h.width = int(width);
    h.height = int(height);
    if (h.kind != 1 && h.kind != 4 && (!in.Number(65535, h.maxValue) || h.maxValue == 0)) {
        reason = "invalid PNM maximum value";
        return false;
    }
    // Binary data starts after the single white-space byte that ends the header.
    h.dataOffset = std::min(in.position() + 1, data.size());
    return true;
}

// Plain-text samples, left to right, top to bottom; false when the text ended early.
bool ReadPlain(std::span<const std::uint8_t> data, const PnmHeader& h, TImageBitmap& out) {
    TextCursor in(data, h.dataOffset - 1);
    const int channels = h.kind == 3 ? 3 : 1;
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            if (h.kind == 1) {
                bool black = false;
                if (!in.Bit(black))
                    return false;
                out.SetBitPixel(x, y, !black);
                continue;
            }
            std::uint32_t v[3] = {0, 0, 0};
            for (int c = 0; c < channels; ++c)
                if (!in.Number(UINT32_MAX, v[c]))
                    return false;
            std::uint8_t* dst = out.Scanline(y) + 3 * x;
            if (channels == 1)
                PutGray(dst, ScaleSample(v[0], h.maxValue));
            else
                PutRgb(dst, ScaleSample(v[0], h.maxValue), ScaleSample(v[1], h.maxValue),
                       ScaleSample(v[2], h.maxValue));
        }
    return true;
}

// Binary samples; 16-bit ones are big endian. False when the data ended early.
bool ReadBinary(std::span<const std::uint8_t> data, const PnmHeader& h, TImageBitmap& out) {
    std::span<const std::uint8_t> body = data.subspan(h.dataOffset);
    if (h.kind == 4) {
        const std::size_t row = (std::size_t(h.width) + 7) / 8;
        for (int y = 0; y < h.height; ++y) {
            const std::size_t have = std::min(row, body.size() - std::min(body.size(), y * row));
            std::uint8_t* dst = out.Scanline(y);
            for (std::size_t i = 0; i < have; ++i)
                dst[i] = std::uint8_t(~body[y * row + i]);
            if (have < row)
                return false;
        }
        return true;
    }
    const int channels = h.kind == 6 ? 3 : 1;
    const std::size_t bytes = h.maxValue > 255 ? 2 : 1;
    const std::size_t row = std::size_t(h.width) * channels * bytes;
    for (int y = 0; y < h.height; ++y) {
        if (body.size() / row <= std::size_t(y))
            return false;
        const std::uint8_t* src = &body[std::size_t(y) * row];
        std::uint8_t* dst = out.Scanline(y);
        for (int x = 0; x < h.width; ++x) {
            std::uint8_t v[3] = {0, 0, 0};
            for (int c = 0; c < channels; ++c, src += bytes)
                v[c] = ScaleSample(bytes == 2 ? (src[0] << 8) | src[1] : src[0], h.maxValue);
            if (channels == 1)
                PutGray(dst + 3 * x, v[0]);
            else
                PutRgb(dst + 3 * x, v[0], v[1], v[2]);
        }
    }
    return true;
}

TReadResult ReadPnm(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    PnmHeader h;
    std::string reason;
    if (!ReadHeader(data, h, reason))
        return ReadFailed(params, reason);
    const bool bilevel = h.kind == 1 || h.kind == 4;
    TImageBitmap decoded;
    if (!AllocateChecked(decoded, h.width, h.height, bilevel ? pf1g : pf24RGB, params))
        return false;
    const bool complete = h.kind <= 3 ? ReadPlain(data, h, decoded) : ReadBinary(data, h, decoded);
    const int bits = bilevel ? 1 : h.maxValue > 255 ? 16 : 8;
    const int samples = h.kind == 3 || h.kind == 6 ? 3 : 1;
    FinishRead(decoded, {bits, samples, 1}, params, bitmap);
    TReadResult result(true);
    if (!complete)
        result.warnings.push_back("truncated PNM data");
    return result;
}

} // namespace

const TImageReader kPnmReader{ImageFileType::iftPXM, ReadPnm,
                              SizeFromHeader<PnmHeader, ReadHeader>};

} // namespace zembrask::image

#include "imageinput/image_reader.h"
#include "imageinput/pam_decode.h"
#include "imageinput/raster_fill.h"

#include <vector>

namespace zembrask::image {
namespace {

struct PnmHeader {
    int kind = 0; // 1..7 for P1..P7
    int width = 0;
    int height = 0;
    std::uint32_t maxValue = 1;
    std::size_t dataOffset = 0;
    TPamHeader pam; // for P7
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
    if (data.size() >= 2 && data[0] == 'P' && data[1] == '7') {
        if (!ReadPamHeader(data, h.pam, reason))
            return false;
        h.kind = 7;
        h.width = h.pam.width;
        h.height = h.pam.height;
        return true;
    }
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
    // Gray and colour samples are the tuples of a PAM without alpha.
    const bool rgb = h.kind == 6;
    const TPamHeader tuples{.width = h.width,
                            .height = h.height,
                            .depth = rgb ? 3 : 1,
                            .maxValue = h.maxValue,
                            .tuple = rgb ? TPamTuple::Rgb : TPamTuple::Grayscale,
                            .dataOffset = h.dataOffset};
    return ReadPamRaster(data, tuples, out);
}

TReadResult Incomplete(bool complete) {
    TReadResult result(true);
    if (!complete)
        result.warnings.push_back("truncated PNM data");
    return result;
}

TReadResult ReadPam(std::span<const std::uint8_t> data, const TPamHeader& h, TImageBitmap& bitmap,
                    TImageParams& params) {
    const bool bilevel = h.tuple == TPamTuple::BlackAndWhite && !h.alpha;
    TImageBitmap decoded;
    if (!AllocateChecked(decoded, h.width, h.height, bilevel ? pf1g : pf24RGB, params))
        return false;
    const bool complete = ReadPamRaster(data, h, decoded);
    const int bits = bilevel ? 1 : h.maxValue > 255 ? 16 : 8;
    FinishRead(decoded, {bits, h.depth, 1}, params, bitmap);
    return Incomplete(complete);
}

TReadResult ReadPnm(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    PnmHeader h;
    std::string reason;
    if (!ReadHeader(data, h, reason))
        return ReadFailed(params, reason);
    if (h.kind == 7)
        return ReadPam(data, h.pam, bitmap, params);
    const bool bilevel = h.kind == 1 || h.kind == 4;
    TImageBitmap decoded;
    if (!AllocateChecked(decoded, h.width, h.height, bilevel ? pf1g : pf24RGB, params))
        return false;
    const bool complete = h.kind <= 3 ? ReadPlain(data, h, decoded) : ReadBinary(data, h, decoded);
    const int bits = bilevel ? 1 : h.maxValue > 255 ? 16 : 8;
    const int samples = h.kind == 3 || h.kind == 6 ? 3 : 1;
    FinishRead(decoded, {bits, samples, 1}, params, bitmap);
    return Incomplete(complete);
}

} // namespace

const TImageReader kPnmReader{ImageFileType::iftPXM, ReadPnm,
                              SizeFromHeader<PnmHeader, ReadHeader>};

} // namespace zembrask::image

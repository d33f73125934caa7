#include "imageinput/image_reader.h"
#include "imageinput/mapped_file.h"
#include "imageinput/pam_decode.h"
#include "imageinput/raster_fill.h"
#include "imageinput/streamed_bitmap.h"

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

// One row of plain-text samples into `out` (PnmRowLayout); false when the text ended early.
bool PlainRow(TextCursor& in, const PnmHeader& h, std::uint8_t* out) {
    if (h.kind == 1) {
        std::fill_n(out, (std::size_t(h.width) + 7) / 8, std::uint8_t(0));
        for (int x = 0; x < h.width; ++x) {
            bool black = false;
            if (!in.Bit(black))
                return false;
            if (!black)
                out[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
        return true;
    }
    const int channels = h.kind == 3 ? 3 : 1;
    for (int x = 0; x < h.width; ++x, out += 3) {
        std::uint32_t v[3] = {0, 0, 0};
        for (int c = 0; c < channels; ++c)
            if (!in.Number(UINT32_MAX, v[c]))
                return false;
        for (int c = 0; c < 3; ++c)
            out[c] = ScaleSample(v[channels == 1 ? 0 : c], h.maxValue);
    }
    return true;
}

// Gray and colour samples are the tuples of a PAM without alpha; P7 has its own header.
TPamHeader TuplesOf(const PnmHeader& h) {
    if (h.kind == 7)
        return h.pam;
    const bool rgb = h.kind == 6 || h.kind == 3;
    return TPamHeader{.width = h.width,
                      .height = h.height,
                      .depth = rgb ? 3 : 1,
                      .maxValue = h.maxValue,
                      .tuple = h.kind == 1 || h.kind == 4 ? TPamTuple::BlackAndWhite
                               : rgb                      ? TPamTuple::Rgb
                                                          : TPamTuple::Grayscale,
                      .dataOffset = h.dataOffset};
}

// One binary row; 16-bit samples are big endian. False when the data ended early.
bool BinaryRow(std::span<const std::uint8_t> data, const PnmHeader& h, std::uint32_t y,
               std::uint8_t* out) {
    if (h.kind != 4)
        return PamRow(data, TuplesOf(h), y, out);
    // Set bits are black; ours are white.
    const std::span<const std::uint8_t> body = data.subspan(h.dataOffset);
    const std::size_t row = (std::size_t(h.width) + 7) / 8;
    if (body.size() / row <= y)
        return false;
    for (std::size_t i = 0; i < row; ++i)
        out[i] = std::uint8_t(~body[y * row + i]);
    return true;
}

// The rows one after another into the bitmap, shrunk on the way when a least size is asked
// for; a file that ends early keeps the rows it has (the others black).
TReadResult ReadPnm(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    PnmHeader h;
    std::string reason;
    if (!ReadHeader(data, h, reason))
        return ReadFailed(params, reason);
    const TPamHeader tuples = TuplesOf(h);
    TStreamedBitmap streamed(params.FullSizeCoder);
    if (!streamed.Start(std::uint32_t(h.width), std::uint32_t(h.height), PamRowLayout(tuples),
                        LeastSize(params, std::uint64_t(h.width), std::uint64_t(h.height)),
                        params.MaxPixels, reason))
        return ReadFailed(params, reason);
    std::vector<std::uint8_t> row(streamed.RowBytes());
    TextCursor text(data, h.dataOffset - 1);
    bool complete = true, ok = true;
    const std::size_t fileRow = h.kind == 4 ? (std::size_t(h.width) + 7) / 8
                                            : std::size_t(h.width) * std::size_t(tuples.depth) *
                                                  (tuples.maxValue > 255 ? 2 : 1);
    const std::uint32_t releaseRows =
        std::uint32_t(std::max<std::size_t>(1, kReleaseReadStep / fileRow));
    for (std::uint32_t y = 0; y < std::uint32_t(h.height) && complete && ok; ++y) {
        complete = h.kind <= 3 ? PlainRow(text, h, row.data()) : BinaryRow(data, h, y, row.data());
        ok = !complete || streamed.Row(row.data(), reason);
        if (y % releaseRows == 0) {
            const std::size_t read = h.kind <= 3 ? text.position() : h.dataOffset + y * fileRow;
            ReleaseReadBytes(data.first(std::min(read, data.size())));
        }
    }
    TImageBitmap decoded = streamed.Take();
    NoteReducedSize(streamed, h.width, h.height, params);
    const bool bilevel = tuples.tuple == TPamTuple::BlackAndWhite && !tuples.alpha;
    const int bits = bilevel ? 1 : tuples.maxValue > 255 ? 16 : 8;
    FinishRead(decoded, {bits, tuples.depth, 1}, params, bitmap);
    if (!ok)
        return ReadFailed(params, reason);
    TReadResult result(true);
    if (!complete)
        result.warnings.push_back("truncated PNM data");
    return result;
}

} // namespace

const TImageReader kPnmReader{ImageFileType::iftPXM, ReadPnm,
                              SizeFromHeader<PnmHeader, ReadHeader>};

} // namespace zembrask::image

#include "pdfengine/pdf_image_samples.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace zembrask::pdf {
namespace {

int Channels(TPDFSampleColour colour) {
    switch (colour) {
    case TPDFSampleColour::scRGB:
        return 3;
    case TPDFSampleColour::scCMYK:
        return 4;
    case TPDFSampleColour::scGray:
    case TPDFSampleColour::scIndexed:
        break;
    }
    return 1;
}

bool DepthFits(const TPDFSampleImage& image) {
    const int b = image.bitsPerComponent;
    switch (image.colour) {
    case TPDFSampleColour::scIndexed:
        return b == 1 || b == 2 || b == 4 || b == 8;
    case TPDFSampleColour::scGray:
        return b == 1 || b == 2 || b == 4 || b == 8 || b == 16;
    case TPDFSampleColour::scRGB:
    case TPDFSampleColour::scCMYK:
        break;
    }
    return b == 8 || b == 16;
}

bool PaletteFits(const TPDFSampleImage& image) {
    if (image.colour != TPDFSampleColour::scIndexed)
        return true;
    const std::size_t n = image.palette.size();
    return n >= 3 && n <= 256 * 3 && n % 3 == 0;
}

const char* ColourSpaceName(TPDFSampleColour colour) {
    switch (colour) {
    case TPDFSampleColour::scGray:
        return "DeviceGray";
    case TPDFSampleColour::scCMYK:
        return "DeviceCMYK";
    case TPDFSampleColour::scIndexed:
        return "Indexed";
    case TPDFSampleColour::scRGB:
        break;
    }
    return "DeviceRGB";
}

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// Applies filter `type` to the row into out.
void ApplyFilter(int type, std::span<const std::uint8_t> row,
                 std::span<const std::uint8_t> previous, std::size_t bpp,
                 std::span<std::uint8_t> out) {
    const std::size_t n = row.size();
    auto up = [&](std::size_t i) { return previous.empty() ? 0 : int(previous[i]); };
    auto left = [&](std::size_t i) { return i >= bpp ? int(row[i - bpp]) : 0; };
    auto upLeft = [&](std::size_t i) { return i >= bpp ? up(i - bpp) : 0; };
    for (std::size_t i = 0; i < n; ++i) {
        int predicted = 0;
        switch (type) {
        case 1:
            predicted = left(i);
            break;
        case 2:
            predicted = up(i);
            break;
        case 3:
            predicted = (left(i) + up(i)) / 2;
            break;
        case 4:
            predicted = Paeth(left(i), up(i), upLeft(i));
            break;
        default:
            break;
        }
        out[i] = std::uint8_t(row[i] - predicted);
    }
}

std::uint64_t SignedSum(std::span<const std::uint8_t> bytes) {
    std::uint64_t sum = 0;
    for (std::uint8_t b : bytes)
        sum += b < 128 ? b : 256 - b;
    return sum;
}

// zlib over the filtered rows, produced a row at a time: only the compressed data grows.
class RowDeflater {
public:
    RowDeflater() {
        if (deflateInit(&z_, Z_DEFAULT_COMPRESSION) != Z_OK)
            throw std::runtime_error("zlib could not start");
    }
    ~RowDeflater() { deflateEnd(&z_); }
    RowDeflater(const RowDeflater&) = delete;
    RowDeflater& operator=(const RowDeflater&) = delete;

    void Add(std::span<const std::uint8_t> bytes, bool last) {
        z_.next_in = const_cast<Bytef*>(bytes.data());
        z_.avail_in = uInt(bytes.size());
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        do {
            out_.resize(used_ + kChunk);
            z_.next_out = reinterpret_cast<Bytef*>(out_.data() + used_);
            z_.avail_out = kChunk;
            rc = deflate(&z_, flush);
            if (rc == Z_STREAM_ERROR)
                throw std::runtime_error("zlib failed");
            used_ += kChunk - z_.avail_out;
        } while (z_.avail_out == 0 || (last && rc != Z_STREAM_END));
        out_.resize(used_);
    }
    std::string Take() { return std::move(out_); }

private:
    static constexpr uInt kChunk = 65536;
    z_stream z_{};
    std::string out_;
    std::size_t used_ = 0;
};

} // namespace

int FilterPngRow(std::span<const std::uint8_t> row, std::span<const std::uint8_t> previous,
                 std::size_t bytesPerPixel, std::span<std::uint8_t> out) {
    std::vector<std::uint8_t> trial(row.size());
    int best = 0;
    std::uint64_t bestSum = SignedSum(row);
    std::copy(row.begin(), row.end(), out.begin());
    for (int type = 1; type <= 4 && bestSum > 0; ++type) {
        ApplyFilter(type, row, previous, bytesPerPixel, trial);
        if (std::uint64_t sum = SignedSum(trial); sum < bestSum) {
            bestSum = sum;
            best = type;
            std::copy(trial.begin(), trial.end(), out.begin());
        }
    }
    return best;
}

std::optional<TPDFImageSource> SampleImageSource(const TPDFSampleImage& image) {
    if (image.width <= 0 || image.height <= 0 || !DepthFits(image) || !PaletteFits(image))
        return std::nullopt;
    const int channels = Channels(image.colour);
    const std::uint64_t rowBytes = (std::uint64_t(image.width) * std::uint64_t(channels) *
                                        std::uint64_t(image.bitsPerComponent) +
                                    7) /
                                   8;
    if (rowBytes > std::uint64_t(UINT32_MAX) / 2 || image.rowStride < rowBytes)
        return std::nullopt;
    const std::uint64_t needed =
        std::uint64_t(image.rowStride) * std::uint64_t(image.height - 1) + rowBytes;
    if (image.rows.size() < needed)
        return std::nullopt;

    // PNG's advice: palette and sub-byte rows compress best unfiltered.
    const bool filtered =
        image.colour != TPDFSampleColour::scIndexed && image.bitsPerComponent >= 8;
    const std::size_t bpp =
        std::max<std::size_t>(1, std::size_t(channels * image.bitsPerComponent / 8));
    std::vector<std::uint8_t> line(std::size_t(rowBytes) + 1);
    RowDeflater deflater;
    std::span<const std::uint8_t> previous;
    for (int y = 0; y < image.height; ++y) {
        auto row = image.rows.subspan(std::size_t(y) * image.rowStride, std::size_t(rowBytes));
        auto body = std::span<std::uint8_t>(line).subspan(1);
        if (filtered) {
            line[0] = std::uint8_t(FilterPngRow(row, previous, bpp, body));
        } else {
            line[0] = 0;
            std::copy(row.begin(), row.end(), body.begin());
        }
        deflater.Add(line, y + 1 == image.height);
        previous = row;
    }

    TPDFImageSource s;
    s.type = TPDFImageType::itPNG;
    s.width = image.width;
    s.height = image.height;
    s.colorSpace = ColourSpaceName(image.colour);
    s.palette = image.palette;
    s.bitsPerComponent = image.bitsPerComponent;
    s.contains16Bit = image.bitsPerComponent == 16;
    s.filter = "FlateDecode";
    s.pngPredictors = true;
    s.predictorColors = channels;
    s.data = deflater.Take();
    return s;
}

} // namespace zembrask::pdf

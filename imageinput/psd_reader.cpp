/*
 * Reads a PSD or PSB file into a bitmap, streaming one row at a time. ReadHeader checks the fixed
 * header, mode and depth, takes an indexed file's palette, and locates the image resources, the
 * layer section and the start of the merged pixel data. ReadPsd then either composes the layers,
 * when the mode allows it and the merged picture is missing or a placeholder, or reads the merged
 * picture through BuildRowTable, MergedRows and ReadMerged. Both paths turn rows into
 * blue-green-red with ConvertRow, reorder them with InterleaveRow and hand them to a
 * TStreamedBitmap. Alpha is settled first through AlphaSeen, since streaming cannot change its row
 * layout afterwards.
 */
#include "codecs/byte_reader.h"
#include "codecs/decode_limits.h"
#include "imageinput/cmyk_transform.h"
#include "imageinput/image_reader.h"
#include "imageinput/mapped_file.h"
#include "imageinput/psd_channels.h"
#include "imageinput/psd_layers.h"
#include "imageinput/raster_fill.h"
#include "imageinput/streamed_bitmap.h"

#include <cmath>
#include <optional>
#include <vector>

namespace zembrask::image {
namespace {

// The values are the header's mode word. Any value not listed falls to CheckModeAndDepth's default
// and is rejected.
enum class PsdMode : int {
    Bitmap = 0,
    Gray = 1,
    Indexed = 2,
    Rgb = 3,
    Cmyk = 4,
    Multichannel = 7,
    Duotone = 8,
    Lab = 9
};

struct PsdHeader {
    bool large = false; // PSB
    int channels = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    PsdMode mode = PsdMode::Rgb;
    std::vector<TPaletteColor> palette;
    // 0 is raw and 1 is PackBits; ReadMerged rejects anything else.
    int compression = 0;
    // dataOffset equals data.size() when the compression word is missing, which marks a file
    // without a merged picture.
    std::size_t dataOffset = 0; // just after the compression word
    // A negative layer count says the first extra channel is the merged picture's alpha.
    bool mergedAlpha = false;
    std::span<const std::uint8_t> resources;    // image resources, after their length
    std::span<const std::uint8_t> layerSection; // layer and mask information, after its length
};

bool Fail(std::string& reason, std::string text) {
    reason = std::move(text);
    return false;
}

// Skips a section given by its length word (4 bytes, or 8 in a PSB where `wide`).
bool SkipSection(codecs::ByteReader& in, bool wide) {
    std::uint32_t high = 0, low = 0;
    if ((wide && !in.U32BE(high)) || !in.U32BE(low))
        return false;
    const std::uint64_t length = (std::uint64_t(high) << 32) | low;
    return length <= in.remaining() && in.Skip(std::size_t(length));
}

// Peeks into the layer section (reader left where it was) for the layer count's sign.
bool NegativeLayerCount(codecs::ByteReader in, bool wide) {
    std::uint32_t high = 0, sectionLength = 0, infoLength = 0;
    std::uint16_t count = 0;
    if ((wide && !in.U32BE(high)) || !in.U32BE(sectionLength) || (wide && !in.U32BE(high)) ||
        !in.U32BE(infoLength))
        return false;
    // The count is read only when the layer info is long enough to hold it.
    return (high != 0 || infoLength >= 2) && in.U16BE(count) &&
           static_cast<std::int16_t>(count) < 0;
}

// Gray, Duotone, Indexed and Bitmap each have one colour channel.
int ColourChannels(PsdMode mode) {
    switch (mode) {
    case PsdMode::Rgb:
    case PsdMode::Lab:
        return 3;
    case PsdMode::Cmyk:
        return 4;
    default:
        return 1;
    }
}

// Multichannel and every mode not listed reach the default and are refused.
bool CheckModeAndDepth(const PsdHeader& h, std::string& reason) {
    switch (h.mode) {
    case PsdMode::Bitmap:
        if (h.depth != 1)
            return Fail(reason, "invalid PSD bitmap depth");
        break;
    case PsdMode::Indexed:
        if (h.depth != 8)
            return Fail(reason, "invalid PSD indexed depth");
        break;
    case PsdMode::Gray:
    case PsdMode::Duotone:
    case PsdMode::Rgb:
    case PsdMode::Cmyk:
    case PsdMode::Lab:
        if (h.depth != 8 && h.depth != 16 && h.depth != 32)
            return Fail(reason, "unsupported PSD depth " + std::to_string(h.depth));
        break;
    default:
        return Fail(reason, "unsupported PSD colour mode " + std::to_string(int(h.mode)));
    }
    // For example, an RGB file with 2 channels is refused here.
    if (h.channels < ColourChannels(h.mode))
        return Fail(reason, "PSD file has too few channels for its colour mode");
    return true;
}

bool ReadHeader(std::span<const std::uint8_t> data, PsdHeader& h, std::string& reason) {
    codecs::ByteReader in(data);
    std::uint32_t signature = 0, height = 0, width = 0;
    std::uint16_t version = 0, channels = 0, depth = 0, mode = 0;
    if (!in.U32BE(signature) || !in.U16BE(version) || !in.Skip(6) || !in.U16BE(channels) ||
        !in.U32BE(height) || !in.U32BE(width) || !in.U16BE(depth) || !in.U16BE(mode))
        return Fail(reason, "truncated PSD header");
    if (signature != 0x38425053 || (version != 1 && version != 2))
        return Fail(reason, "not a PSD file");
    h.large = version == 2;
    // The largest side allowed is 30000 for PSD and 300000 for PSB.
    const std::uint32_t maxSide = h.large ? 300000 : 30000;
    if (width == 0 || height == 0 || width > maxSide || height > maxSide)
        return Fail(reason, "invalid PSD size");
    if (channels < 1 || channels > 56)
        return Fail(reason, "invalid PSD channel count");
    h.channels = channels;
    h.width = int(width);
    h.height = int(height);
    h.depth = depth;
    h.mode = PsdMode(mode);
    if (!CheckModeAndDepth(h, reason))
        return false;
    std::uint32_t colourData = 0;
    if (!in.U32BE(colourData) || colourData > in.remaining())
        return Fail(reason, "truncated PSD colour data");
    if (h.mode == PsdMode::Indexed) {
        // The table is three 256-byte planes of reds, greens and blues, so entry i takes t[i],
        // t[256 + i] and t[512 + i].
        if (colourData < 768)
            return Fail(reason, "PSD indexed image without a colour table");
        const std::uint8_t* t = data.data() + in.position();
        for (int i = 0; i < 256; ++i)
            h.palette.push_back(TPaletteColor{t[i], t[256 + i], t[512 + i]});
    }
    in.Skip(colourData);
    // The resources' length word is 4 bytes even in a PSB; the span starts just after it.
    const std::size_t resourcesAt = in.position() + 4;
    if (!SkipSection(in, false))
        return Fail(reason, "truncated PSD file");
    h.resources = data.subspan(resourcesAt, in.position() - resourcesAt);
    // The layer count's sign is peeked before the section is skipped.
    h.mergedAlpha = NegativeLayerCount(in, h.large);
    // The layer section's length word is 8 bytes in a PSB.
    const std::size_t layersAt = in.position() + (h.large ? 8 : 4);
    if (!SkipSection(in, h.large))
        return Fail(reason, "truncated PSD file");
    h.layerSection = data.subspan(layersAt, in.position() - layersAt);
    // Without its compression word the file has no merged picture; its layers may stand in.
    std::uint16_t compression = 0;
    h.dataOffset = in.U16BE(compression) ? in.position() : data.size();
    h.compression = compression;
    return true;
}

std::size_t StoredRowBytes(const PsdHeader& h) {
    return PsdRowBytes(std::size_t(h.width), h.depth);
}

// Where each stored row of the colour channels starts and how long it is.
struct RowTable {
    std::vector<std::size_t> offset;
    std::vector<std::size_t> length;
};

bool BuildRowTable(std::span<const std::uint8_t> data, const PsdHeader& h, int channels,
                   RowTable& rows, std::string& reason) {
    // Rows are indexed channel-major: row y of channel c is entry c * height + y.
    const std::size_t count = std::size_t(channels) * h.height;
    const std::size_t rowBytes = StoredRowBytes(h);
    rows.offset.resize(count);
    rows.length.resize(count);
    if (h.compression == 0) {
        for (std::size_t r = 0; r < count; ++r)
            rows.offset[r] = h.dataOffset + r * rowBytes, rows.length[r] = rowBytes;
        return true;
    }
    // The byte counts of every row of every channel come first; only the colour channels'
    // rows are read, but their data starts after the whole table.
    const std::size_t entry = h.large ? 4 : 2;
    const std::size_t tableBytes = std::size_t(h.channels) * h.height * entry;
    // With the whole table known to fit, the unchecked reads below cannot run short.
    if (tableBytes > data.size() - h.dataOffset)
        return Fail(reason, "truncated PSD row table");
    codecs::ByteReader in(data);
    in.Seek(h.dataOffset);
    std::size_t at = h.dataOffset + tableBytes;
    for (std::size_t r = 0; r < count; ++r) {
        std::uint32_t length = 0;
        std::uint16_t short_ = 0;
        if (h.large)
            in.U32BE(length);
        else
            in.U16BE(short_), length = short_;
        rows.offset[r] = at;
        rows.length[r] = length;
        // Once a row runs past the end, every later row starts at data.size(), and StoredRow
        // treats those rows as missing.
        at = length > data.size() - at ? data.size() : at + length;
    }
    return true;
}

// One stored row of one channel, unpacked; false when its data is missing or broken.
bool StoredRow(std::span<const std::uint8_t> data, const PsdHeader& h, const RowTable& rows,
               std::size_t index, std::span<std::uint8_t> out) {
    const std::size_t start = rows.offset[index];
    // A missing row comes back zero-filled, marked incomplete.
    if (start >= data.size()) {
        std::fill(out.begin(), out.end(), std::uint8_t(0));
        return false;
    }
    // A length that runs past the end is cut to the bytes present, and that shortfall then fails
    // the checks below.
    const std::size_t length = std::min(rows.length[index], data.size() - start);
    const std::span<const std::uint8_t> in = data.subspan(start, length);
    bool ok = false;
    if (h.compression == 0) {
        std::copy_n(in.begin(), std::min(in.size(), out.size()), out.begin());
        // A short raw row keeps its bytes for now but counts as incomplete.
        ok = in.size() >= out.size();
    } else {
        ok = UnpackBits(in, out);
    }
    if (!ok)
        std::fill(out.begin(), out.end(), std::uint8_t(0));
    return ok;
}

std::uint8_t Sample8(const std::uint8_t* row, const PsdHeader& h, int x) {
    return PsdSample8(row, h.depth, x);
}

// The value is clamped to 0..1 and then given the sRGB transfer curve. For example, 0.002 gives
// 0.0258, which becomes byte 7.
std::uint8_t ToSrgbByte(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    const double v =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return std::uint8_t(std::lround(v * 255.0));
}

// CIE L*a*b* (D50) to sRGB, through XYZ and the Bradford adaptation to D65.
void LabToBgr(std::uint8_t L, std::uint8_t a, std::uint8_t b, std::uint8_t* bgr) {
    // L is stored as 0..255 for 0..100, and a and b are offset by 128. L 255 with a and b at 128
    // gives fy = 1, which is white.
    const double fy = (L * 100.0 / 255.0 + 16.0) / 116.0;
    const double fx = fy + (a - 128.0) / 500.0;
    const double fz = fy - (b - 128.0) / 200.0;
    const auto inv = [](double t) {
        // Above 6/29 the inverse is a cube; below it, a straight line.
        return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0);
    };
    // X and Z are scaled by the D50 white point.
    const double x = 0.9642 * inv(fx), y = inv(fy), z = 0.8249 * inv(fz);
    const double r = 3.1338561 * x - 1.6168667 * y - 0.4906146 * z;
    const double g = -0.9787684 * x + 1.9161415 * y + 0.0334540 * z;
    const double bl = 0.0719453 * x - 0.2289914 * y + 1.4052427 * z;
    PutRgb(bgr, ToSrgbByte(r), ToSrgbByte(g), ToSrgbByte(bl));
}

// One row from the colour channels' rows into dst: blue, green, red (3 bytes a pixel), or bits
// (1 = white) in bitmap mode.
void ConvertRow(const PsdHeader& h, const std::vector<std::vector<std::uint8_t>>& ch,
                std::vector<std::uint8_t>& cmyk, std::uint8_t* dst) {
    // Bitmap rows stay packed at 8 pixels a byte, and each byte is inverted.
    if (h.mode == PsdMode::Bitmap) {
        // Set bits are black; ours are white.
        for (std::size_t i = 0; i < PsdRowBytes(std::size_t(h.width), 1); ++i)
            dst[i] = std::uint8_t(~ch[0][i]);
        return;
    }
    for (int x = 0; x < h.width; ++x) {
        std::uint8_t* p = dst + 3 * x;
        switch (h.mode) {
        case PsdMode::Indexed: {
            // Depth 8 is guaranteed here, so each stored byte is a palette index from 0 to 255.
            const TPaletteColor& c = h.palette[ch[0][std::size_t(x)]];
            PutRgb(p, c.R, c.G, c.B);
            break;
        }
        case PsdMode::Rgb:
            PutRgb(p, Sample8(ch[0].data(), h, x), Sample8(ch[1].data(), h, x),
                   Sample8(ch[2].data(), h, x));
            break;
        case PsdMode::Lab:
            LabToBgr(Sample8(ch[0].data(), h, x), Sample8(ch[1].data(), h, x),
                     Sample8(ch[2].data(), h, x), p);
            break;
        case PsdMode::Cmyk:
            for (int c = 0; c < 4; ++c)
                cmyk[std::size_t(x) * 4 + c] = Sample8(ch[std::size_t(c)].data(), h, x);
            break;
        default:
            PutGray(p, Sample8(ch[0].data(), h, x));
        }
    }
    // Stored inverted (0 is full ink), as the CMYK JPEG path expects.
    if (h.mode == PsdMode::Cmyk)
        CmykRowToBgr(cmyk.data(), dst, std::size_t(h.width));
}

// Blue-green-red pixels as red, green, blue, and alpha when given: the rows a streamed bitmap
// takes.
void InterleaveRow(const std::vector<std::uint8_t>& bgr, const std::uint8_t* alpha, int width,
                   std::vector<std::uint8_t>& out) {
    const std::size_t step = alpha ? 4 : 3;
    for (std::size_t x = 0; x < std::size_t(width); ++x) {
        const std::uint8_t* p = &bgr[3 * x];
        std::uint8_t* q = &out[step * x];
        // Blue-green-red becomes red-green-blue.
        q[0] = p[2], q[1] = p[1], q[2] = p[0];
        if (alpha)
            q[3] = alpha[x];
    }
}

// Whether alpha samples say something: neither all opaque nor all transparent (see
// DropUninformativeAlpha); found before the rows are streamed, which cannot take it back.
struct AlphaSeen {
    bool opaque = false;
    bool transparent = false;
    // For example, all 255 leaves transparent false and all 0 leaves opaque false; either way the
    // alpha is dropped.
    void Add(std::uint8_t v) { opaque |= v != 0, transparent |= v != 255; }
    bool Informative() const { return opaque && transparent; }
};

bool Stream(TStreamedBitmap& streamed, const PsdHeader& h, TRowLayout layout, TImageParams& params,
            std::string& reason) {
    return streamed.Start(std::uint32_t(h.width), std::uint32_t(h.height), layout,
                          LeastSize(params, std::uint64_t(h.width), std::uint64_t(h.height)),
                          params.MaxPixels, reason);
}

// The picture composed from the layers, through the same colour conversion as the merged one.
TReadResult ReadComposite(const PsdHeader& h, const PsdComposite& composite, TImageBitmap& bitmap,
                          TImageParams& params) {
    const int colours = ColourChannels(h.mode);
    const std::size_t stride = std::size_t(colours) + 1;
    AlphaSeen seen;
    // Every pixel's alpha is scanned before the first row is streamed.
    for (std::size_t i = std::size_t(colours); i < composite.pixels.size(); i += stride)
        seen.Add(composite.pixels[i]);
    const bool alpha = seen.Informative();
    TStreamedBitmap streamed(params.FullSizeCoder);
    std::string reason;
    if (!Stream(streamed, h, alpha ? TRowLayout::Rgba : TRowLayout::Rgb, params, reason))
        return ReadFailed(params, reason);
    // The composite already holds 8-bit samples, so a header copy at depth 8 makes Sample8 read
    // them a byte each.
    PsdHeader samples = h;
    samples.depth = 8;
    std::vector<std::vector<std::uint8_t>> ch(std::size_t(colours),
                                              std::vector<std::uint8_t>(std::size_t(h.width)));
    std::vector<std::uint8_t> cmyk(h.mode == PsdMode::Cmyk ? std::size_t(h.width) * 4 : 0);
    std::vector<std::uint8_t> bgr(std::size_t(h.width) * 3), a(std::size_t(h.width));
    std::vector<std::uint8_t> out(std::size_t(h.width) * (alpha ? 4 : 3));
    bool ok = true;
    for (int y = 0; y < h.height && ok; ++y) {
        // The composite holds width times stride bytes per row.
        const std::uint8_t* row = composite.pixels.data() + std::size_t(y) * h.width * stride;
        for (int x = 0; x < h.width; ++x) {
            for (int c = 0; c < colours; ++c)
                ch[std::size_t(c)][std::size_t(x)] = row[std::size_t(x) * stride + c];
            a[std::size_t(x)] = row[std::size_t(x) * stride + colours];
        }
        ConvertRow(samples, ch, cmyk, bgr.data());
        InterleaveRow(bgr, alpha ? a.data() : nullptr, h.width, out);
        ok = streamed.Row(out.data(), reason);
    }
    TImageBitmap decoded = streamed.Take();
    NoteReducedSize(streamed, h.width, h.height, params);
    // The file's own depth is passed on, not the 8 bits the rows were converted to.
    FinishRead(decoded, {h.depth, colours, 1}, params, bitmap);
    if (!ok)
        return ReadFailed(params, reason);
    TReadResult result(true);
    if (composite.otherBlendModes)
        result.warnings.push_back("PSD layers in blend modes other than normal drawn as normal");
    if (composite.damaged)
        result.warnings.push_back("truncated or damaged PSD layer data");
    return result;
}

// Layers stand in for a merged picture that is missing or Photoshop's placeholder.
bool ComposesLayers(std::span<const std::uint8_t> data, const PsdHeader& h) {
    // Bitmap, Indexed and Multichannel are never composed from layers.
    const bool layeredMode = h.mode == PsdMode::Gray || h.mode == PsdMode::Rgb ||
                             h.mode == PsdMode::Cmyk || h.mode == PsdMode::Lab ||
                             h.mode == PsdMode::Duotone;
    // Layers are composed when there is no merged data at all, or when the resources mark it as a
    // placeholder.
    return layeredMode && !(h.dataOffset < data.size() && PsdMergedPictureIsReal(h.resources));
}

// The layers composed; nothing when the file has none to compose.
std::optional<PsdComposite> ComposeInstead(const PsdHeader& h) {
    const auto info = PsdLayerInfo(h.layerSection, h.large);
    PsdComposite composite;
    std::string reason;
    // An empty layer info, or no readable records, returns nothing, and the reader falls back to
    // the merged picture.
    if (info.empty() ||
        !ComposePsdLayers(info, {h.width, h.height, ColourChannels(h.mode), h.depth, h.large},
                          composite, reason))
        return std::nullopt;
    return composite;
}

// The stored bytes of channel c's rows above row y, read and not needed again.
std::span<const std::uint8_t> ChannelDataAbove(std::span<const std::uint8_t> data,
                                               const PsdHeader& h, const RowTable& rows, int c,
                                               int y) {
    // The range runs from channel c's first row to the start of row y. When y equals height, it
    // runs to the end of the data.
    const std::size_t first = std::size_t(c) * h.height;
    const std::size_t from = std::min(rows.offset[first], data.size());
    const std::size_t to =
        y < h.height ? std::min(rows.offset[first + std::size_t(y)], data.size()) : data.size();
    return to > from ? data.subspan(from, to - from) : std::span<const std::uint8_t>{};
}

// Whether the merged alpha channel says something, from a first pass over its rows.
bool AlphaInformative(std::span<const std::uint8_t> data, const PsdHeader& h, const RowTable& rows,
                      int channel) {
    // This first pass stops once both kinds of value have been seen, so an informative alpha is
    // often settled in a few rows.
    std::vector<std::uint8_t> row(StoredRowBytes(h));
    AlphaSeen seen;
    for (int y = 0; y < h.height && !seen.Informative(); ++y) {
        StoredRow(data, h, rows, std::size_t(channel) * h.height + y, row);
        for (int x = 0; x < h.width; ++x)
            seen.Add(Sample8(row.data(), h, x));
    }
    return seen.Informative();
}

// The merged picture's rows, shrunk on the way when a least size is asked for.
class MergedRows {
public:
    // Each ch_ buffer holds a stored row, with the alpha channel last when it is used. h and rows
    // are held by reference and must outlive this object.
    MergedRows(std::span<const std::uint8_t> data, const PsdHeader& h, const RowTable& rows,
               int colours, bool alpha)
        : data_(data), h_(h), rows_(rows), colours_(colours), alpha_(alpha),
          ch_(std::size_t(colours + (alpha ? 1 : 0)), std::vector<std::uint8_t>(StoredRowBytes(h))),
          cmyk_(h.mode == PsdMode::Cmyk ? std::size_t(h.width) * 4 : 0),
          bgr_(std::size_t(h.width) * 3), alpha8_(std::size_t(h.width)),
          out_(std::size_t(h.width) * (alpha ? 4 : 3)) {}

    TRowLayout Layout() const {
        return h_.mode == PsdMode::Bitmap ? TRowLayout::Bilevel
               : alpha_                   ? TRowLayout::Rgba
                                          : TRowLayout::Rgb;
    }
    // Row y; `complete` turns false when a channel's row is missing or broken.
    const std::uint8_t* Row(int y, bool& complete) {
        // The alpha row is entry colours, the first extra channel, read like the colour channels.
        for (std::size_t c = 0; c < ch_.size(); ++c)
            complete = StoredRow(data_, h_, rows_, c * h_.height + y, ch_[c]) && complete;
        ConvertRow(h_, ch_, cmyk_, bgr_.data());
        // Bitmap rows leave ConvertRow as packed bits and are returned as they are.
        if (h_.mode == PsdMode::Bitmap)
            return bgr_.data();
        if (alpha_)
            for (int x = 0; x < h_.width; ++x)
                alpha8_[std::size_t(x)] = Sample8(ch_[std::size_t(colours_)].data(), h_, x);
        InterleaveRow(bgr_, alpha_ ? alpha8_.data() : nullptr, h_.width, out_);
        return out_.data();
    }

private:
    std::span<const std::uint8_t> data_;
    const PsdHeader& h_;
    const RowTable& rows_;
    int colours_;
    bool alpha_;
    std::vector<std::vector<std::uint8_t>> ch_;
    std::vector<std::uint8_t> cmyk_;
    std::vector<std::uint8_t> bgr_;
    std::vector<std::uint8_t> alpha8_;
    std::vector<std::uint8_t> out_;
};

TReadResult ReadMerged(std::span<const std::uint8_t> data, const PsdHeader& h, TImageBitmap& bitmap,
                       TImageParams& params) {
    // Without the compression word there is no merged picture to read.
    if (h.dataOffset >= data.size())
        return ReadFailed(params, "PSD file holds no image data");
    if (h.compression > 1)
        return ReadFailed(params, "unsupported PSD compression " + std::to_string(h.compression));
    // Extra channels (masks, spot colours) are left out; only the merged alpha is read.
    const int colours = ColourChannels(h.mode);
    // The alpha is read only when the layer count is negative and the file has a channel past the
    // colours.
    const bool alpha = h.mergedAlpha && h.channels > colours && h.mode != PsdMode::Bitmap;
    std::string reason;
    RowTable rows;
    if (!BuildRowTable(data, h, colours + (alpha ? 1 : 0), rows, reason))
        return ReadFailed(params, reason);
    // The row table covers the alpha channel whenever it exists. Only an informative alpha becomes
    // part of the rows.
    MergedRows merged(data, h, rows, colours, alpha && AlphaInformative(data, h, rows, colours));
    TStreamedBitmap streamed(params.FullSizeCoder);
    if (!Stream(streamed, h, merged.Layout(), params, reason))
        return ReadFailed(params, reason);
    bool complete = true, ok = true;
    const int channels = colours + (alpha ? 1 : 0);
    // The interval is at least 1, so rows wider than kReleaseReadStep release after every row.
    const int releaseRows = int(std::max<std::size_t>(1, kReleaseReadStep / StoredRowBytes(h)));
    for (int y = 0; y < h.height && ok; ++y) {
        ok = streamed.Row(merged.Row(y, complete), reason);
        // Every releaseRows rows, each channel's bytes above the next row are handed to
        // ReleaseReadBytes.
        for (int c = 0; c < channels && (y + 1) % releaseRows == 0; ++c)
            ReleaseReadBytes(ChannelDataAbove(data, h, rows, c, y + 1));
    }
    TImageBitmap decoded = streamed.Take();
    NoteReducedSize(streamed, h.width, h.height, params);
    FinishRead(decoded, {h.depth, colours, 1}, params, bitmap);
    if (!ok)
        return ReadFailed(params, reason);
    TReadResult result(true);
    if (!complete)
        result.warnings.push_back("truncated or damaged PSD data");
    return result;
}

TReadResult ReadPsd(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    PsdHeader h;
    std::string reason;
    if (!ReadHeader(data, h, reason))
        return ReadFailed(params, reason);
    if (ComposesLayers(data, h)) {
        // The layers are composed whole.
        if (!codecs::PixelCountAllowed(h.width, h.height, params.MaxPixels))
            return ReadFailed(params, AllocFailure(TAllocStatus::OverLimit, h.width, h.height));
        // When no composite comes back, control falls through to the merged picture, which reports
        // when the file has none.
        if (const auto composite = ComposeInstead(h))
            return ReadComposite(h, *composite, bitmap, params);
    }
    return ReadMerged(data, h, bitmap, params);
}

} // namespace

// The size is taken by ReadHeader alone, without reading any pixels.
const TImageReader kPsdReader{ImageFileType::iftPSD, ReadPsd,
                              SizeFromHeader<PsdHeader, ReadHeader>};

} // namespace zembrask::image

/*
 * Reads the layer records of a PSD or PSB layer info block and paints the visible pixel layers,
 * bottom to top, onto a transparent canvas of colour samples plus alpha. ReadRecords fills
 * LayerRecords, taking the mask rectangle and the group divider type from each record's extra
 * data. ComposePsdLayers then cuts each layer's channel data out of the bytes after the records
 * and works out group hiding. For each drawn layer it decodes the planes and blends them in. A
 * shared coverage buffer carries a clipping base layer's coverage to the clipped layers directly
 * above it. PsdLayerInfo and PsdMergedPictureIsReal let the reader find the layer info and decide
 * whether to compose at all.
 */
#include "imageinput/psd_layers.h"

#include "codecs/byte_reader.h"
#include "imageinput/psd_channels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace zembrask::image {
namespace {

// The first character goes into the high byte, so a Tag compares equal to a key read with U32BE.
constexpr std::uint32_t Tag(std::string_view t) {
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
           std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint8_t(t[3]);
}

// Photoshop writes at most 8000 layers; a channel count past the format's 56 is damage.
constexpr int kMostLayers = 8000;
constexpr int kMostChannels = 56;
// A layer or mask side past the largest PSB canvas is damage.
constexpr std::int64_t kLongestSide = 300000;

// Channel ids are stored as signed 16-bit values: -1 is transparency and -2 is the user mask.
constexpr int kAlphaChannel = -1;
constexpr int kMaskChannel = -2;

// Edges are half-open, so right and bottom are excluded. Width or Height can be negative, and
// Empty treats anything at or below zero as empty.
struct Rect {
    std::int64_t top = 0, left = 0, bottom = 0, right = 0;
    std::int64_t Width() const { return right - left; }
    std::int64_t Height() const { return bottom - top; }
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
};

struct LayerRecord {
    Rect rect;
    std::vector<std::pair<int, std::uint64_t>> channels; // id, stored length
    std::uint32_t blendMode = 0;
    std::uint8_t opacity = 255;
    bool clipped = false;
    bool hidden = false;
    Rect maskRect;
    std::uint8_t maskDefault = 0;
    bool maskEnabled = false;
    // Types 1 and 2 open a group and type 3 closes one, as HiddenByGroups reads them.
    std::uint32_t divider = 0; // section divider type; 0 for a layer of pixels
};

// In wide mode the length takes 8 bytes with the high word first; otherwise it takes 4.
bool ReadLength(codecs::ByteReader& in, bool wide, std::uint64_t& length) {
    std::uint32_t high = 0, low = 0;
    if ((wide && !in.U32BE(high)) || !in.U32BE(low))
        return false;
    length = std::uint64_t(high) << 32 | low;
    return true;
}

bool ReadRect(codecs::ByteReader& in, Rect& r) {
    std::uint32_t v[4] = {};
    for (auto& value : v)
        if (!in.U32BE(value))
            return false;
    // The cast through int32 keeps negative coordinates for layers that hang off the top or left.
    // The check limits only size, so an inverted rectangle, with a negative width, still passes
    // and later counts as Empty.
    r = {std::int32_t(v[0]), std::int32_t(v[1]), std::int32_t(v[2]), std::int32_t(v[3])};
    return r.Width() <= kLongestSide && r.Height() <= kLongestSide;
}

// Tagged blocks whose length takes 8 bytes in a PSB.
bool WideBlock(std::uint32_t key) {
    constexpr std::string_view kWide[] = {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn",
                                          "Alph", "FMsk", "lnk2", "FEid", "FXid", "PxSD"};
    return std::any_of(std::begin(kWide), std::end(kWide),
                       [key](std::string_view k) { return Tag(k) == key; });
}

// The data of the first tagged block whose key is one of keys; empty when there is none.
std::span<const std::uint8_t> FindBlock(std::span<const std::uint8_t> blocks, bool large,
                                        std::initializer_list<std::uint32_t> keys) {
    codecs::ByteReader in(blocks);
    std::uint32_t signature = 0, key = 0;
    std::uint64_t length = 0;
    // The walk stops at any other signature, at a short read, or at a length that overruns the
    // bytes left.
    while (in.U32BE(signature) && (signature == Tag("8BIM") || signature == Tag("8B64")) &&
           in.U32BE(key) && ReadLength(in, large && WideBlock(key), length) &&
           length <= in.remaining()) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            return blocks.subspan(in.position(), std::size_t(length));
        in.Skip(std::size_t(length));
    }
    return {};
}

// Mask data, blending ranges, name and tagged blocks after the channels and blend mode.
void ReadExtraData(std::span<const std::uint8_t> extra, bool large, LayerRecord& layer) {
    codecs::ByteReader in(extra);
    std::uint32_t maskLength = 0, rangesLength = 0;
    // A mask length of 0 means the layer has no user mask, and the code then moves straight on to
    // the blending ranges.
    if (!in.U32BE(maskLength) || maskLength > in.remaining())
        return;
    const std::size_t afterMask = in.position() + maskLength;
    std::uint8_t flags = 0;
    // The 18 bytes are a 16-byte rectangle, a default colour byte and a flags byte. Flag bit 0x02
    // turns the mask off.
    if (maskLength >= 18 && ReadRect(in, layer.maskRect) && in.U8(layer.maskDefault) &&
        in.U8(flags))
        layer.maskEnabled = !(flags & 0x02);
    std::uint8_t nameLength = 0;
    // The name is a Pascal string padded so that, with its length byte, it fills a multiple of 4.
    // For example, nameLength 5 skips 7 more bytes, 8 in all.
    if (!in.Seek(afterMask) || !in.U32BE(rangesLength) || !in.Skip(rangesLength) ||
        !in.U8(nameLength) || !in.Skip((std::size_t(nameLength) + 4) / 4 * 4 - 1))
        return;
    // The divider type is the first 4 bytes of an lsct or lsdk block. When there is no such block
    // the span is empty, U32BE fails, and divider stays 0.
    const auto divider = FindBlock(extra.subspan(in.position()), large, {Tag("lsct"), Tag("lsdk")});
    codecs::ByteReader type(divider);
    type.U32BE(layer.divider);
}

bool ReadRecord(std::span<const std::uint8_t> data, codecs::ByteReader& in, bool large,
                LayerRecord& layer) {
    std::uint16_t channels = 0;
    if (!ReadRect(in, layer.rect) || !in.U16BE(channels) || channels > kMostChannels)
        return false;
    for (int c = 0; c < channels; ++c) {
        std::uint16_t id = 0;
        std::uint64_t length = 0;
        if (!in.U16BE(id) || !ReadLength(in, large, length))
            return false;
        // The cast to int16 turns 0xFFFF into -1 and 0xFFFE into -2.
        layer.channels.emplace_back(std::int16_t(id), length);
    }
    std::uint32_t signature = 0, extraLength = 0;
    std::uint8_t clipping = 0, flags = 0;
    // The signature is read but not compared. One filler byte is skipped after the flags.
    if (!in.U32BE(signature) || !in.U32BE(layer.blendMode) || !in.U8(layer.opacity) ||
        !in.U8(clipping) || !in.U8(flags) || !in.Skip(1) || !in.U32BE(extraLength) ||
        extraLength > in.remaining())
        return false;
    layer.clipped = clipping != 0;
    layer.hidden = flags & 0x02;
    // The extra data is parsed in its own subspan, so nothing in it can move in. The record then
    // resumes right after extraLength bytes.
    ReadExtraData(data.subspan(in.position(), extraLength), large, layer);
    return in.Skip(extraLength);
}

// A channel's samples over the part of its rectangle on the canvas.
struct Plane {
    Rect area;
    std::vector<std::uint8_t> samples;
    bool Has(std::int64_t x, std::int64_t y) const {
        return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
    }
    std::uint8_t At(std::int64_t x, std::int64_t y) const {
        // Samples are stored row-major over area. Callers must pass a point inside area, through
        // Has or by walking only that rectangle.
        return samples[std::size_t((y - area.top) * area.Width() + (x - area.left))];
    }
};

// For example, a rectangle from left -10 to right 50 on a canvas 40 wide becomes 0 to 40. An empty
// result becomes all zeros, so Width times Height is 0.
Rect OnCanvas(const Rect& r, const PsdCanvas& canvas) {
    Rect clipped{std::max<std::int64_t>(r.top, 0), std::max<std::int64_t>(r.left, 0),
                 std::min<std::int64_t>(r.bottom, canvas.height),
                 std::min<std::int64_t>(r.right, canvas.width)};
    return clipped.Empty() ? Rect{} : clipped;
}

// Decodes the rows of a channel that fall on the canvas; false when its data is cut short,
// damaged or compressed in a way not read here (what was read stays).
bool DecodeChannel(std::span<const std::uint8_t> data, const Rect& rect, const PsdCanvas& canvas,
                   Plane& plane) {
    plane.area = OnCanvas(rect, canvas);
    // Samples start at 0, so rows that are never reached stay transparent or without ink.
    plane.samples.assign(std::size_t(plane.area.Width() * plane.area.Height()), 0);
    codecs::ByteReader in(data);
    std::uint16_t compression = 0;
    if (!in.U16BE(compression))
        return false;
    // The compression word is still required even when nothing of the channel lands on the canvas.
    if (plane.samples.empty())
        return true;
    if (compression > 1)
        return false;
    // Stored rows span the layer's whole rectangle, not the clipped area, so the row size comes
    // from rect.
    const std::size_t rowBytes = PsdRowBytes(std::size_t(rect.Width()), canvas.depth);
    const std::size_t entry = canvas.large ? 4 : 2;
    const std::size_t rows = std::size_t(rect.Height());
    // For RLE, a table with one byte count per stored row, 2 or 4 bytes an entry, must fit before
    // any data.
    if (compression == 1 && rows > in.remaining() / entry)
        return false;
    std::vector<std::uint8_t> row(rowBytes);
    // at points to the first row's data, which for RLE comes after the whole count table.
    std::size_t at = in.position() + (compression == 1 ? rows * entry : 0);
    // Only rows up to the canvas bottom are read; rows below it are never touched.
    for (std::size_t y = 0; y < std::size_t(plane.area.bottom - rect.top); ++y) {
        std::uint32_t length = std::uint32_t(rowBytes);
        std::uint16_t short_ = 0;
        if (compression == 1 && !(canvas.large ? in.U32BE(length) : in.U16BE(short_)))
            return false;
        if (compression == 1 && !canvas.large)
            length = short_;
        const std::size_t start = at;
        // The min keeps data.size() - at from wrapping once at has reached the end.
        if (length > data.size() - std::min(at, data.size()))
            return false;
        at += length;
        // Rows above the canvas are still counted so that at advances past their data.
        if (std::int64_t(y) + rect.top < plane.area.top)
            continue;
        const auto stored = data.subspan(start, length);
        if (compression == 0)
            std::copy(stored.begin(), stored.end(), row.begin());
        else if (!UnpackBits(stored, row))
            return false;
        const std::int64_t py = std::int64_t(y) + rect.top - plane.area.top;
        // x - rect.left is the position in the stored row. For example, with rect.left -10, canvas
        // column 0 reads stored sample 10.
        for (std::int64_t x = plane.area.left; x < plane.area.right; ++x)
            plane.samples[std::size_t(py * plane.area.Width() + x - plane.area.left)] =
                PsdSample8(row.data(), canvas.depth, int(x - rect.left));
    }
    return true;
}

// Each layer's place among the groups: hidden when it or a group around it is hidden.
std::vector<bool> HiddenByGroups(const std::vector<LayerRecord>& layers) {
    std::vector<bool> hidden(layers.size());
    std::vector<bool> groups; // whether each open group hides its contents, innermost last
    // The records are walked from last to first, which is top to bottom.
    for (std::size_t i = layers.size(); i-- > 0;) {
        const LayerRecord& layer = layers[i];
        // A layer is hidden when the innermost open group hides its contents, and a group's hidden
        // flag already includes its parents.
        const bool inHidden = !groups.empty() && groups.back();
        hidden[i] = inHidden || layer.hidden;
        // Records run bottom to top: a group's folder record comes above its contents and
        // its end marker (type 3) below them.
        if (layer.divider == 1 || layer.divider == 2)
            groups.push_back(hidden[i]);
        else if (layer.divider == 3 && !groups.empty())
            groups.pop_back();
    }
    return hidden;
}

struct LayerPlanes {
    std::vector<Plane> colours;
    Plane alpha, mask;
    bool hasAlpha = false, hasMask = false;
};

// The coverage (0..255) of a layer at a canvas pixel, before its opacity.
std::uint8_t Coverage(const LayerRecord& layer, const LayerPlanes& p, std::int64_t x,
                      std::int64_t y) {
    // The alpha plane covers the same on-canvas area DrawLayer walks, so it is read without Has.
    // The mask has its own rectangle, and outside it maskDefault applies. For example, alpha 200
    // with mask 128 gives 200*128/255 = 100.
    int a = p.hasAlpha ? p.alpha.At(x, y) : 255;
    if (p.hasMask)
        a = a * (p.mask.Has(x, y) ? p.mask.At(x, y) : layer.maskDefault) / 255;
    return std::uint8_t(a);
}

// Normal blending ("over") of one layer onto the canvas; clipping scales its coverage by
// the base layer's, and a base layer below clipped ones leaves its coverage in base.
void DrawLayer(const LayerRecord& layer, const LayerPlanes& p, const PsdCanvas& canvas,
               std::vector<std::uint8_t>* base, bool fillBase, PsdComposite& out) {
    const int stride = canvas.colours + 1;
    const Rect area = OnCanvas(layer.rect, canvas);
    // Only a base layer with a clipped layer directly above it resets the buffer. Clipped layers
    // then read the coverage it left.
    if (fillBase)
        std::fill(base->begin(), base->end(), std::uint8_t(0));
    for (std::int64_t y = area.top; y < area.bottom; ++y) {
        for (std::int64_t x = area.left; x < area.right; ++x) {
            const std::size_t index = std::size_t(y * canvas.width + x);
            int coverage = Coverage(layer, p, x, y);
            if (fillBase)
                (*base)[index] = std::uint8_t(coverage);
            if (layer.clipped)
                coverage = coverage * (*base)[index] / 255;
            // Coverage and opacity combine into one fraction. For example, 255 and 128 give about
            // 0.502.
            const float sa = float(coverage) * float(layer.opacity) / (255.0f * 255.0f);
            if (sa <= 0)
                continue;
            std::uint8_t* d = out.pixels.data() + index * std::size_t(stride);
            const float da = d[canvas.colours] / 255.0f;
            // This is the "over" rule on straight (unpremultiplied) colour. Dividing by oa undoes
            // the weighting: with sa 0.5 onto da 0, oa is 0.5 and each colour becomes s.
            const float oa = sa + da * (1 - sa);
            for (int c = 0; c < canvas.colours; ++c) {
                const float s = p.colours[std::size_t(c)].At(x, y);
                d[c] = std::uint8_t(std::lround((s * sa + d[c] * da * (1 - sa)) / oa));
            }
            d[canvas.colours] = std::uint8_t(std::lround(oa * 255));
        }
    }
}

// The channels of one layer from its stored data; false when some are damaged.
bool DecodeLayer(const LayerRecord& layer,
                 const std::vector<std::span<const std::uint8_t>>& channelData,
                 const PsdCanvas& canvas, LayerPlanes& p) {
    bool complete = true;
    // Every colour plane is sized to the layer's area up front, so At stays in range even for a
    // channel the layer lacks.
    p.colours.assign(std::size_t(canvas.colours), Plane{});
    for (auto& plane : p.colours) { // a missing colour channel stays 0
        plane.area = OnCanvas(layer.rect, canvas);
        plane.samples.assign(std::size_t(plane.area.Width() * plane.area.Height()), 0);
    }
    for (std::size_t c = 0; c < layer.channels.size(); ++c) {
        const int id = layer.channels[c].first;
        // Ids past the colour count, and a mask that is switched off, get no plane and are
        // skipped.
        Plane* plane = id >= 0 && id < canvas.colours            ? &p.colours[std::size_t(id)]
                       : id == kAlphaChannel                     ? &p.alpha
                       : id == kMaskChannel && layer.maskEnabled ? &p.mask
                                                                 : nullptr;
        if (!plane)
            continue;
        // The call comes before && complete, so every channel is decoded even after one fails. The
        // mask decodes over its own rectangle.
        complete = DecodeChannel(channelData[c], id == kMaskChannel ? layer.maskRect : layer.rect,
                                 canvas, *plane) &&
                   complete;
        // The flags are set even when decoding failed, so the parts that were not read count as
        // transparent.
        p.hasAlpha |= id == kAlphaChannel;
        p.hasMask |= id == kMaskChannel;
    }
    return complete;
}

bool ReadRecords(std::span<const std::uint8_t> data, codecs::ByteReader& in, bool large,
                 std::vector<LayerRecord>& layers, std::string& reason) {
    std::uint16_t stored = 0;
    if (!in.U16BE(stored) || stored == 0) {
        reason = "PSD file has no layers";
        return false;
    }
    // The count's sign only flags the merged alpha, so its size is the absolute value. For
    // example, 0xFFFD gives -3, which gives 3.
    const int count = std::abs(int(std::int16_t(stored)));
    if (count > kMostLayers) {
        reason = "damaged PSD layer records";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        LayerRecord layer;
        if (!ReadRecord(data, in, large, layer)) {
            reason = "damaged PSD layer records";
            return false;
        }
        layers.push_back(std::move(layer));
    }
    return true;
}

} // namespace

std::span<const std::uint8_t> PsdLayerInfo(std::span<const std::uint8_t> layerSection, bool large) {
    codecs::ByteReader in(layerSection);
    std::uint64_t length = 0;
    std::uint32_t globalMask = 0;
    if (!ReadLength(in, large, length))
        return {};
    // A nonzero length holds the layer info directly, clipped to the bytes that are there.
    if (length > 0)
        return layerSection.subspan(in.position(),
                                    std::size_t(std::min<std::uint64_t>(length, in.remaining())));
    // A zero length is followed by the global mask info. After it, 16- and 32-bit files carry
    // their layers in an Lr16 or Lr32 block.
    if (!in.U32BE(globalMask) || !in.Skip(globalMask))
        return {};
    return FindBlock(layerSection.subspan(in.position()), large, {Tag("Lr16"), Tag("Lr32")});
}

bool PsdMergedPictureIsReal(std::span<const std::uint8_t> resources) {
    codecs::ByteReader in(resources);
    std::uint32_t signature = 0, size = 0;
    std::uint16_t id = 0;
    std::uint8_t nameLength = 0, real = 1;
    // Each resource: signature, ID, a name padded to an even length, data padded likewise.
    while (in.U32BE(signature) && in.U16BE(id) && in.U8(nameLength) &&
           in.Skip(nameLength + (nameLength + 1) % 2) && in.U32BE(size) && size <= in.remaining()) {
        if (id == 0x0421 && size >= 5)
            return in.Skip(4) && in.U8(real) ? real != 0 : true;
        // If the padded skip fails, an unpadded one is tried, so a last resource without its pad
        // byte still lets the loop end normally.
        if (!in.Skip(size + (size % 2)) && !in.Skip(size))
            break;
    }
    // With no version info resource, the merged picture is taken as real.
    return true;
}

bool ComposePsdLayers(std::span<const std::uint8_t> layerInfo, const PsdCanvas& canvas,
                      PsdComposite& out, std::string& reason) {
    codecs::ByteReader in(layerInfo);
    std::vector<LayerRecord> layers;
    if (!ReadRecords(layerInfo, in, canvas.large, layers, reason))
        return false;
    // Channel data follows the records, layer by layer, channel by channel.
    std::vector<std::vector<std::span<const std::uint8_t>>> channelData(layers.size());
    std::size_t at = in.position();
    bool clippedAny = false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        for (const auto& [id, length] : layers[i].channels) {
            // at never passes the end, because each piece is clipped to what is left.
            const std::size_t left = layerInfo.size() - at;
            const std::size_t size = length > left ? left : std::size_t(length);
            // A channel that runs past the end keeps what is there, and the composite is marked
            // damaged.
            out.damaged |= length > left;
            channelData[i].push_back(layerInfo.subspan(at, size));
            at += size;
        }
        clippedAny |= layers[i].clipped;
    }
    const std::size_t pixels = std::size_t(canvas.width) * std::size_t(canvas.height);
    out.pixels.assign(pixels * std::size_t(canvas.colours + 1), 0);
    // The coverage buffer is allocated only when some layer is clipped.
    std::vector<std::uint8_t> base(clippedAny ? pixels : 0);
    const std::vector<bool> hidden = HiddenByGroups(layers);
    bool baseShown = false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LayerRecord& layer = layers[i];
        // Group markers carry no pixels to draw.
        if (layer.divider != 0)
            continue;
        // Each unclipped layer decides whether the clipped layers directly above it may be drawn.
        if (!layer.clipped)
            baseShown = !hidden[i];
        if (hidden[i] || (layer.clipped && !baseShown))
            continue;
        // Any other blend mode is still drawn as normal, and the result records that this
        // happened.
        if (layer.blendMode != Tag("norm") && layer.blendMode != Tag("pass"))
            out.otherBlendModes = true;
        LayerPlanes planes;
        out.damaged |= !DecodeLayer(layer, channelData[i], canvas, planes);
        // The base must record its coverage only when the next record up is clipped to it.
        const bool fillBase = !layer.clipped && i + 1 < layers.size() && layers[i + 1].clipped;
        DrawLayer(layer, planes, canvas, &base, fillBase, out);
        ++out.layersDrawn;
    }
    return true;
}

} // namespace zembrask::image

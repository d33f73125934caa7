/*
 * Walks a JPEG file's marker segments with a bounds-checked cursor until the first SOF0 to SOF3
 * frame header. It takes size, component count and precision from that header, and density and the
 * Adobe transform from the APP segments met before it. ScanJpegHeader drives the loop.
 * ReadAppSegment takes JFIF density, or Exif resolution from the first TIFF directory through
 * TiffView, and the Adobe byte. No image data is decoded, and a short or damaged stream ends the
 * walk with whatever has been gathered so far.
 */
#include "codecs/jpeg_header.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace zembrask::codecs {
namespace {

// A cursor over the bytes that refuses to move past their end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    std::size_t pos() const { return pos_; }
    std::size_t left() const { return data_.size() - pos_; }
    // At the end it gives nullopt and leaves the position where it was.
    std::optional<std::uint8_t> u8() {
        if (left() < 1)
            return std::nullopt;
        return data_[pos_++];
    }
    std::optional<unsigned> u16be() {
        if (left() < 2)
            return std::nullopt;
        unsigned v = (unsigned(data_[pos_]) << 8) | data_[pos_ + 1];
        pos_ += 2;
        return v;
    }
    bool skip(std::size_t n) {
        if (left() < n)
            return false;
        pos_ += n;
        return true;
    }
    // Clamps to what is left, so a segment whose length runs past the data yields a shorter body
    // and leaves the cursor at the end.
    std::span<const std::uint8_t> take(std::size_t n) {
        n = std::min(n, left());
        auto s = data_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

bool StartsWith(std::span<const std::uint8_t> s, const char* text, std::size_t n) {
    return s.size() >= n && std::memcmp(s.data(), text, n) == 0;
}

// Reads integers of a TIFF structure in its own byte order, with bounds checks.
struct TiffView {
    std::span<const std::uint8_t> d;
    bool little = false;
    std::optional<std::uint32_t> u16(std::size_t at) const {
        // Testing at > size first keeps size - at from wrapping.
        if (at > d.size() || d.size() - at < 2)
            return std::nullopt;
        return little ? std::uint32_t(d[at] | (d[at + 1] << 8))
                      : std::uint32_t((d[at] << 8) | d[at + 1]);
    }
    std::optional<std::uint32_t> u32(std::size_t at) const {
        auto hi = u16(at), lo = u16(at + 2);
        if (!hi || !lo)
            return std::nullopt;
        // Little-endian bytes 01 00 02 00 give hi 1 and lo 2, so the value is (2 << 16) | 1.
        return little ? (*lo << 16) | *hi : (*hi << 16) | *lo;
    }
};

// Capped as the decoder caps Exif resolution: a ratio past the int range would wrap negative.
int RationalToInt(std::uint32_t num, std::uint32_t den) {
    // A zero denominator gives 0; 300/1 gives 300, and 4000000000/1 is capped at 1e9.
    if (den == 0)
        return 0;
    return int(std::lround(std::min(double(num) / double(den), 1e9)));
}

// X and Y resolution of the first directory of an Exif TIFF structure; 0 when absent.
void ReadExifResolution(std::span<const std::uint8_t> tiff, JpegHeaderInfo& info) {
    TiffView t{tiff};
    if (StartsWith(tiff, "II", 2))
        t.little = true;
    else if (!StartsWith(tiff, "MM", 2))
        return;
    // The first directory's offset follows the two byte-order bytes and the two-byte magic number,
    // which is not checked.
    auto ifd = t.u32(4);
    if (!ifd)
        return;
    auto count = t.u16(*ifd);
    if (!count)
        return;
    int x = 0, y = 0;
    for (std::uint32_t i = 0; i < *count; ++i) {
        // Each 12-byte entry follows the 2-byte entry count: tag, type and count, then the value's
        // offset at +8.
        std::size_t entry = std::size_t(*ifd) + 2 + std::size_t(i) * 12;
        auto tag = t.u16(entry), type = t.u16(entry + 2), offset = t.u32(entry + 8);
        if (!tag || !type || !offset)
            break;
        // Tags 282 and 283 are XResolution and YResolution; type 5 is an unsigned rational, whose
        // value always lies at the offset.
        if ((*tag != 282 && *tag != 283) || *type != 5)
            continue;
        auto num = t.u32(*offset), den = t.u32(std::size_t(*offset) + 4);
        if (!num || !den)
            continue;
        (*tag == 282 ? x : y) = RationalToInt(*num, *den);
    }
    // Written even when neither tag was found, leaving 0 resolution with unit 1 (per inch).
    info.xDensity = x;
    info.yDensity = y;
    info.densityUnit = 1;
}

// APP0/APP1/APP14 segment body (after its length); the reader is left wherever it stopped.
void ReadAppSegment(std::uint8_t marker, std::span<const std::uint8_t> body, JpegHeaderInfo& info) {
    // After the identifier come two version bytes, the unit byte and two big-endian densities;
    // nothing is stored unless all of them are present.
    if (marker == 0xE0 && StartsWith(body, "JFIF\0", 5)) {
        Reader r(body.subspan(5));
        const bool version = r.skip(2);
        auto unit = r.u8();
        auto x = r.u16be(), y = r.u16be();
        if (version && unit && x && y) {
            info.densityUnit = *unit;
            info.xDensity = int(*x);
            info.yDensity = int(*y);
        }
    } else if (marker == 0xE1 && StartsWith(body, "Exif\0", 5) && info.densityUnit == 0) {
        if (body.size() > 6)
            ReadExifResolution(body.subspan(6), info);
    } else if (marker == 0xEE && StartsWith(body, "Adobe", 5) && body.size() >= 12) {
        info.adobe = true;
        info.adobeTransform = body[11];
    }
}

// Only the frame header's length, precision, height, width and component count are read; the
// per-component entries are not.
bool ReadFrameHeader(Reader& r, JpegHeaderInfo& info) {
    auto length = r.u16be();
    auto precision = r.u8();
    auto height = r.u16be(), width = r.u16be();
    auto components = r.u8();
    if (!length || !precision || !height || !width || !components)
        return false;
    info.precision = *precision;
    info.height = int(*height);
    info.width = int(*width);
    info.components = *components;
    return true;
}

} // namespace

JpegHeaderInfo ScanJpegHeader(std::span<const std::uint8_t> data) {
    JpegHeaderInfo info;
    Reader r(data);
    // Data must begin with the SOI marker FF D8, else the defaults come back with width 0.
    if (r.u8() != std::uint8_t(0xFF) || r.u8() != std::uint8_t(0xD8))
        return info;
    auto byte = r.u8();
    while (byte == std::uint8_t(0xFF)) {
        auto marker = r.u8();
        // Fill bytes (repeated FF) before a marker code are skipped.
        while (marker == std::uint8_t(0xFF))
            marker = r.u8();
        if (!marker)
            break;
        const std::uint8_t m = *marker;
        // The range stops at C3 because C4 is DHT, not a frame header.
        if (m >= 0xC0 && m <= 0xC3) {
            if (ReadFrameHeader(r, info))
                info.frameMarker = m;
            break;
        }
        // Scan data or the end of the image: no frame header can follow.
        if (m == 0xDA || m == 0xD9)
            break;
        // TEM (01) and RST0 to RST7 (D0 to D7) stand alone with no length field.
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            byte = r.u8();
            continue;
        }
        auto length = r.u16be();
        // The length counts its own two bytes, so a value below 2 is invalid.
        if (!length || *length < 2)
            break;
        auto body = r.take(*length - 2);
        if (m == 0xE0 || m == 0xE1 || m == 0xEE)
            ReadAppSegment(m, body, info);
        // The walk goes on only if the next byte is FF; anything else ends it.
        byte = r.u8();
    }
    if (info.frameMarker == 0) {
        info.width = 0;
        info.height = 0;
    }
    return info;
}

} // namespace zembrask::codecs

// Enhanced metafiles (EMF), played by our own record reader onto a white bitmap at the
// picture frame's size (96 pixels per inch): lines, polylines, polygons, rectangles and
// ellipses with their pens and brushes, bitmaps (nearest-neighbour scaled), the window and
// viewport mapping, rectangular clipping, text in the selected font (or its fallback), and
// Bézier curves. Records read but not drawn (masked and turned bitmaps, EMF+) give a warning.
#include "codecs/byte_reader.h"
#include "imageinput/emf_dib.h"
#include "imageinput/emf_text.h"
#include "imageinput/image_reader.h"
#include "imageinput/library_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace zembrask::image {
namespace {

// Output resolution. A frame 25400 hundredths of a millimetre wide is 10 inches, so 960 pixels.
constexpr double kPixelsPerInch = 96;
constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
// Also keeps count times bytes per point far from overflow before the Has checks.
constexpr std::size_t kMaxPoints = 1 << 20;         // per record; more is damage
// Coordinates clamped to this still convert to int after floor or ceil.
constexpr double kFar = 1e7;                        // pixels outside the picture
constexpr double kWidestPen = 64;                   // pixels
// Edges times rows a fill may visit; a forged polygon beyond that is outlined only.
constexpr double kMaxFillWork = 2e8;
// Pixels a file's lines may set, wide pens counted in full; forged curves go far beyond.
constexpr double kMaxStrokeWork = 1e8;

struct Point {
    double x = 0, y = 0;
};
struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};
struct Pen {
    bool visible = true;
    // Turned into pixels by PenPixels.
    double width = 0; // logical units; 0 is one pixel
    Colour colour;
};
struct Brush {
    bool visible = true;
    Colour colour{255, 255, 255};
};
struct Clip {
    // Unbounded by default; records only narrow it, and a restored state brings back an earlier
    // clip.
    double left = -1e300, top = -1e300, right = 1e300, bottom = 1e300;
};

// Reads little-endian values of one record, each read checked against its end.
class RecordReader {
public:
    // Reads beyond the record give zero rather than failing, so a short record plays as zeros;
    // arrays are checked with Has first.
    explicit RecordReader(std::span<const std::uint8_t> r) : r_(r) {}
    bool Has(std::size_t at, std::size_t n) const { return codecs::HasBytes(r_, at, n); }
    std::uint32_t U32(std::size_t at) const { return codecs::U32LEAt(r_, at).value_or(0); }
    std::int32_t I32(std::size_t at) const { return std::int32_t(U32(at)); }
    std::uint16_t U16(std::size_t at) const { return codecs::U16LEAt(r_, at).value_or(0); }
    std::uint8_t U8(std::size_t at) const { return Has(at, 1) ? r_[at] : 0; }
    std::int16_t I16(std::size_t at) const { return std::int16_t(U16(at)); }
    std::size_t size() const { return r_.size(); }

private:
    std::span<const std::uint8_t> r_;
};

// Part of a bitmap in its pixels, counted from its top row.
struct SourceRect {
    double x = 0, y = 0, width = 0, height = 0;
};

struct Font {
    TextFont face;
    double height = 0;   // logical units; negative is the em, positive the cell
    bool turned = false; // escapement other than level
};

// The whole drawing state, copied as one value on save and restore; the object tables in EmfPlayer
// are not part of it.
struct DeviceState {
    Point windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
    bool scaled = false; // anisotropic or isotropic mapping
    Pen pen;
    Brush brush;
    Clip clip;
    Point position;
    Font font;
    Colour textColour;
    Colour backColour{255, 255, 255};
    std::uint32_t textAlign = 0;
};

// Play is called once per record in file order, and state_ carries over between calls. Warnings
// are a set, so each distinct warning is kept once.
class EmfPlayer {
public:
    EmfPlayer(TImageBitmap& bitmap, double scaleX, double scaleY, Point originDevice,
              std::uint64_t maxPixels)
        : bitmap_(bitmap), scaleX_(scaleX), scaleY_(scaleY), origin_(originDevice),
          maxPixels_(maxPixels) {}

    void Play(std::span<const std::uint8_t> record, std::uint32_t type);
    std::set<std::string> warnings;

private:
    // Logical units go to device units through the window and viewport, then device units go to
    // picture pixels by subtracting origin_ and scaling. Unscaled, with windowOrg (100, 0), the
    // point (150, 20) is device (50, 20); with origin (0, 0) and scale 0.5 that is pixel (25, 10).
    Point ToPixels(Point logical) const {
        Point d = logical;
        if (state_.scaled) {
            d.x = (logical.x - state_.windowOrg.x) * state_.viewportExt.x / state_.windowExt.x +
                  state_.viewportOrg.x;
            d.y = (logical.y - state_.windowOrg.y) * state_.viewportExt.y / state_.windowExt.y +
                  state_.viewportOrg.y;
        } else {
            d.x = logical.x - state_.windowOrg.x + state_.viewportOrg.x;
            d.y = logical.y - state_.windowOrg.y + state_.viewportOrg.y;
        }
        // Far outside the picture is as good as anywhere out there, and stays a valid int.
        return {std::clamp((d.x - origin_.x) * scaleX_, -kFar, kFar),
                std::clamp((d.y - origin_.y) * scaleY_, -kFar, kFar)};
    }
    // Width 10 with an extent ratio of 1 and scaleX 0.3 gives 3 pixels; width 0 gives 1 pixel, and
    // nothing exceeds kWidestPen.
    double PenPixels() const {
        const double ext = state_.scaled ? std::abs(state_.viewportExt.x / state_.windowExt.x) : 1;
        return std::clamp(state_.pen.width * ext * scaleX_, 1.0, kWidestPen);
    }
    std::vector<Point> ReadPoints(const RecordReader& r, std::size_t countAt, std::size_t at,
                                  bool sixteen) const;
    void Shape(const std::vector<std::vector<Point>>& polygons, bool fill, bool close);
    void FillPolygons(const std::vector<std::vector<Point>>& polygons, Colour c);
    void StrokeLine(Point a, Point b, double width, Colour c);
    void Plot(int x, int y, Colour c);
    std::uint8_t* Target(int x, int y);
    void PlayBlt(const RecordReader& r, std::span<const std::uint8_t> record, std::uint32_t type);
    void PlayDibits(const RecordReader& r, std::span<const std::uint8_t> record,
                    std::uint32_t type);
    void DrawDib(const codecs::BmpImage& dib, Point a, Point b, const SourceRect& from,
                 std::uint32_t rop);
    void BlendDib(const codecs::BmpImage& dib, Point a, Point b, const SourceRect& from,
                  std::uint32_t blend);
    template <typename Put>
    void MapDib(const codecs::BmpImage& dib, Point a, Point b, const SourceRect& from, Put put);
    void FillDeviceRect(Point a, Point b, Colour c);
    void PlayText(const RecordReader& r, bool wide);
    void DrawText(const std::u32string& text, const std::vector<double>& dx, Point origin);
    void CreateFont(const RecordReader& r);
    void PlayPolyPoly(const RecordReader& r, bool sixteen, bool polygon);

    // Three bytes per pixel in blue, green, red order, as Target and Plot write them.
    TImageBitmap& bitmap_;
    double scaleX_, scaleY_;
    Point origin_;
    std::uint64_t maxPixels_;
    DeviceState state_;
    // Held to 4096 entries by the save record.
    std::vector<DeviceState> saved_;
    // Keyed by the file's object index; selecting an index looks in pens, then brushes, then
    // fonts.
    std::map<std::uint32_t, Pen> pens_;
    std::map<std::uint32_t, Brush> brushes_;
    std::map<std::uint32_t, Font> fonts_;
    GlyphRenderer glyphs_;
    // Running totals over the whole file; once one passes its limit, each later text or line is
    // skipped.
    double textWork_ = 0;
    double strokeWork_ = 0;
};

// The low byte is red, then green, then blue; the top byte is ignored.
Colour ColourRef(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16)};
}

// The pixel at x, y when it is inside the picture and the clip, else null.
std::uint8_t* EmfPlayer::Target(int x, int y) {
    // Picture bounds first, then the clip tested at the pixel centre: with a clip left of 10.2,
    // pixel 9 (centre 9.5) is out and pixel 10 (centre 10.5) is in.
    if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height())
        return nullptr;
    const Clip& clip = state_.clip;
    if (x + 0.5 < clip.left || x + 0.5 >= clip.right || y + 0.5 < clip.top ||
        y + 0.5 >= clip.bottom)
        return nullptr;
    return bitmap_.Scanline(y) + std::size_t(x) * 3;
}

void EmfPlayer::Plot(int x, int y, Colour c) {
    if (std::uint8_t* p = Target(x, y))
        p[0] = c.b, p[1] = c.g, p[2] = c.r;
}

// Pixels whose centres lie between two device points, clamped to the picture.
struct PixelSpan {
    // Empty by default, since to is below from.
    int from = 0, to = -1;
};
// From 2.3 to 5.7 gives pixels 2 to 5, whose centres 2.5 to 5.5 lie in the half-open range [2.3,
// 5.7); the result is clamped to the picture.
PixelSpan CentresBetween(double a, double b, int size) {
    const double lo = std::min(a, b), hi = std::max(a, b);
    return {std::max(0, int(std::ceil(lo - 0.5))),
            std::min(size - 1, int(std::ceil(hi - 0.5)) - 1)};
}

// Goes through Plot, so the clip applies.
void EmfPlayer::FillDeviceRect(Point a, Point b, Colour c) {
    const PixelSpan xs = CentresBetween(a.x, b.x, bitmap_.Width());
    const PixelSpan ys = CentresBetween(a.y, b.y, bitmap_.Height());
    for (int y = ys.from; y <= ys.to; ++y)
        for (int x = xs.from; x <= xs.to; ++x)
            Plot(x, y, c);
}

// Only the three source combinations mix with the picture in Combine; every other value, copy
// included, writes the source.
constexpr std::uint32_t kSrcCopy = 0x00CC0020, kSrcAnd = 0x008800C6, kSrcPaint = 0x00EE0086,
                        kSrcInvert = 0x00660046, kPatCopy = 0x00F00021, kBlackness = 0x00000042,
                        kWhiteness = 0x00FF0062;

std::uint8_t Combine(std::uint8_t dest, std::uint8_t src, std::uint32_t rop) {
    switch (rop) {
    case kSrcAnd:
        return dest & src;
    case kSrcPaint:
        return dest | src;
    case kSrcInvert:
        return dest ^ src;
    default:
        return src;
    }
}

// Nearest-neighbour scaling of the source part onto the device rectangle a-b; a source
// rectangle of negative size or a-b reversed mirrors the picture.
template <typename Put>
void EmfPlayer::MapDib(const codecs::BmpImage& dib, Point a, Point b, const SourceRect& from,
                       Put put) {
    // A destination of zero width or height draws nothing, which also keeps the divisions below
    // from dividing by zero.
    if (a.x == b.x || a.y == b.y)
        return;
    const PixelSpan xs = CentresBetween(a.x, b.x, bitmap_.Width());
    const PixelSpan ys = CentresBetween(a.y, b.y, bitmap_.Height());
    for (int y = ys.from; y <= ys.to; ++y) {
        // The source row under the pixel centre: with a.y 0, b.y 10, from.y 0 and height 5, pixel
        // row 3 (centre 3.5) reads source row 1.75, so row 1; a negative height or b above a
        // mirrors the picture.
        const double v = from.y + (y + 0.5 - a.y) / (b.y - a.y) * from.height;
        // Written negated so that a NaN row is skipped too.
        if (!(v >= 0 && v < dib.info.height))
            continue;
        for (int x = xs.from; x <= xs.to; ++x) {
            const double u = from.x + (x + 0.5 - a.x) / (b.x - a.x) * from.width;
            std::uint8_t* p = Target(x, y);
            if (p && u >= 0 && u < dib.info.width)
                put(p, DibPixel(dib, int(u), int(v)));
        }
    }
}

void EmfPlayer::DrawDib(const codecs::BmpImage& dib, Point a, Point b, const SourceRect& from,
                        std::uint32_t rop) {
    MapDib(dib, a, b, from, [rop](std::uint8_t* p, DibColour c) {
        p[0] = Combine(p[0], c.b, rop), p[1] = Combine(p[1], c.g, rop),
        p[2] = Combine(p[2], c.r, rop);
    });
}

// Alpha blending: a constant opacity, and with the source-alpha flag, pixels whose colours
// are already multiplied by their alpha.
void EmfPlayer::BlendDib(const codecs::BmpImage& dib, Point a, Point b, const SourceRect& from,
                         std::uint32_t blend) {
    // The constant opacity comes from bits 16-23 and the source-alpha flag from bit 24. With
    // opacity 128 and no flag, each channel is about half source and half picture; with the flag,
    // alpha 255 and opacity 255, the source replaces the picture.
    const double k = ((blend >> 16) & 0xFF) / 255.0;
    const bool sourceAlpha = (blend >> 24) & 1;
    MapDib(dib, a, b, from, [k, sourceAlpha](std::uint8_t* p, DibColour c) {
        const double under = 1 - (sourceAlpha ? c.a / 255.0 : 1) * k;
        const auto mix = [&](std::uint8_t dest, std::uint8_t src) {
            return std::uint8_t(std::clamp(std::lround(src * k + dest * under), 0L, 255L));
        };
        p[0] = mix(p[0], c.b), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.r);
    });
}

// Fields of the text alignment: bit 0 moves the current position, bits 1-2 choose the horizontal
// alignment and bits 3-4 the vertical one.
constexpr std::uint32_t kUpdateCurrentPosition = 1, kHorizontalAlign = 6, kAlignRight = 2,
                        kAlignCentre = 6, kVerticalAlign = 24, kAlignBottom = 8,
                        kAlignBaseline = 24;
constexpr std::uint32_t kOpaqueBackground = 2, kClipToRect = 4, kPairedDx = 0x2000;
// Glyph pixels a file may ask to render; text beyond that is left out.
constexpr double kMaxTextWork = 2e8;

// A face name of up to 32 UTF-16 units, ended by a zero, as UTF-8.
std::string FaceName(const RecordReader& r, std::size_t at) {
    std::string out;
    for (std::size_t i = 0; i < 32; ++i) {
        const std::uint16_t u = r.U16(at + i * 2);
        if (u == 0)
            break;
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | u >> 6), out += char(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            out += char(0xE0 | u >> 12), out += char(0x80 | ((u >> 6) & 0x3F)),
                out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

void EmfPlayer::CreateFont(const RecordReader& r) {
    // Index at 8, height at 12, escapement at 20, weight at 28 (600 or more counts as bold), byte
    // 32 non-zero for italic, face name from 40.
    const std::uint32_t index = r.U32(8);
    Font f;
    f.height = r.I32(12);
    f.turned = r.I32(20) % 3600 != 0;
    f.face = {FaceName(r, 40), r.I32(28) >= 600, r.U8(32) != 0};
    // An index names one kind of object at a time, so a font here removes any pen or brush with
    // the same index.
    pens_.erase(index), brushes_.erase(index);
    fonts_[index] = std::move(f);
}

// Characters of the record as code points; UTF-16 pairs are joined, 8-bit text is Latin-1.
std::u32string ReadText(const RecordReader& r, std::size_t at, std::size_t count, bool wide) {
    std::u32string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (!wide) {
            text += char32_t(r.U8(at + i));
            continue;
        }
        // A pair D83D DE00 becomes U+1F600, followed by a zero so the text keeps one entry per
        // stored unit and lines up with dx; unpaired surrogates pass through as they are.
        const char32_t u = r.U16(at + i * 2);
        const char32_t next = i + 1 < count ? r.U16(at + i * 2 + 2) : 0;
        if (u >= 0xD800 && u < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
            text += 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00);
            text += U'\0'; // keeps one advance per stored unit
            ++i;
        } else {
            text += u;
        }
    }
    return text;
}

void EmfPlayer::PlayText(const RecordReader& r, bool wide) {
    // Count at 44, string offset at 48, options at 52; holding count to the record size keeps
    // count × 2 from overflowing before Has.
    const std::size_t count = r.U32(44), at = r.U32(48);
    const std::uint32_t options = r.U32(52);
    if (count == 0 || count > r.size() || !r.Has(at, count * (wide ? 2 : 1)))
        return;
    const Point a = ToPixels({double(r.I32(56)), double(r.I32(60))});
    const Point b = ToPixels({double(r.I32(64)), double(r.I32(68))});
    // Filled before the clip is narrowed, so the background is limited only by the clip already in
    // force.
    if (options & kOpaqueBackground)
        FillDeviceRect(a, b, state_.backColour);
    // Saved and restored, so clipping to the text rectangle lasts for this record only.
    const Clip saved = state_.clip;
    if (options & kClipToRect) {
        Clip& c = state_.clip;
        c.left = std::max(c.left, std::min(a.x, b.x)), c.top = std::max(c.top, std::min(a.y, b.y));
        c.right = std::min(c.right, std::max(a.x, b.x));
        c.bottom = std::min(c.bottom, std::max(a.y, b.y));
    }
    // Pixels per logical unit, measured over 1000 units so the window and viewport mapping count.
    // Unscaled with scale 0.5, the two points are 500 apart, so sx is 0.5.
    const Point zero = ToPixels({0, 0}), unit = ToPixels({1000, 1000});
    const double sx = std::abs(unit.x - zero.x) / 1000, sy = std::abs(unit.y - zero.y) / 1000;
    // With paired values only the first of each eight-byte pair, the x spacing, is used.
    const std::size_t dxAt = r.U32(72), dxStride = options & kPairedDx ? 8 : 4;
    std::vector<double> dx;
    // Spacings are used only when the whole array fits; otherwise every glyph takes its own
    // advance.
    if (dxAt != 0 && r.Has(dxAt, count * dxStride))
        for (std::size_t i = 0; i < count; ++i)
            dx.push_back(r.I32(dxAt + i * dxStride) * sx);
    const bool fromCurrent = state_.textAlign & kUpdateCurrentPosition;
    const Point reference =
        fromCurrent ? state_.position : Point{double(r.I32(36)), double(r.I32(40))};
    // The font height keeps its sign, negative for the em and positive for the cell, and is scaled
    // by the vertical pixels per unit.
    if (!glyphs_.Select(state_.font.face, state_.font.height * sy)) {
        warnings.insert("text not drawn: no font");
    } else {
        if (state_.font.turned)
            warnings.insert("turned text drawn level");
        const std::u32string text = ReadText(r, at, count, wide);
        DrawText(text, dx, ToPixels(reference));
        // The position moves along x only, by the pixel width turned back into logical units; sx
        // above zero avoids a division by zero.
        if (fromCurrent && sx > 0) {
            double total = 0;
            for (std::size_t i = 0; i < text.size(); ++i)
                total += i < dx.size() ? dx[i] : glyphs_.Advance(text[i]);
            state_.position.x += total / sx;
        }
    }
    state_.clip = saved;
}

// The text placed by the alignment around its reference point, glyph by glyph.
void EmfPlayer::DrawText(const std::u32string& text, const std::vector<double>& dx, Point o) {
    std::vector<double> advances;
    double total = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        advances.push_back(i < dx.size() ? dx[i] : glyphs_.Advance(text[i]));
        total += advances.back();
    }
    const std::uint32_t align = state_.textAlign;
    // Centred text starts half its width left of the reference, and right-aligned text its whole
    // width left.
    if ((align & kHorizontalAlign) == kAlignCentre)
        o.x -= total / 2;
    else if ((align & kHorizontalAlign) == kAlignRight)
        o.x -= total;
    // Bottom alignment moves up by the descent; top alignment, anything neither bottom nor
    // baseline, moves down by the ascent; baseline stays.
    if ((align & kVerticalAlign) == kAlignBottom)
        o.y -= glyphs_.Descent();
    else if ((align & kVerticalAlign) != kAlignBaseline)
        o.y += glyphs_.Ascent();
    const double em = glyphs_.EmPixels();
    const Colour c = state_.textColour;
    // Blends by coverage with rounding: coverage 255 gives the text colour exactly and 0 leaves
    // the picture.
    const auto paint = [this, c](int x, int y, std::uint8_t coverage) {
        if (std::uint8_t* p = Target(x, y)) {
            const auto mix = [coverage](std::uint8_t under, std::uint8_t over) {
                return std::uint8_t((under * (255 - coverage) + over * coverage + 127) / 255);
            };
            p[0] = mix(p[0], c.b), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.r);
        }
    };
    // The advance applies to skipped glyphs too, so the glyphs after them keep their places.
    for (std::size_t i = 0; i < text.size(); o.x += advances[i], ++i) {
        // Zeros after joined pairs and glyphs well outside the picture are passed over without
        // using the budget.
        if (text[i] == 0 || o.x < -2 * em || o.x > bitmap_.Width() + em || o.y < -em ||
            o.y > bitmap_.Height() + 2 * em)
            continue;
        // Each drawn glyph costs em squared: at an em of 100 pixels, about 20000 glyphs fit. Once
        // over, this text and all later text is dropped.
        textWork_ += em * em;
        if (textWork_ > kMaxTextWork) {
            warnings.insert("text too large to draw was left out");
            return;
        }
        glyphs_.Draw(text[i], o.x, o.y, paint);
    }
}

// Bit-block transfers: a source bitmap, or without one a fill by the brush or a fixed colour.
void EmfPlayer::PlayBlt(const RecordReader& r, std::span<const std::uint8_t> record,
                        std::uint32_t type) {
    // Destination corner at 24, size at 32, raster operation at 40, bitmap places from 84.
    const Point at{double(r.I32(24)), double(r.I32(28))};
    const Point size{double(r.I32(32)), double(r.I32(36))};
    const Point a = ToPixels(at), b = ToPixels({at.x + size.x, at.y + size.y});
    const std::uint32_t rop = r.U32(40);
    const DibPlace place{r.U32(84), r.U32(88), r.U32(92), r.U32(96)};
    // Without a bitmap only a pattern copy with a visible brush, black or white fills something;
    // any other operation draws nothing. The blending record needs a bitmap.
    if (place.headerSize == 0 && type != 114) {
        if (rop == kPatCopy && state_.brush.visible)
            FillDeviceRect(a, b, state_.brush.colour);
        else if (rop == kBlackness || rop == kWhiteness)
            FillDeviceRect(a, b, rop == kBlackness ? Colour{} : Colour{255, 255, 255});
        return;
    }
    codecs::BmpImage dib;
    const bool blend = type == 114;
    // Only the blending record keeps the fourth byte of 32-bit pixels as alpha.
    if (!DecodeRecordDib(record, place, dib, maxPixels_, blend)) {
        warnings.insert("a damaged bitmap was not drawn");
        return;
    }
    // The source origin is at 44; the plain transfer copies at the destination size, and the
    // stretching ones read the source size from 100 and 104.
    SourceRect from{double(r.I32(44)), double(r.I32(48)), size.x, size.y};
    if (type != 76) // stretching transfers give the source size
        from.width = r.I32(100), from.height = r.I32(104);
    if (blend)
        BlendDib(dib, a, b, from, rop);
    else
        DrawDib(dib, a, b, from, rop);
}

// Device-independent bitmaps drawn whole or in part; their source rows count from the bottom
// when the bitmap is stored bottom-up.
void EmfPlayer::PlayDibits(const RecordReader& r, std::span<const std::uint8_t> record,
                           std::uint32_t type) {
    // Bitmap places from 48, destination at 24, source rectangle from 32.
    const DibPlace place{r.U32(48), r.U32(52), r.U32(56), r.U32(60)};
    codecs::BmpImage dib;
    if (!DecodeRecordDib(record, place, dib, maxPixels_)) {
        warnings.insert("a damaged bitmap was not drawn");
        return;
    }
    const Point at{double(r.I32(24)), double(r.I32(28))};
    SourceRect from{double(r.I32(32)), double(r.I32(36)), double(r.I32(40)), double(r.I32(44))};
    // Bottom-up bitmaps count source rows from the bottom. With height 100, y 10 and height 20,
    // the part starts at top row 70.
    if (!dib.info.topDown)
        from.y = dib.info.height - from.y - from.height;
    // Type 81 has its own destination size at 72 and raster operation at 68; type 80 draws at the
    // source size as a copy.
    const Point size =
        type == 81 ? Point{double(r.I32(72)), double(r.I32(76))} : Point{from.width, from.height};
    const std::uint32_t rop = type == 81 ? r.U32(68) : kSrcCopy;
    DrawDib(dib, ToPixels(at), ToPixels({at.x + size.x, at.y + size.y}), from, rop);
}

void EmfPlayer::StrokeLine(Point a, Point b, double width, Colour c) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double visible = 2.0 * (bitmap_.Width() + bitmap_.Height());
    const int steps = int(std::min(length * 2 + 1, visible * 2));
    const int half = int(width / 2);
    // Counted before drawing; once the total passes the limit, this and every later line is
    // skipped whole.
    strokeWork_ += double(steps + 1) * (2 * half + 1) * (2 * half + 1);
    if (strokeWork_ > kMaxStrokeWork) {
        warnings.insert("lines past the drawing limit were left out");
        return;
    }
    for (int i = 0; i <= steps; ++i) {
        // A line of zero length makes one sample at its start.
        const double t = steps ? double(i) / steps : 0;
        const int x = int(std::floor(a.x + (b.x - a.x) * t));
        const int y = int(std::floor(a.y + (b.y - a.y) * t));
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx)
                Plot(x + dx, y + dy, c);
    }
}

// Even-odd filling at pixel centres, row by row.
void EmfPlayer::FillPolygons(const std::vector<std::vector<Point>>& polygons, Colour c) {
    double top = 1e300, bottom = -1e300;
    for (const auto& poly : polygons)
        for (const Point& p : poly)
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    // Only rows between the shape's lowest and highest point that lie in the picture are scanned.
    const int y0 = std::max(0, int(std::floor(top))),
              y1 = std::min(bitmap_.Height() - 1, int(std::ceil(bottom)));
    std::size_t edges = 0;
    for (const auto& poly : polygons)
        edges += poly.size();
    // Estimates the work as edges times rows; 1000 edges over 500 rows cost 500000. Too much skips
    // the fill, and the outline is still drawn.
    if (double(edges) * std::max(0, y1 - y0 + 1) > kMaxFillWork) {
        warnings.insert("a shape too complex to fill was outlined only");
        return;
    }
    std::vector<double> crossings;
    for (int y = y0; y <= y1; ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        for (const auto& poly : polygons)
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const Point& a = poly[i];
                const Point& b = poly[(i + 1) % poly.size()];
                // The half-open test counts a vertex on the scanline once and never a horizontal
                // edge, so the division never meets equal y values.
                if ((a.y <= cy) != (b.y <= cy))
                    crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        std::sort(crossings.begin(), crossings.end());
        // Crossings pair up in sorted order, giving even-odd filling; an odd last crossing is left
        // unpaired.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centres lie between the two crossings: crossings at 2.3 and 5.7 fill
            // pixels 2 to 5.
            const int from = std::max(0, int(std::ceil(crossings[i] - 0.5)));
            const int to = std::min(bitmap_.Width() - 1, int(std::floor(crossings[i + 1] - 0.5)));
            for (int x = from; x <= to; ++x)
                Plot(x, y, c);
        }
    }
}

void EmfPlayer::Shape(const std::vector<std::vector<Point>>& polygons, bool fill, bool close) {
    // Filled first so the outline is drawn over the fill.
    if (fill && state_.brush.visible)
        FillPolygons(polygons, state_.brush.colour);
    if (!state_.pen.visible)
        return;
    const double width = PenPixels();
    for (const auto& poly : polygons)
        for (std::size_t i = 0; i + 1 < poly.size() + (close ? 1 : 0); ++i)
            StrokeLine(poly[i], poly[(i + 1) % poly.size()], width, state_.pen.colour);
}

std::vector<Point> EmfPlayer::ReadPoints(const RecordReader& r, std::size_t countAt, std::size_t at,
                                         bool sixteen) const {
    // Count at countAt, points from at, as pairs of 16-bit or 32-bit values; too many points or a
    // short record give no points at all.
    const std::size_t count = r.U32(countAt);
    const std::size_t each = sixteen ? 4 : 8;
    std::vector<Point> points;
    if (count > kMaxPoints || !r.Has(at, count * each))
        return points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = at + i * each;
        const Point logical = sixteen ? Point{double(r.I16(p)), double(r.I16(p + 2))}
                                      : Point{double(r.I32(p)), double(r.I32(p + 4))};
        points.push_back(ToPixels(logical));
    }
    return points;
}

// The last of a record's points, unmapped: where the pen stops.
Point LastLogical(const RecordReader& r, std::size_t countAt, std::size_t at, bool sixteen) {
    const std::size_t count = r.U32(countAt);
    if (count == 0 || count > kMaxPoints)
        return {};
    const std::size_t p = at + (count - 1) * (sixteen ? 4 : 8);
    return sixteen ? Point{double(r.I16(p)), double(r.I16(p + 2))}
                   : Point{double(r.I32(p)), double(r.I32(p + 4))};
}

// Cubic Bézier segments (a start point, then three points each) as a polyline; points past
// the last whole segment are left out.
std::vector<Point> Flatten(const std::vector<Point>& points) {
    constexpr int kSteps = 16;
    std::vector<Point> line;
    if (points.empty())
        return line;
    line.push_back(points[0]);
    for (std::size_t i = 0; i + 3 < points.size(); i += 3) {
        const Point &p0 = points[i], &p1 = points[i + 1], &p2 = points[i + 2], &p3 = points[i + 3];
        for (int k = 1; k <= kSteps; ++k) {
            const double t = double(k) / kSteps, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            line.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                            a * p0.y + b * p1.y + c * p2.y + d * p3.y});
        }
    }
    return line;
}

// Several polygons or polylines: counts first, then all points.
void EmfPlayer::PlayPolyPoly(const RecordReader& r, bool sixteen, bool polygon) {
    // Polygon count at 24, total points at 28, then each polygon's count from 32, then all points.
    // A count that overruns the total drops the whole record; points beyond the counts are not
    // read.
    const std::size_t polys = r.U32(24), total = r.U32(28);
    const std::size_t each = sixteen ? 4 : 8;
    if (polys > kMaxPoints || total > kMaxPoints || !r.Has(32, polys * 4 + total * each))
        return;
    std::vector<std::vector<Point>> shapes;
    std::size_t at = 32 + polys * 4, used = 0;
    for (std::size_t k = 0; k < polys; ++k) {
        const std::size_t n = r.U32(32 + k * 4);
        if (n > total - used)
            return;
        std::vector<Point> poly;
        for (std::size_t i = 0; i < n; ++i, at += each)
            poly.push_back(ToPixels(sixteen ? Point{double(r.I16(at)), double(r.I16(at + 2))}
                                            : Point{double(r.I32(at)), double(r.I32(at + 4))}));
        used += n;
        shapes.push_back(std::move(poly));
    }
    // Polygons are filled and closed, polylines neither.
    Shape(shapes, polygon, polygon);
}

void EmfPlayer::Play(std::span<const std::uint8_t> record, std::uint32_t type) {
    const RecordReader r(record);
    // A 32-bit x and y pair at the given offset.
    auto pointAt = [&r](std::size_t at) { return Point{double(r.I32(at)), double(r.I32(at + 4))}; };
    // Records of any type not listed change nothing.
    switch (type) {
    case 3:
    case 86: // polygon
    case 4:
    case 87: { // polyline
        // In each pair of types the higher number reads 16-bit points.
        const bool sixteen = type >= 86;
        const bool polygon = type == 3 || type == 86;
        Shape({ReadPoints(r, 24, 28, sixteen)}, polygon, polygon);
        break;
    }
    case 6:
    case 89: { // polyline from the current position
        std::vector<Point> points = ReadPoints(r, 24, 28, type == 89);
        if (points.empty())
            break;
        // Drawing starts from the current position, which then becomes the last point, in logical
        // units.
        points.insert(points.begin(), ToPixels(state_.position));
        state_.position = LastLogical(r, 24, 28, type == 89);
        Shape({points}, false, false);
        break;
    }
    case 7:
    case 90:
        PlayPolyPoly(r, type == 90, false);
        break;
    case 8:
    case 91:
        PlayPolyPoly(r, type == 91, true);
        break;
    case 9:
        state_.windowExt = {double(r.I32(8)), double(r.I32(12))};
        break;
    case 10:
        state_.windowOrg = pointAt(8);
        break;
    case 11:
        state_.viewportExt = {double(r.I32(8)), double(r.I32(12))};
        break;
    case 12:
        state_.viewportOrg = pointAt(8);
        break;
    case 17:
        // Only values 7 and 8 scale; any other mapping only translates in ToPixels.
        state_.scaled = r.U32(8) == 7 || r.U32(8) == 8;
        break;
    case 27:
        state_.position = pointAt(8);
        break;
    case 54: { // line to
        const Point to = pointAt(8);
        // The position moves even when the pen is hidden.
        if (state_.pen.visible)
            StrokeLine(ToPixels(state_.position), ToPixels(to), PenPixels(), state_.pen.colour);
        state_.position = to;
        break;
    }
    case 42:
    case 43: { // ellipse, rectangle
        // Both shapes use the corners at 8 and 16 as their bounding box.
        const Point a = ToPixels(pointAt(8)), b = ToPixels(pointAt(16));
        std::vector<Point> outline;
        if (type == 43) {
            outline = {a, {b.x, a.y}, b, {a.x, b.y}};
        } else {
            const Point c{(a.x + b.x) / 2, (a.y + b.y) / 2};
            // The ellipse becomes a polygon of 72 points, five degrees apart.
            for (int i = 0; i < 72; ++i) {
                const double t = i * std::numbers::pi / 36;
                outline.push_back(
                    {c.x + (b.x - a.x) / 2 * std::cos(t), c.y + (b.y - a.y) / 2 * std::sin(t)});
            }
        }
        Shape({outline}, true, true);
        break;
    }
    case 38: // create pen: index, style, width, colour
        // A style of 5 in the low four bits hides the pen; width at 16, colour at 24.
        pens_[r.U32(8)] = Pen{(r.U32(12) & 0xF) != 5, double(r.I32(16)), ColourRef(r.U32(24))};
        break;
    case 39: // create brush: index, style, colour
        // Brush style 1 hides the brush; colour at 16.
        brushes_[r.U32(8)] = Brush{r.U32(12) != 1, ColourRef(r.U32(16))};
        break;
    case 37: { // select object, stock objects included
        const std::uint32_t index = r.U32(8);
        // The top bit marks a stock object; stock indexes not listed change nothing.
        if (index & 0x80000000u) {
            switch (index & 0x7FFFFFFFu) {
            case 0:
                state_.brush = {true, {255, 255, 255}};
                break;
            case 1:
                state_.brush = {true, {192, 192, 192}};
                break;
            case 2:
                state_.brush = {true, {128, 128, 128}};
                break;
            case 3:
                state_.brush = {true, {64, 64, 64}};
                break;
            case 4:
                state_.brush = {true, {0, 0, 0}};
                break;
            case 5:
                state_.brush.visible = false;
                break;
            case 6:
                state_.pen = {true, 0, {255, 255, 255}};
                break;
            case 7:
                state_.pen = {true, 0, {0, 0, 0}};
                break;
            case 8:
                state_.pen.visible = false;
                break;
            case 10: // the stock fonts
            case 11:
            case 12:
            case 13:
            case 14:
            case 16:
            case 17:
                state_.font = Font{};
                break;
            default:
                break;
            }
        } else if (auto p = pens_.find(index); p != pens_.end()) {
            state_.pen = p->second;
        } else if (auto b = brushes_.find(index); b != brushes_.end()) {
            state_.brush = b->second;
        } else if (auto f = fonts_.find(index); f != fonts_.end()) {
            state_.font = f->second;
        }
        break;
    }
    case 40:
        // Removes the index from all three tables; a copy already selected into the state stays in
        // use.
        pens_.erase(r.U32(8)), brushes_.erase(r.U32(8)), fonts_.erase(r.U32(8));
        break;
    case 30: { // intersect the clip with a rectangle
        // Intersects, so the clip only narrows until a saved state is restored.
        const Point a = ToPixels(pointAt(8)), b = ToPixels(pointAt(16));
        Clip& c = state_.clip;
        c.left = std::max(c.left, std::min(a.x, b.x));
        c.top = std::max(c.top, std::min(a.y, b.y));
        c.right = std::min(c.right, std::max(a.x, b.x));
        c.bottom = std::min(c.bottom, std::max(a.y, b.y));
        break;
    }
    case 33:
        // Saves past 4096 are not recorded.
        if (saved_.size() < 4096)
            saved_.push_back(state_);
        break;
    case 34: // restore the last saved state (relative index -1 only)
        if (!saved_.empty()) {
            state_ = saved_.back();
            saved_.pop_back();
        }
        break;
    case 70: // comment; "EMF+" comments carry a second picture we do not play
        // The comment's identifier sits at offset 12.
        if (r.U32(12) == 0x2B464D45u)
            warnings.insert("EMF+ records skipped");
        break;
    case 83:
    case 84:
        PlayText(r, type == 84);
        break;
    case 82:
        CreateFont(r);
        break;
    case 22:
        state_.textAlign = r.U32(8);
        break;
    case 24:
        state_.textColour = ColourRef(r.U32(8));
        break;
    case 25:
        state_.backColour = ColourRef(r.U32(8));
        break;
    case 76:
    case 77:
    case 114: // the same fields, the raster operation's place holding the blending
        PlayBlt(r, record, type);
        break;
    case 80:
    case 81:
        PlayDibits(r, record, type);
        break;
    case 78:
    case 79:
        warnings.insert("masked and turned bitmaps not drawn");
        break;
    case 2:
    case 85: // Bézier curves
    case 5:
    case 88: { // from the current position
        const bool sixteen = type >= 85, fromCurrent = type == 5 || type == 88;
        std::vector<Point> points = ReadPoints(r, 24, 28, sixteen);
        if (points.empty())
            break;
        if (fromCurrent) {
            points.insert(points.begin(), ToPixels(state_.position));
            state_.position = LastLogical(r, 24, 28, sixteen);
        }
        // Curves are stroked only, never filled.
        Shape({Flatten(points)}, false, false);
        break;
    }
    default:
        break;
    }
}

// The picture frame from the header, in 0.01 mm, and the reference device's size.
struct EmfHeader {
    std::int32_t frame[4] = {};
    std::int32_t deviceSize[2] = {}, millimetres[2] = {};
    int width = 0, height = 0;
};

bool ReadHeader(std::span<const std::uint8_t> data, EmfHeader& h, std::string& reason) {
    const RecordReader r(data);
    // The first record must be type 1 with the signature at 40, and its size at 4 must be at least
    // 88 bytes and lie within the data.
    if (r.U32(0) != 1 || r.U32(40) != kEmfSignature || r.U32(4) < 88 || r.U32(4) > data.size()) {
        reason = "not an enhanced metafile";
        return false;
    }
    for (int i = 0; i < 4; ++i)
        h.frame[i] = r.I32(24 + std::size_t(i) * 4);
    h.deviceSize[0] = r.I32(72), h.deviceSize[1] = r.I32(76);
    h.millimetres[0] = r.I32(80), h.millimetres[1] = r.I32(84);
    // The frame at 24 is in hundredths of a millimetre: a width of 25400 gives 960 pixels.
    const double w = (double(h.frame[2]) - h.frame[0]) / 2540.0 * kPixelsPerInch;
    const double ht = (double(h.frame[3]) - h.frame[1]) / 2540.0 * kPixelsPerInch;
    // Sizes must round to at least one pixel and stay below 1e9; reversed frames and non-positive
    // device sizes are refused.
    if (!(w >= 0.5 && ht >= 0.5 && w < 1e9 && ht < 1e9) || h.deviceSize[0] <= 0 ||
        h.deviceSize[1] <= 0 || h.millimetres[0] <= 0 || h.millimetres[1] <= 0) {
        reason = "the metafile has no usable size";
        return false;
    }
    h.width = int(std::lround(w));
    h.height = int(std::lround(ht));
    return true;
}

TReadResult ReadEmf(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    EmfHeader h;
    std::string reason;
    if (!ReadHeader(data, h, reason))
        return ReadFailed(params, reason);
    TImageBitmap decoded;
    if (!AllocateForLibrary(decoded, h.width, h.height, false, params.MaxPixels, params))
        return false;
    // Every byte 0xFF, so the picture starts white.
    std::memset(decoded.Pixels().data(), 0xFF, decoded.Pixels().size());
    // Device units to pixels: a device unit is millimetres / device size.
    const double pxX = kPixelsPerInch / 25.4 * h.millimetres[0] / h.deviceSize[0];
    const double pxY = kPixelsPerInch / 25.4 * h.millimetres[1] / h.deviceSize[1];
    // The frame's corner in device units: a left of 2540 (25.4 mm) on that device is 25.4 / 508 ×
    // 1920 = 96.
    const Point origin{h.frame[0] / 100.0 / h.millimetres[0] * h.deviceSize[0],
                       h.frame[1] / 100.0 / h.millimetres[1] * h.deviceSize[1]};
    EmfPlayer player(decoded, pxX, pxY, origin, params.MaxPixels);
    std::size_t at = 0;
    bool ended = false;
    // Each record starts with its type and its size. A size below 8, not a multiple of 4 or past
    // the data fails the whole read; the header record is played too and changes nothing.
    while (!ended && data.size() - at >= 8) {
        const RecordReader head(data.subspan(at, 8));
        const std::uint32_t type = head.U32(0), size = head.U32(4);
        if (size < 8 || size % 4 != 0 || size > data.size() - at)
            return ReadFailed(params, "damaged metafile record");
        player.Play(data.subspan(at, size), type);
        // Type 14 ends the picture, and any bytes after it are ignored; data that runs out before
        // it fails.
        ended = type == 14;
        at += size;
    }
    if (!ended)
        return ReadFailed(params, "metafile data cut short");
    params.ImageCount = 1;
    bitmap = std::move(decoded);
    TReadResult result(true);
    // The warnings come out in the set's sorted order.
    result.warnings.assign(player.warnings.begin(), player.warnings.end());
    return result;
}

} // namespace

// Pairs the full reader with one that takes the size from the header alone, through ReadHeader.
const TImageReader kEmfReader{ImageFileType::iftEMF, ReadEmf,
                              SizeFromHeader<EmfHeader, ReadHeader>};

} // namespace zembrask::image

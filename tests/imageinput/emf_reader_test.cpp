// The EMF record reader on metafiles written here record by record, and on real files.
#include "imageinput/image_io.h"
#include "support/test_support.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace zembrask::image {
namespace {

// An EMF of a one-inch square frame on a reference device of 1000 units per 100 mm, so one
// logical unit is 0.1 mm and 254 units make the frame's 96 pixels.
class EmfBuilder {
public:
    EmfBuilder() {
        Record(1, {0, 0, 253, 253, 0, 0, 2540, 2540, 0x464D4520, 0x10000,
                   0, 0, 0,   0,   0, 0, 1000, 1000, 100,        100});
    }
    void Record(std::uint32_t type, std::initializer_list<std::int64_t> words) {
        Put(type);
        Put(std::uint32_t(8 + words.size() * 4));
        for (std::int64_t w : words)
            Put(std::uint32_t(w));
    }
    // A record of words followed by raw bytes, padded to whole words.
    void Record(std::uint32_t type, std::initializer_list<std::int64_t> words,
                const std::vector<std::uint8_t>& tail) {
        const std::size_t padded = (tail.size() + 3) / 4 * 4;
        Put(type);
        Put(std::uint32_t(8 + words.size() * 4 + padded));
        for (std::int64_t w : words)
            Put(std::uint32_t(w));
        bytes_.insert(bytes_.end(), tail.begin(), tail.end());
        bytes_.resize(bytes_.size() + padded - tail.size());
    }
    std::vector<std::uint8_t> Finish() {
        Record(14, {0, 16, 20});
        return bytes_;
    }

private:
    void Put(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(std::uint8_t(v >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

struct Rgb {
    int r, g, b;
};
Rgb At(const TImageBitmap& b, int x, int y) {
    const std::uint8_t* p = b.Scanline(y) + x * 3;
    return {p[2], p[1], p[0]};
}
bool operator==(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

void Play(TImageIO& io, const std::vector<std::uint8_t>& emf) {
    io.LoadFromBuffer(emf, ToInt(ImageFileType::iftEMF));
}

TEST(EmfReader, ShapesWithPensBrushesAndClipping) {
    EmfBuilder b;
    b.Record(39, {1, 0, 0x0000FF, 0}); // red solid brush
    b.Record(37, {1});                 // select it
    b.Record(37, {0x80000008});        // no pen
    b.Record(43, {0, 0, 127, 254});    // rectangle over the left half
    b.Record(39, {2, 0, 0xFF0000, 0}); // blue brush
    b.Record(37, {2});
    b.Record(30, {127, 127, 254, 254}); // clip to the bottom right quarter
    b.Record(42, {127, 0, 254, 254});   // ellipse over the right half
    TImageIO io;
    Play(io, b.Finish());
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    const TImageBitmap& bmp = *io.Bitmap();
    ASSERT_EQ(bmp.Width(), 96);
    ASSERT_EQ(bmp.Height(), 96);
    EXPECT_TRUE(At(bmp, 10, 10) == (Rgb{255, 0, 0}));     // rectangle
    EXPECT_TRUE(At(bmp, 72, 20) == (Rgb{255, 255, 255})); // ellipse clipped away
    EXPECT_TRUE(At(bmp, 72, 72) == (Rgb{0, 0, 255}));     // ellipse inside the clip
    EXPECT_TRUE(At(bmp, 95, 95) == (Rgb{255, 255, 255})); // outside the ellipse
    EXPECT_TRUE(io.Params.Warnings.empty());
}

TEST(EmfReader, LinesAndPolylinesWithTheMapping) {
    EmfBuilder b;
    b.Record(38, {1, 0, 0, 0, 0x00FF00}); // green pen, one pixel
    b.Record(37, {1});
    b.Record(27, {0, 127});                              // move to the left middle
    b.Record(54, {254, 127});                            // line across
    b.Record(17, {8});                                   // anisotropic mapping
    b.Record(9, {100, 100});                             // window 100 x 100 units
    b.Record(11, {254, 254});                            // onto the whole frame
    b.Record(87, {0, 0, 0, 0, 2, 50, 50 | (100 << 16)}); // polyline16: x = 50 from y = 0 to 100
    TImageIO io;
    Play(io, b.Finish());
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_TRUE(At(*io.Bitmap(), 20, 48) == (Rgb{0, 255, 0}));
    EXPECT_TRUE(At(*io.Bitmap(), 48, 80) == (Rgb{0, 255, 0}));
    EXPECT_TRUE(At(*io.Bitmap(), 20, 20) == (Rgb{255, 255, 255}));
}

// A 2 x 2 bitmap of 24 bits, stored bottom-up: blue and white on top, red and green below;
// its 40-byte header followed by 16 bytes of rows.
std::vector<std::uint8_t> Dib2x2() {
    std::vector<std::uint8_t> d(40 + 16, 0);
    const std::uint8_t head[] = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
    std::copy(std::begin(head), std::end(head), d.begin());
    const std::uint8_t rows[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    std::copy(std::begin(rows), std::end(rows), d.begin() + 40);
    return d;
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

// Corner colours, probed a quarter in from each corner: top left, top right, bottom left,
// bottom right.
void ExpectQuarters(const TImageBitmap& bmp, std::array<Rgb, 4> want, const char* what) {
    const std::array<std::pair<int, int>, 4> at = {{{24, 24}, {72, 24}, {24, 72}, {72, 72}}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Rgb got = At(bmp, at[i].first, at[i].second);
        EXPECT_TRUE(got == want[i])
            << what << " quarter " << i << ": " << got.r << "," << got.g << "," << got.b;
    }
}

TEST(EmfReader, BitmapsDrawnScaledMirroredAndClipped) {
    // Offsets count from the record's start: the words below end at 80 for the stretching
    // DIB record, at 108 for the stretching transfer and at 76 for the device transfer.
    struct Case {
        const char* what;
        std::function<void(EmfBuilder&)> records;
        std::array<Rgb, 4> want;
    };
    const auto dib = Dib2x2();
    const std::vector<Case> cases = {
        {"stretched DIB over the frame",
         [&](EmfBuilder& b) {
             b.Record(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, 254, 254},
                      dib);
         },
         {kBlue, kWhite, kRed, kGreen}},
        {"mirrored by a negative width",
         [&](EmfBuilder& b) {
             b.Record(81, {0, 0, 0, 0, 254, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, -254, 254},
                      dib);
         },
         {kWhite, kBlue, kGreen, kRed}},
        {"one source pixel over the frame",
         [&](EmfBuilder& b) {
             b.Record(81, {0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 80, 40, 120, 16, 0, 0xCC0020, 254, 254},
                      dib);
         },
         {kGreen, kGreen, kGreen, kGreen}},
        {"clipped to the left half",
         [&](EmfBuilder& b) {
             b.Record(30, {0, 0, 127, 254});
             b.Record(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, 254, 254},
                      dib);
         },
         {kBlue, kWhite, kRed, kWhite}},
        {"stretching transfer",
         [&](EmfBuilder& b) {
             b.Record(77, {0, 0,       0, 0, 0, 0, 254, 254, 0xCC0020, 0,  0, 0x10000, 0,
                           0, 0x10000, 0, 0, 0, 0, 108, 40,  148,      16, 2, 2},
                      dib);
         },
         {kBlue, kWhite, kRed, kGreen}},
        {"transfer of the top left pixel onto a quarter",
         [&](EmfBuilder& b) {
             b.Record(17, {8});
             b.Record(9, {2, 2});
             b.Record(11, {254, 254});
             b.Record(76, {0, 0, 0,       0, 0, 0, 1, 1,   0xCC0020, 0,   0, 0x10000,
                           0, 0, 0x10000, 0, 0, 0, 0, 100, 40,       140, 16},
                      dib);
         },
         {kBlue, kWhite, kWhite, kWhite}},
        {"device transfer, one logical unit a pixel",
         [&](EmfBuilder& b) {
             b.Record(17, {8});
             b.Record(9, {2, 2});
             b.Record(11, {254, 254});
             b.Record(80, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 76, 40, 116, 16, 0, 0, 2}, dib);
         },
         {kBlue, kWhite, kRed, kGreen}},
        {"pattern fill by the brush and blackness without a source",
         [&](EmfBuilder& b) {
             b.Record(39, {1, 0, 0x0000FF, 0});
             b.Record(37, {1});
             b.Record(76, {0, 0, 0,       0, 0, 0, 254, 127, 0xF00021, 0, 0, 0x10000,
                           0, 0, 0x10000, 0, 0, 0, 0,   0,   0,        0, 0});
             b.Record(76, {0, 0, 0,       0, 127, 127, 127, 127, 0x42, 0, 0, 0x10000,
                           0, 0, 0x10000, 0, 0,   0,   0,   0,   0,    0, 0});
         },
         {kRed, kRed, kWhite, kBlack}},
    };
    for (const Case& c : cases) {
        EmfBuilder b;
        c.records(b);
        TImageIO io;
        Play(io, b.Finish());
        ASSERT_FALSE(io.Aborting) << c.what << ": " << io.Params.FailureReason;
        ExpectQuarters(*io.Bitmap(), c.want, c.what);
        EXPECT_TRUE(io.Params.Warnings.empty()) << c.what;
    }
}

// Alpha-blended bitmaps: a constant opacity, and premultiplied pixels with their own alpha.
TEST(EmfReader, AlphaBlendedBitmaps) {
    // 2 x 1 pixels of 32 bits: red at half alpha (premultiplied), then fully transparent.
    std::vector<std::uint8_t> dib32(40 + 8, 0);
    const std::uint8_t head[] = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0};
    std::copy(std::begin(head), std::end(head), dib32.begin());
    const std::uint8_t px[] = {0, 0, 128, 128, 0, 0, 0, 0};
    std::copy(std::begin(px), std::end(px), dib32.begin() + 40);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> dib;
        std::int64_t blend, width, height, bitsSize;
        Rgb left, right;
    };
    const Case cases[] = {
        {"own alpha", dib32, 0x01FF0000, 2, 1, 8, {255, 127, 127}, kWhite},
        {"own alpha at half opacity", dib32, 0x01800000, 2, 1, 8, {255, 191, 191}, kWhite},
        {"constant half opacity", Dib2x2(), 0x00800000, 2, 2, 16, {127, 127, 255}, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmfBuilder b;
        b.Record(114, {0, 0,       0, 0, 0, 0, 254, 254, c.blend, 0,          0,       0x10000, 0,
                       0, 0x10000, 0, 0, 0, 0, 108, 40,  148,     c.bitsSize, c.width, c.height},
                 c.dib);
        TImageIO io;
        Play(io, b.Finish());
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        for (auto [x, want] : {std::pair{24, c.left}, std::pair{72, c.right}}) {
            const Rgb got = At(*io.Bitmap(), x, 24);
            EXPECT_NEAR(got.r, want.r, 2) << x;
            EXPECT_NEAR(got.g, want.g, 2) << x;
            EXPECT_NEAR(got.b, want.b, 2) << x;
        }
        EXPECT_TRUE(io.Params.Warnings.empty());
    }
}

// Offsets and sizes that leave the record draw nothing and say so; the picture still loads.
TEST(EmfReader, BitmapPlacesOutsideTheRecordAreRefused) {
    const auto dib = Dib2x2();
    struct Case {
        const char* what;
        std::int64_t offBmi, cbBmi, offBits, cbBits;
        bool hugeHeader = false;
    };
    const Case cases[] = {
        {"bits past the end", 80, 40, 120, 17},
        {"bits offset huge", 80, 40, 0xFFFFFFF0, 16},
        {"header size wraps", 80, 0xFFFFFFFF, 120, 16},
        {"header too small", 80, 4, 120, 16},
        {"header offset past the end", 200, 40, 120, 16},
        {"header claims 19970 x 19970 pixels in 16 bytes", 80, 40, 120, 16, true},
    };
    auto huge = dib;
    huge[5] = huge[9] = 0x4E;
    for (const Case& c : cases) {
        EmfBuilder b;
        b.Record(81,
                 {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, c.offBmi, c.cbBmi, c.offBits, c.cbBits, 0, 0xCC0020,
                  254, 254},
                 c.hugeHeader ? huge : dib);
        TImageIO io;
        Play(io, b.Finish());
        ASSERT_FALSE(io.Aborting) << c.what;
        ExpectQuarters(*io.Bitmap(), {kWhite, kWhite, kWhite, kWhite}, c.what);
        ASSERT_EQ(io.Params.Warnings.size(), 1u) << c.what;
        EXPECT_EQ(io.Params.Warnings[0], "a damaged bitmap was not drawn") << c.what;
    }
}

// A font record: index 1, a 10 mm em (100 units, about 38 pixels), the installed fallback face.
void SelectFont(EmfBuilder& b, std::int64_t height = -100) {
    std::vector<std::uint8_t> face(64, 0);
    const std::string name = "DejaVu Sans";
    for (std::size_t i = 0; i < name.size(); ++i)
        face[i * 2] = std::uint8_t(name[i]);
    b.Record(82, {1, height, 0, 0, 0, 400, 0, 0}, face);
    b.Record(37, {1});
}

// Text record of the characters at reference point x, y, with its options, the rectangle those
// options use and advances when given; the characters follow the 76 bytes of fixed fields.
void Text(EmfBuilder& b, std::int64_t x, std::int64_t y, const std::string& text,
          std::int64_t options = 0, std::array<std::int64_t, 4> rect = {},
          std::vector<std::int32_t> dx = {}, bool wide = true) {
    std::vector<std::uint8_t> tail;
    for (char c : text) {
        tail.push_back(std::uint8_t(c));
        if (wide)
            tail.push_back(0);
    }
    tail.resize((tail.size() + 3) / 4 * 4);
    const std::int64_t dxAt = dx.empty() ? 0 : 76 + std::int64_t(tail.size());
    for (std::int32_t d : dx)
        for (int i = 0; i < 4; ++i)
            tail.push_back(std::uint8_t(std::uint32_t(d) >> (8 * i)));
    b.Record(wide ? 84 : 83,
             {0, 0, 0, 0, 1, 0, 0, x, y, std::int64_t(text.size()), 76, options, rect[0], rect[1],
              rect[2], rect[3], dxAt},
             tail);
}

// Where the picture is not white, and the colour of its darkest pixel there.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    Rgb darkest{255, 255, 255};
};
Ink InkOf(const TImageBitmap& bmp) {
    Ink ink;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            const Rgb c = At(bmp, x, y);
            if (c == kWhite)
                continue;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            if (c.r + c.g + c.b < ink.darkest.r + ink.darkest.g + ink.darkest.b)
                ink.darkest = c;
        }
    return ink;
}

TEST(EmfReader, TextPlacedByAlignmentColouredAndClipped) {
    // Reference points in units of 0.1 mm: 254 is the frame's 96 pixels.
    struct Case {
        const char* what;
        std::function<void(EmfBuilder&)> records;
        std::function<void(const Ink&)> check;
    };
    const std::vector<Case> cases = {
        {"top left from the reference point, in the text colour",
         [](EmfBuilder& b) { Text(b, 53, 53, "HH"); },
         [](const Ink& ink) {
             EXPECT_NEAR(ink.left, 21, 2);
             EXPECT_GE(ink.top, 20);
             EXPECT_LE(ink.top, 30);
             EXPECT_GT(ink.right, 40);
             EXPECT_TRUE(ink.darkest == kRed);
         }},
        {"right aligned ends at the reference point",
         [](EmfBuilder& b) {
             b.Record(22, {2});
             Text(b, 200, 53, "HH");
         },
         [](const Ink& ink) {
             EXPECT_LE(ink.right, 76);
             EXPECT_GE(ink.right, 68); // less the H's side bearing
             EXPECT_LT(ink.left, 50);
         }},
        {"centred on the baseline",
         [](EmfBuilder& b) {
             b.Record(22, {6 | 24});
             Text(b, 127, 200, "HH");
         },
         [](const Ink& ink) {
             EXPECT_NEAR((ink.left + ink.right) / 2.0, 48, 2);
             EXPECT_NEAR(ink.bottom, 75, 1.5);
             EXPECT_LT(ink.top, 55);
         }},
        {"bottom aligned sits above the descent",
         [](EmfBuilder& b) {
             b.Record(22, {8});
             Text(b, 53, 200, "HH");
         },
         [](const Ink& ink) { EXPECT_LT(ink.bottom, 70); }},
        {"clipped to the options' rectangle",
         [](EmfBuilder& b) {
             Text(b, 53, 53, "HHHH", 4, {0, 0, 100, 254});
         },
         [](const Ink& ink) {
             EXPECT_LE(ink.right, 38);
             EXPECT_GE(ink.right, 34);
         }},
        {"opaque rectangle in the background colour",
         [](EmfBuilder& b) {
             b.Record(25, {0x00FF00});
             Text(b, 53, 53, "H", 2, {127, 127, 254, 254});
         },
         [](const Ink& ink) {
             EXPECT_EQ(ink.right, 95);
             EXPECT_EQ(ink.bottom, 95);
             EXPECT_NEAR(ink.left, 21, 2);
         }},
        {"advances from the record",
         [](EmfBuilder& b) {
             Text(b, 20, 53, "II", 0, {}, {180, 0});
         },
         [](const Ink& ink) {
             // The second I starts 180 units (68 pixels) after the first.
             EXPECT_GT(ink.right - ink.left, 66);
             EXPECT_LT(ink.right - ink.left, 75);
         }},
        {"8-bit text", [](EmfBuilder& b) { Text(b, 53, 53, "HH", 0, {}, {}, false); },
         [](const Ink& ink) {
             EXPECT_NEAR(ink.left, 21, 2);
             EXPECT_GT(ink.right, 40);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmfBuilder b;
        SelectFont(b);
        b.Record(24, {0x0000FF});
        c.records(b);
        TImageIO io;
        Play(io, b.Finish());
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        c.check(InkOf(*io.Bitmap()));
        EXPECT_TRUE(io.Params.Warnings.empty());
    }
}

// Counts and offsets that leave the record draw nothing.
TEST(EmfReader, TextOutsideItsRecordIsIgnored) {
    for (std::int64_t count :
         {std::int64_t(3), std::int64_t(0x7FFFFFFF), std::int64_t(0xFFFFFFFF)}) {
        EmfBuilder b;
        SelectFont(b);
        b.Record(84, {0, 0, 0, 0, 1, 0, 0, 53, 53, count, 76, 0, 0, 0, 0, 0, 0x7FFFFFF0}, {'H', 0});
        TImageIO io;
        Play(io, b.Finish());
        ASSERT_FALSE(io.Aborting);
        EXPECT_EQ(InkOf(*io.Bitmap()).right, -1) << count;
    }
}

TEST(EmfReader, BezierCurvesFollowTheirControlPoints) {
    // A hump from (20, 230) over control points at the top to (234, 230): its middle lies at
    // y = 72.5 units, 27 pixels; the chord below it stays white.
    struct Case {
        const char* what;
        std::function<void(EmfBuilder&)> records;
    };
    const auto pair16 = [](std::int64_t x, std::int64_t y) { return x | y << 16; };
    const std::vector<Case> cases = {
        {"32-bit points",
         [](EmfBuilder& b) {
             b.Record(2, {0, 0, 0, 0, 4, 20, 230, 20, 20, 234, 20, 234, 230});
         }},
        {"16-bit points",
         [&](EmfBuilder& b) {
             b.Record(85, {0, 0, 0, 0, 4, pair16(20, 230), pair16(20, 20), pair16(234, 20),
                           pair16(234, 230)});
         }},
        {"from the current position",
         [](EmfBuilder& b) {
             b.Record(27, {20, 230});
             b.Record(5, {0, 0, 0, 0, 3, 20, 20, 234, 20, 234, 230});
         }},
        {"16-bit from the current position",
         [&](EmfBuilder& b) {
             b.Record(27, {20, 230});
             b.Record(88, {0, 0, 0, 0, 3, pair16(20, 20), pair16(234, 20), pair16(234, 230)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmfBuilder b;
        b.Record(38, {1, 0, 0, 0, 0x0000FF}); // red pen, one pixel
        b.Record(37, {1});
        c.records(b);
        TImageIO io;
        Play(io, b.Finish());
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        const TImageBitmap& bmp = *io.Bitmap();
        bool onTop = false;
        for (int y = 26; y <= 28; ++y)
            onTop = onTop || At(bmp, 48, y) == kRed;
        EXPECT_TRUE(onTop);
        EXPECT_TRUE(At(bmp, 48, 87) == kWhite);
        EXPECT_TRUE(At(bmp, 48, 20) == kWhite);
        EXPECT_TRUE(io.Params.Warnings.empty());
    }
}

// Drawing from the current position moves it to the last point, where the next line starts.
TEST(EmfReader, CurrentPositionFollowsPolylinesAndCurves) {
    const auto pair16 = [](std::int64_t x, std::int64_t y) { return x | y << 16; };
    for (std::uint32_t type : {6u, 89u, 5u, 88u}) {
        EmfBuilder b;
        b.Record(38, {1, 0, 0, 0, 0x0000FF});
        b.Record(37, {1});
        b.Record(27, {0, 0});
        if (type == 6 || type == 89) // to the middle of the left edge
            type == 6 ? b.Record(6, {0, 0, 0, 0, 1, 0, 127})
                      : b.Record(89, {0, 0, 0, 0, 1, pair16(0, 127)});
        else
            type == 5 ? b.Record(5, {0, 0, 0, 0, 3, 0, 40, 0, 80, 0, 127})
                      : b.Record(88, {0, 0, 0, 0, 3, pair16(0, 40), pair16(0, 80), pair16(0, 127)});
        b.Record(54, {254, 127}); // line across the middle
        TImageIO io;
        Play(io, b.Finish());
        ASSERT_FALSE(io.Aborting);
        EXPECT_TRUE(At(*io.Bitmap(), 60, 47) == kRed || At(*io.Bitmap(), 60, 48) == kRed) << type;
        EXPECT_TRUE(At(*io.Bitmap(), 60, 20) == kWhite) << type;
    }
}

// Wide pens over thousands of long segments (found by fuzzing as far-flung curves) stop at a
// limit with a warning instead of taking minutes.
TEST(EmfReader, LineWorkIsLimited) {
    EmfBuilder b;
    b.Record(38, {1, 0, 10000, 0, 0x0000FF}); // a pen as wide as the widest drawn
    b.Record(37, {1});
    std::vector<std::uint8_t> points;
    for (int i = 0; i < 20000; ++i)
        for (std::uint16_t v : {std::uint16_t(i % 2 ? 0 : 254), std::uint16_t(i % 2 ? 254 : 0)})
            points.push_back(std::uint8_t(v)), points.push_back(std::uint8_t(v >> 8));
    b.Record(87, {0, 0, 0, 0, 20000}, points);
    TImageIO io;
    Play(io, b.Finish());
    ASSERT_FALSE(io.Aborting);
    EXPECT_TRUE(At(*io.Bitmap(), 48, 48) == kRed);
    ASSERT_EQ(io.Params.Warnings.size(), 1u);
    EXPECT_EQ(io.Params.Warnings[0], "lines past the drawing limit were left out");
}

TEST(EmfReader, EmfPlusIsSkippedWithAWarning) {
    EmfBuilder b;
    b.Record(70, {8, 0x2B464D45, 0}); // an EMF+ comment
    TImageIO io;
    Play(io, b.Finish());
    ASSERT_FALSE(io.Aborting);
    ASSERT_EQ(io.Params.Warnings.size(), 1u);
    EXPECT_EQ(io.Params.Warnings[0], "EMF+ records skipped");
}

TEST(EmfReader, DamageFailsWithAReason) {
    const auto good = [] {
        EmfBuilder b;
        b.Record(43, {0, 0, 10, 10});
        return b.Finish();
    }();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"cut in a record", {good.begin(), good.end() - 6}},
        {"no end record", {good.begin(), good.end() - 20}},
        {"header only half there", {good.begin(), good.begin() + 40}},
    };
    auto badSize = good;
    badSize[88 + 4] = 3; // the rectangle record's size, not a multiple of 4
    cases.push_back({"record size", badSize});
    for (const Case& c : cases) {
        TImageIO io;
        Play(io, c.bytes);
        EXPECT_TRUE(io.Aborting) << c.what;
        EXPECT_FALSE(io.Params.FailureReason.empty()) << c.what;
    }
    TImageIO limited;
    limited.Params.MaxPixels = 100;
    limited.LoadFromBuffer(good, ToInt(ImageFileType::iftEMF));
    EXPECT_NE(limited.Params.FailureReason.find("too large"), std::string::npos);
}

// Real files draw at their frame's size; what is not drawn is said.
TEST(EmfReader, RealFiles) {
    for (const char* file : {"emf/pillow__drawing.emf", "emf/wmf2svg__fulltest.emf"}) {
        TImageIO io;
        io.LoadFromFile(test::DataPath(file));
        EXPECT_FALSE(io.Aborting) << file << ": " << io.Params.FailureReason;
        EXPECT_GT(io.Bitmap()->Width(), 10) << file;
        int width = 0, height = 0;
        EXPECT_TRUE(ReadImageSize(test::DataPath(file), width, height));
        EXPECT_EQ(width, io.Bitmap()->Width());
        for (const std::string& w : io.Params.Warnings) {
            // Masked and turned transfers are the bitmaps still left out.
            EXPECT_TRUE(w.find("bitmap") == std::string::npos ||
                        w == "masked and turned bitmaps not drawn")
                << file << ": " << w;
            EXPECT_EQ(w.find("text"), std::string::npos) << file << ": " << w;
            EXPECT_EQ(w.find("curve"), std::string::npos) << file << ": " << w;
        }
        const Ink ink = InkOf(*io.Bitmap());
        EXPECT_GT(ink.right - ink.left, io.Bitmap()->Width() / 2) << file;
    }
}

} // namespace
} // namespace zembrask::image

// The EMF record reader on metafiles written here record by record, and on real files.
#include "imageinput/image_io.h"
#include "support/test_support.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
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

// Offsets and sizes that leave the record draw nothing and say so; the picture still loads.
TEST(EmfReader, BitmapPlacesOutsideTheRecordAreRefused) {
    const auto dib = Dib2x2();
    struct Case {
        const char* what;
        std::int64_t offBmi, cbBmi, offBits, cbBits;
    };
    const Case cases[] = {
        {"bits past the end", 80, 40, 120, 17},
        {"bits offset huge", 80, 40, 0xFFFFFFF0, 16},
        {"header size wraps", 80, 0xFFFFFFFF, 120, 16},
        {"header too small", 80, 4, 120, 16},
        {"header offset past the end", 200, 40, 120, 16},
    };
    for (const Case& c : cases) {
        EmfBuilder b;
        b.Record(81,
                 {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, c.offBmi, c.cbBmi, c.offBits, c.cbBits, 0, 0xCC0020,
                  254, 254},
                 dib);
        TImageIO io;
        Play(io, b.Finish());
        ASSERT_FALSE(io.Aborting) << c.what;
        ExpectQuarters(*io.Bitmap(), {kWhite, kWhite, kWhite, kWhite}, c.what);
        ASSERT_EQ(io.Params.Warnings.size(), 1u) << c.what;
        EXPECT_EQ(io.Params.Warnings[0], "a damaged bitmap was not drawn") << c.what;
    }
}

TEST(EmfReader, EmfPlusAndTextAreSkippedWithAWarning) {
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
    }
}

} // namespace
} // namespace zembrask::image

// The EMF record reader on metafiles written here record by record, and on real files.
#include "imageinput/image_io.h"
#include "support/test_support.h"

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

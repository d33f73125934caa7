/*
 * Turns a picture file into the JPEG bytes a watermark uses and checks them against outside tools:
 * djpeg must decode the result at the source's size, close to ImageMagick's flattening onto white,
 * and unreadable paths must give no bytes and an error naming the file.
 */
#include "conversion/watermark_picture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

namespace fs = std::filesystem;

// A transparent PNG becomes a JPEG that another decoder reads at the picture's size, with
// the transparent areas white.
TEST(WatermarkPicture, PngBecomesJpegReadElsewhere) {
    if (!test::HaveTool("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    const fs::path png = test::DataPath("png/pillow__200x32_rgba.png");
    TWatermarkPicture picture = MakeWatermarkPicture(png);
    ASSERT_TRUE(picture.Ok()) << picture.error;
    EXPECT_TRUE(picture.error.empty());
    // The bytes must start with 0xFF 0xD8, the JPEG start-of-image marker, before another decoder
    // is asked to read them.
    ASSERT_GE(picture.jpeg.size(), 2u);
    EXPECT_EQ(picture.jpeg[0], 0xFF);
    EXPECT_EQ(picture.jpeg[1], 0xD8);

    test::TempDir dir;
    test::RgbImage decoded = test::DecodeWithDjpeg(picture.jpeg);
    EXPECT_EQ(decoded.width, 200);
    EXPECT_EQ(decoded.height, 32);
    // If convert fails, the reference stays an empty image, so the width assertion below stops the
    // test rather than indexing into nothing.
    test::RgbImage reference =
        test::Run("/usr/bin/convert " + test::Quote(png) + " -background white -flatten -depth 8 " +
                  test::Quote("ppm:" + (dir / "r.ppm").string()))
                    .exitCode == 0
            ? test::ReadPPM(dir / "r.ppm")
            : test::RgbImage{};
    ASSERT_EQ(reference.width, 200);
    // The largest single-channel difference over every pixel, not an average.
    int worst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 200; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst,
                                 std::abs(int(decoded.at(x, y)[c]) - int(reference.at(x, y)[c])));
    EXPECT_LE(worst, 48); // quality 90 on sharp edges
}

// Files that give no picture are named with the reason, and nothing is kept.
TEST(WatermarkPicture, UnreadableFilesAreNamed) {
    test::TempDir dir;
    test::WriteText(dir / "notes.png", "not a picture at all");
    fs::create_directory(dir / "folder.png");
    struct Case {
        fs::path file;
        const char* reason;
    } cases[] = {
        {dir / "missing.jpg", "no such file"},
        {dir / "folder.png", "not a file"},
        {dir / "notes.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        TWatermarkPicture picture = MakeWatermarkPicture(c.file);
        EXPECT_FALSE(picture.Ok());
        EXPECT_TRUE(picture.jpeg.empty());
        EXPECT_NE(picture.error.find(c.file.string()), std::string::npos) << picture.error;
        // For notes.png the reason is empty, and find of an empty string matches at 0, so only the
        // file name is checked there.
        EXPECT_NE(picture.error.find(c.reason), std::string::npos) << picture.error;
    }
}

} // namespace
} // namespace zembrask::conversion

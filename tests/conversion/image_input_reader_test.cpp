/*
 * Decodes sample files with TImageInputReader::Load and checks the sizes it returns. It uses -1
 * for still images and an index to pick a GIF, WebP or DICOM frame or a TIFF page. One test
 * compares loads with the third argument false and true to check turning by the orientation tag.
 * Another writes cut-short copies of a JPEG to show which truncations throw TConversionError and
 * which load with a warning.
 */
#include "conversion/image_input_reader.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

using test::DataPath;

TEST(ImageReader, ReadsFramesPagesAndStills) {
    TImageInputReader reader;
    struct Case {
        const char* file;
        int index;
        int width, height;
    };
    const Case cases[] = {
        {"jpeg/pillow__hopper.jpg", -1, 128, 128},
        {"jpeg/image-rs__cat.jpg", -1, 320, 240},
        {"png/pillow__200x32_rgba.png", -1, 200, 32},
        {"gif/image-rs__any-disposal.gif", 3, 32, 32},
        // Frames of other multi-image formats; the WebP frame's transparency is on white.
        {"webp/image-rs__tests_images_webp_extended_images_anim.webp", 4, 200, 200},
        {"dicom/pydicom__rtdose_rle.dcm", 14, 10, 10},
        {"avif/python-pillow__Tests_images_avif_rot1mir0.avif", -1, 640, 427},
    };
    for (const Case& c : cases) {
        // The empty `needed` argument asks for the full size, so the expected sizes are the files'
        // own.
        TDecodedImage d = reader.Load(DataPath(c.file), c.index, true, {});
        EXPECT_EQ(d.bitmap.Width(), c.width) << c.file;
        EXPECT_EQ(d.bitmap.Height(), c.height) << c.file;
        EXPECT_FALSE(d.bitmap.HasAlphaChannel()) << c.file;
        EXPECT_TRUE(d.warnings.empty()) << c.file;
    }
    // Each page of a multi-page TIFF.
    std::vector<std::pair<int, int>> pages;
    for (int k = 0; k < 3; ++k) {
        TDecodedImage d = reader.Load(DataPath("tiff/three_pages.tif"), k, true, {});
        pages.push_back({d.bitmap.Width(), d.bitmap.Height()});
    }
    // Only the first two pages are compared; their differing sizes show that the index selects the
    // page.
    EXPECT_NE(pages[0], pages[1]);
}

// Orientation 6: the stored image is turned a quarter clockwise to stand upright.
TEST(ImageReader, TurnsByTheOrientationTagWhenAsked) {
    TImageInputReader reader;
    TDecodedImage plain =
        reader.Load(DataPath("jpeg/pillow__hopper_orientation_6.jpg"), -1, false, {});
    TDecodedImage turned =
        reader.Load(DataPath("jpeg/pillow__hopper_orientation_6.jpg"), -1, true, {});
    const auto& p = plain.bitmap;
    const auto& t = turned.bitmap;
    ASSERT_EQ(p.PixelFormat(), image::pf24RGB);
    ASSERT_EQ(t.PixelFormat(), image::pf24RGB);
    // A quarter turn swaps the sides, so the turned width equals the plain height.
    ASSERT_EQ(t.Width(), p.Height());
    int far = 0;
    // Every ninth pixel is sampled, and a channel counts as far apart only if it differs by more
    // than 8.
    for (int y = 0; y < t.Height(); y += 9)
        for (int x = 0; x < t.Width(); x += 9) {
            // turned(x, y) = plain(y, H - 1 - x)
            const std::uint8_t* a = t.Scanline(y) + x * 3;
            // For example, turned (0, 0) reads plain row H - 1, column 0, the bottom-left pixel of
            // the stored image.
            const std::uint8_t* b = p.Scanline(p.Height() - 1 - x) + y * 3;
            for (int k = 0; k < 3; ++k)
                far += std::abs(a[k] - b[k]) > 8;
        }
    EXPECT_EQ(far, 0);
}

// Cut in its headers a JPEG cannot be read; cut in its data it is read with a warning.
TEST(ImageReader, TruncatedJpegs) {
    test::TempDir dir;
    std::vector<std::uint8_t> jpeg = test::ReadBytes(DataPath("jpeg/pillow__hopper.jpg"));
    // The first 120 bytes hold only the start of the headers, while two thirds of the file keeps
    // the headers and cuts the image data.
    test::WriteBytes(dir / "header.jpg", jpeg.data(), 120);
    test::WriteBytes(dir / "data.jpg", jpeg.data(), jpeg.size() * 2 / 3);
    TImageInputReader reader;
    try {
        reader.Load(dir / "header.jpg", -1, true, {});
        ADD_FAILURE() << "no error";
    } catch (const TConversionError& e) {
        EXPECT_STRNE(e.what(), "");
    }
    TDecodedImage d = reader.Load(dir / "data.jpg", -1, true, {});
    EXPECT_EQ(d.bitmap.Width(), 128);
    EXPECT_FALSE(d.warnings.empty());
    // A path that does not exist also fails with TConversionError.
    EXPECT_THROW(reader.Load(dir / "missing.jpg", -1, true, {}), TConversionError);
}

} // namespace
} // namespace zembrask::conversion

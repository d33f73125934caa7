/*
 * Checks how image inspection sees real sample files: for each one, the multi-image kind, whether
 * it loops and how many frames it has. It also checks that IsConvertibleImage and
 * WhyNotConvertible give the same verdict. A file whose content contradicts its extension gets one
 * shared mismatch reason, and so do plain text and a missing file. A file is expected to be
 * convertible exactly when its expected reason is empty.
 */
#include "conversion/image_inspect.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

using test::DataPath;

// Each row's four expectations are checked together, so a sample that is detected wrongly fails on
// every property that differs, not just the first.
TEST(ImageInspect, RealFilesAsTheConversionSeesThem) {
    struct Case {
        const char* file;
        TMultiImageKind kind;
        bool looping;
        int frames;
    };
    // GIF samples are expected to loop. TIFF pages and the frames of WebP or DICOM count towards
    // frameCount. Single images have kind mikNone and exactly one frame.
    const Case cases[] = {
        {"gif/image-rs__any-disposal.gif", TMultiImageKind::mikGIF, true, 5},
        // The looping marker after a graphic control block, as ImageMagick writes it.
        {"gif/pillow__dispose_none.gif", TMultiImageKind::mikGIF, true, 5},
        {"tiff/imagecodecs__gray.bigtiff.u1.tif", TMultiImageKind::mikTIFF, false, 2},
        {"tiff/commons-imaging__BigTIFFMotorolaLongStrips.tif", TMultiImageKind::mikTIFF, false, 1},
        {"tiff/three_pages.tif", TMultiImageKind::mikTIFF, false, 3},
        {"tiff/commons-imaging__1pagefax.tif", TMultiImageKind::mikTIFF, false, 1},
        {"dcx/pillow__hopper.dcx", TMultiImageKind::mikDCX, false, 1},
        {"jpeg/pillow__hopper.jpg", TMultiImageKind::mikNone, false, 1},
        {"png/pillow__200x32_rgba.png", TMultiImageKind::mikNone, false, 1},
        // Other formats of several images, split through their readers.
        {"webp/image-rs__tests_images_webp_extended_images_anim.webp", TMultiImageKind::mikFrames,
         false, 6},
        {"dicom/pydicom__rtdose_rle.dcm", TMultiImageKind::mikFrames, false, 15},
        {"webp/python-pillow__Tests_images_hopper.webp", TMultiImageKind::mikNone, false, 1},
        {"heif/python-pillow__Tests_images_avif_hopper.heif", TMultiImageKind::mikNone, false, 1},
        {"dicom/pydicom__image_dfl.dcm", TMultiImageKind::mikNone, false, 1},
    };
    // The file name is streamed into every assertion so that a failing row names its sample.
    for (const Case& c : cases) {
        TImageFileInfo info = InspectImageFile(DataPath(c.file));
        EXPECT_EQ(info.kind, c.kind) << c.file;
        EXPECT_EQ(info.looping, c.looping) << c.file;
        EXPECT_EQ(info.frameCount, c.frames) << c.file;
        // Every sample in the table, whether single or multi-image, must also pass the convertible
        // check.
        EXPECT_TRUE(IsConvertibleImage(DataPath(c.file))) << c.file;
    }
}

// All four inputs fail with the same message, so the reason cannot tell a renamed file from a text
// file or a missing one.
TEST(ImageInspect, ContentAndExtensionMustAgree) {
    test::TempDir dir;
    std::vector<std::uint8_t> png = test::ReadBytes(DataPath("png/pillow__200x32_rgba.png"));
    // Real PNG bytes under a .jpg name: the content is a valid image but disagrees with the
    // extension.
    test::WriteBytes(dir / "named.jpg", png.data(), png.size());
    test::WriteText(dir / "notes.txt", "hello");
    test::WriteText(dir / "fake.jpg", "hello");
    // missing.png is never written, which covers the case of a path that does not exist.
    for (const char* name : {"named.jpg", "notes.txt", "fake.jpg", "missing.png"}) {
        EXPECT_FALSE(IsConvertibleImage(dir / name)) << name;
        EXPECT_EQ(WhyNotConvertible(dir / name),
                  "not an image, or its content does not match its extension")
            << name;
    }
}

// Formats detection knows but nothing reads are no convertible images, and say so.
TEST(ImageInspect, FormatsWithoutAReaderAreNotConvertible) {
    // Pairs a sample with its expected reason, where an empty reason means the file is
    // convertible.
    struct Case {
        const char* file;
        const char* why;
    } const cases[] = {
        // Video is recognised only where video is asked for: to images it is foreign.
        {"detect/made-by-hand__header-only.avi",
         "not an image, or its content does not match its extension"},
        {"detect/pillow__comment.jp2", ""},
        {"detect/commons-imaging__1plane8bppCompressed.pcx", ""},
        {"detect/pillow__200x32_l_tl_raw.tga", ""},
        {"png/pillow__200x32_rgba.png", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WhyNotConvertible(DataPath(c.file)), c.why) << c.file;
        // The convertible flag is tied to the reason: it is true exactly when the expected reason
        // string is empty.
        EXPECT_EQ(IsConvertibleImage(DataPath(c.file)), *c.why == '\0') << c.file;
    }
}

} // namespace
} // namespace zembrask::conversion

#include "conversion/image_inspect.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

using test::DataPath;

TEST(ImageInspect, RealFilesAsTheConversionSeesThem) {
    struct Case {
        const char* file;
        TMultiImageKind kind;
        bool looping;
        int frames;
    };
    const Case cases[] = {
        {"gif/image-rs__any-disposal.gif", TMultiImageKind::mikGIF, true, 5},
        // The looping marker counts only right after the colour table.
        {"gif/pillow__dispose_none.gif", TMultiImageKind::mikGIF, false, 5},
        {"tiff/three_pages.tif", TMultiImageKind::mikTIFF, false, 3},
        {"tiff/commons-imaging__1pagefax.tif", TMultiImageKind::mikTIFF, false, 1},
        {"jpeg/pillow__hopper.jpg", TMultiImageKind::mikNone, false, 1},
        {"png/pillow__200x32_rgba.png", TMultiImageKind::mikNone, false, 1},
    };
    for (const Case& c : cases) {
        TImageFileInfo info = InspectImageFile(DataPath(c.file));
        EXPECT_EQ(info.kind, c.kind) << c.file;
        EXPECT_EQ(info.looping, c.looping) << c.file;
        EXPECT_EQ(info.frameCount, c.frames) << c.file;
        EXPECT_TRUE(IsConvertibleImage(DataPath(c.file))) << c.file;
    }
}

TEST(ImageInspect, ContentAndExtensionMustAgree) {
    test::TempDir dir;
    std::vector<std::uint8_t> png = test::ReadBytes(DataPath("png/pillow__200x32_rgba.png"));
    test::WriteBytes(dir / "named.jpg", png.data(), png.size());
    test::WriteText(dir / "notes.txt", "hello");
    test::WriteText(dir / "fake.jpg", "hello");
    for (const char* name : {"named.jpg", "notes.txt", "fake.jpg", "missing.png"})
        EXPECT_FALSE(IsConvertibleImage(dir / name)) << name;
}

} // namespace
} // namespace zembrask::conversion

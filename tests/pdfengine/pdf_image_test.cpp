/*
 * Tests that CreateImage builds an image XObject in a structure whose indirect objects are
 * numbered by a fixture. The tests check the exact order of dictionary keys, the DecodeParms
 * written for PNG predictors, and that failed inputs register no object. They also check what
 * Clear leaves behind.
 */
#include "pdfengine/pdf_image.h"
#include "pdfengine/pdf_structure.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zembrask::pdf;
using zembrask::test::DataPath;
using zembrask::test::ReadBytes;

namespace {

// A store whose new indirect objects are numbered from 1 and kept for lookups.
struct StoreFixture : ::testing::Test {
    TPDFStructure store;
    std::vector<TPDFObject*> objects;
    void SetUp() override {
        store.OnNewIndObj = [this](TPDFObject* obj) {
            objects.push_back(obj);
            obj->Own(std::int32_t(objects.size()), 0);
            return TPDFObjNumber{std::int32_t(objects.size()), 0};
        };
        store.OnIndObjLookup = [this](std::int32_t num, std::int32_t) -> TPDFObject* {
            return num >= 1 && std::size_t(num) <= objects.size() ? objects[num - 1] : nullptr;
        };
    }
};

// Length comes first and Filter last; the JPEG bytes are stored as given, and the JFIF density
// reaches FHDPI and FDPIUnits.
TEST_F(StoreFixture, JpegXObjectDictionaryInOrderWithDataUnchanged) {
    const auto bytes = ReadBytes(DataPath("jpeg/pillow__hopper.jpg"));
    auto image = CreateImage(store, bytes, 0, false, "OrvenPDFIm01234567");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->FIndRef->ObjNum, 1);
    auto* stream = image->Stream();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Dictionary()->Output(), "<<\n/Length " + std::to_string(bytes.size()) +
                                                  "\n/Type /XObject\n/Subtype /Image\n/Width 128\n"
                                                  "/Height 128\n/ColorSpace /DeviceRGB\n"
                                                  "/BitsPerComponent 8\n/Filter /DCTDecode\n>>\n");
    EXPECT_EQ(stream->Data(), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(image->FHDPI, 96);
    EXPECT_EQ(image->FDPIUnits, 2);
}

// For CMYK the Decode array sits between ColorSpace and BitsPerComponent. For a bitmap, Decode is
// the last key, after Name.
TEST_F(StoreFixture, CmykDecodeBeforeBitsBitmapDecodeLast) {
    auto cmyk =
        CreateImage(store, ReadBytes(DataPath("jpeg/pillow__pil_sample_cmyk.jpg")), 0, false, "A");
    ASSERT_TRUE(cmyk);
    const auto text = cmyk->FImageDictionary->Output();
    EXPECT_NE(
        text.find("/ColorSpace /DeviceCMYK\n/Decode [ 1 0 1 0 1 0 1 0 ]\n/BitsPerComponent 8"),
        std::string::npos)
        << text;

    auto mono = CreateImage(store, ReadBytes(DataPath("bmp/pillow__1.bmp")), 0, false, "B");
    ASSERT_TRUE(mono);
    EXPECT_TRUE(mono->FImageDictionary->Output().ends_with(
        "/Height 67\n/Name /B\n/ColorSpace /DeviceGray\n/BitsPerComponent 1\n/Decode [ 0 1 "
        "]\n>>\n"))
        << mono->FImageDictionary->Output();
}

// Grey PNGs write Colors 1, while the palette PNG leaves Colors out; both write the PNG bit depth
// and a Columns value of 32.
TEST_F(StoreFixture, PngPredictorParameters) {
    struct Case {
        const char* file;
        const char* parms;
    };
    const Case cases[] = {
        {"png/pngsuite__basn0g02.png",
         "/DecodeParms <<\n/Predictor 15\n/Colors 1\n/BitsPerComponent 2\n/Columns 32\n>>\n"},
        {"png/pngsuite__cs5n3p08.png",
         "/DecodeParms <<\n/Predictor 15\n/BitsPerComponent 8\n/Columns 32\n>>\n"},
    };
    for (const auto& c : cases) {
        auto image = CreateImage(store, ReadBytes(DataPath(c.file)), 0, false, "P");
        ASSERT_TRUE(image);
        EXPECT_NE(image->FImageDictionary->Output().find(c.parms), std::string::npos)
            << image->FImageDictionary->Output();
    }
    auto palette =
        CreateImage(store, ReadBytes(DataPath("png/pngsuite__cs5n3p08.png")), 0, false, "P");
    EXPECT_NE(palette->FImageDictionary->Output().find("/ColorSpace [ /Indexed /DeviceRGB 31 <"),
              std::string::npos);
}

// objects stays empty only if no failed attempt called OnNewIndObj.
TEST_F(StoreFixture, FailuresMakeNoObject) {
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {'h', 'e', 'l', 'l', 'o'},
        {0xFF, 0xD8, 0xFF, 0xD9}, // JPEG without a frame
        ReadBytes(DataPath("jpeg/imagecodecs__rgb.u2.jpg")),
    };
    for (const auto& bytes : inputs)
        EXPECT_FALSE(CreateImage(store, bytes, 0, false, "X"));
    EXPECT_TRUE(objects.empty());
}

// After Clear the image is 1 x 1 RGB with three zero bytes, not a mask, and has a colour-key Mask
// range of zero.
TEST_F(StoreFixture, ClearLeavesAnInvisibleOnePixelImage) {
    auto image =
        CreateImage(store, ReadBytes(DataPath("png/pngsuite__basn0g02.png")), 0, false, "C");
    ASSERT_TRUE(image);
    image->Clear();
    EXPECT_EQ(image->FWidth, 1);
    EXPECT_EQ(image->Stream()->Data(), std::string(3, '\0'));
    EXPECT_EQ(image->FImageDictionary->Output(),
              "<<\n/Length 3\n/Type /XObject\n/Subtype /Image\n/Width 1\n/Height 1\n"
              "/ColorSpace /DeviceRGB\n/BitsPerComponent 8\n/ImageMask false\n"
              "/Mask [ 0 0 0 0 0 0 ]\n>>\n");
}

} // namespace

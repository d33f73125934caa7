/*
 * Checks that a CCITT image becomes a CCITTFaxDecode, one-bit DeviceGray source that carries its
 * bytes through unchanged and keeps its k and black-is-1 settings. A zero first field, a negative
 * second field or empty data each yields no source.
 */
#include "pdfengine/pdf_image_ccitt.h"

#include <gtest/gtest.h>

using namespace zembrask::pdf;

namespace {

TEST(CcittImageSource, OneBitGrayWithTheFaxParameters) {
    const std::vector<std::uint8_t> data = {0x26, 0xA0, 0x01, 0x00, 0x10};
    TPDFCcittImage image{8, 2, -1, true, data};
    const auto s = CcittImageSource(image);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->filter, "CCITTFaxDecode");
    EXPECT_EQ(s->colorSpace, "DeviceGray");
    EXPECT_EQ(s->bitsPerComponent, 1);
    EXPECT_EQ(s->data, std::string(data.begin(), data.end()));
    ASSERT_TRUE(s->ccitt);
    EXPECT_EQ(s->ccitt->k, -1);
    EXPECT_TRUE(s->ccitt->blackIs1);

    for (TPDFCcittImage bad :
         {TPDFCcittImage{0, 2, -1, false, data}, TPDFCcittImage{8, -1, -1, false, data},
          TPDFCcittImage{8, 2, -1, false, {}}})
        EXPECT_FALSE(CcittImageSource(bad));
}

} // namespace

// Progressive JPEGs keep their coefficients in arrays of our own mappings; the pixels must be
// exactly what libjpeg's own decoder gives from its own memory.
#include "codecs/jpeg_decode.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zembrask::codecs {
namespace {

using test::DataPath;

struct Decoded {
    bool ok = false;
    std::string reason;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

Decoded Decode(const std::vector<std::uint8_t>& bytes, int eighths, JpegLimits limits = {}) {
    Decoded d;
    JpegDecoder decoder(limits);
    JpegInfo info;
    if (!decoder.ReadHeader(bytes, info, d.reason) ||
        !decoder.Start(JpegOutput::Rgb, d.reason, eighths))
        return d;
    d.width = decoder.outputWidth();
    d.height = decoder.outputHeight();
    d.rgb.resize(std::size_t(d.width) * d.height * 3);
    for (int y = 0; y < d.height;) {
        std::uint8_t* row = d.rgb.data() + std::size_t(y) * d.width * 3;
        const int read = decoder.ReadRows(&row, 1, d.reason);
        if (read <= 0)
            return d;
        y += read;
    }
    d.ok = decoder.Finish(d.reason);
    return d;
}

// Where each start-of-scan marker is, walking the segments and skipping entropy-coded data.
std::vector<std::size_t> ScanHeaders(const std::vector<std::uint8_t>& jpeg) {
    std::vector<std::size_t> scans;
    std::size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        const std::uint8_t marker = jpeg[i + 1];
        if (marker == 0xD9)
            break;
        const std::size_t length = std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        if (marker == 0xDA)
            scans.push_back(i);
        i += 2 + length;
        if (marker == 0xDA)
            while (i + 1 < jpeg.size() &&
                   !(jpeg[i] == 0xFF && jpeg[i + 1] != 0 && (jpeg[i + 1] & 0xF8) != 0xD0))
                ++i;
    }
    return scans;
}

TEST(JpegArrayMemory, ProgressiveFilesDecodeAsDjpegDecodesThemAtEveryScale) {
    if (!test::HaveTool("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    for (const char* name : {"jpeg/image-rs__cat.jpg", "jpeg/image-rs__3.jpg"}) {
        const auto bytes = test::ReadBytes(DataPath(name));
        for (int eighths : {1, 2, 4, 8}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(eighths) + "/8");
            const Decoded ours = Decode(bytes, eighths);
            ASSERT_TRUE(ours.ok) << ours.reason;
            const test::RgbImage reference =
                test::DecodeWithDjpeg(bytes, "-dct int -scale " + std::to_string(eighths) + "/8");
            ASSERT_EQ(ours.width, reference.width);
            ASSERT_EQ(ours.height, reference.height);
            EXPECT_TRUE(ours.rgb == reference.pixels);
        }
    }
}

TEST(JpegArrayMemory, TheMemoryLimitRefusesProgressiveFilesOnly) {
    JpegLimits tight;
    tight.maxMemory = 10'000; // below the cat's 245,760 bytes of coefficients
    const Decoded progressive =
        Decode(test::ReadBytes(DataPath("jpeg/image-rs__cat.jpg")), 8, tight);
    EXPECT_FALSE(progressive.ok);
    EXPECT_EQ(progressive.reason, "out of memory decoding JPEG data");
    // Baseline files decode row by row, with no whole-image arrays.
    const Decoded baseline = Decode(test::ReadBytes(DataPath("jpeg/pillow__hopper.jpg")), 8, tight);
    EXPECT_TRUE(baseline.ok) << baseline.reason;
}

TEST(JpegArrayMemory, BrokenProgressiveFilesFailOrWarnAndReleaseEverything) {
    const auto whole = test::ReadBytes(DataPath("jpeg/image-rs__cat.jpg"));
    // Cut inside the scans: libjpeg pads what is missing and warns.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
    const Decoded truncated = Decode(cut, 8);
    EXPECT_TRUE(truncated.ok) << truncated.reason;
    // The second scan's header names a component the frame lacks: libjpeg fails while the
    // arrays are in use, inside the decoding.
    std::vector<std::uint8_t> bad = whole;
    const std::vector<std::size_t> scans = ScanHeaders(bad);
    ASSERT_GE(scans.size(), 2u);
    bad[scans[1] + 5] = 0x7F; // its first component's id
    const Decoded broken = Decode(bad, 8);
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.reason.rfind("corrupt JPEG data", 0), 0u) << broken.reason;
}

} // namespace
} // namespace zembrask::codecs

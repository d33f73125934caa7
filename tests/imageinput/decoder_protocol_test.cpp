// The program's side of the decoder protocol: a reply header is taken only when every size
// in it fits what was asked, whatever the decoder process claims.
#include "imageinput/decoder_protocol.h"

#include <cstring>
#include <gtest/gtest.h>

namespace zembrask::image {
namespace {

// The reply must hold at least one whole header; it is copied out of the vector's first bytes
// rather than read in place.
TDecodeReplyHeader HeaderOf(const std::vector<std::uint8_t>& reply) {
    TDecodeReplyHeader header;
    std::memcpy(&header, reply.data(), sizeof header);
    return header;
}

// The header of a good 7 x 3 read in 24-bit RGB with no warnings; each refusal case changes
// exactly one field of it.
TDecodeReplyHeader GoodRead() {
    TImageBitmap bitmap;
    bitmap.Allocate(7, 3, pf24RGB);
    TReadResult ok(true);
    return HeaderOf(EncodeReadReply(ok, bitmap, TImageParams{}));
}

TEST(DecoderProtocol, AReadReplyRoundTrips) {
    TImageBitmap bitmap;
    bitmap.Allocate(7, 3, pf8p);
    bitmap.SetPalette({{1, 2, 3}, {4, 5, 6}});
    bitmap.EnsureAlphaChannel();
    TReadResult ok(true);
    ok.warnings = {"first", "second\nline"};
    const auto reply = EncodeReadReply(ok, bitmap, TImageParams{});
    const TDecodeReplyHeader h = HeaderOf(reply);
    // The reply is laid out as header, warning text, 6 palette bytes (two colours of 3 bytes),
    // pixel bytes, then 7 * 3 = 21 more bytes, one per pixel.
    EXPECT_EQ(reply.size(), sizeof h + h.warningBytes + 6 + h.pixelBytes + 7 * 3);
    // Each warning is sent up to its first newline and ends in a newline, so "second\nline" is
    // sent as "second": 6 + 7 = 13 bytes.
    EXPECT_EQ(h.warningBytes, std::string("first\nsecond\n").size());
    TImageBitmap out;
    std::string why;
    // The bitmap is sized from the header alone, checked against the given limit of 100.
    ASSERT_TRUE(PrepareReadReply(h, 100, out, why)) << why;
    EXPECT_EQ(out.Width(), 7);
    EXPECT_EQ(out.PixelFormat(), pf8p);
    EXPECT_TRUE(out.HasAlphaChannel());
}

TEST(DecoderProtocol, RepliesThatDoNotFitAreRefused) {
    struct Case {
        const char* what;
        void (*damage)(TDecodeReplyHeader&);
    };
    // For example, the pixel bytes of the good header must equal 7 * 3 * 3 = 63, so 64 is refused,
    // and a failed read may carry no pixels.
    const Case cases[] = {
        {"magic", [](TDecodeReplyHeader& h) { h.magic = 0; }},
        {"pixel bytes", [](TDecodeReplyHeader& h) { h.pixelBytes += 1; }},
        {"huge pixel bytes", [](TDecodeReplyHeader& h) { h.pixelBytes = ~0ull; }},
        {"format", [](TDecodeReplyHeader& h) { h.pixelFormat = 99; }},
        {"no format", [](TDecodeReplyHeader& h) { h.pixelFormat = 0; }},
        {"negative width", [](TDecodeReplyHeader& h) { h.width = -7; }},
        {"over the limit", [](TDecodeReplyHeader& h) { h.width = 1 << 30; }},
        {"palette", [](TDecodeReplyHeader& h) { h.paletteColors = 257; }},
        {"alpha flag", [](TDecodeReplyHeader& h) { h.hasAlpha = 2; }},
        {"reason", [](TDecodeReplyHeader& h) { h.reasonBytes = kMaxReplyText + 1; }},
        {"pixels with a failure", [](TDecodeReplyHeader& h) { h.ok = 0; }},
        {"ok flag", [](TDecodeReplyHeader& h) { h.ok = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDecodeReplyHeader h = GoodRead();
        c.damage(h);
        TImageBitmap out;
        std::string why;
        // A refusal gives a reason and leaves the bitmap unallocated.
        EXPECT_FALSE(PrepareReadReply(h, 1000, out, why));
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(out.IsEmpty());
    }
}

} // namespace
} // namespace zembrask::image

// Frames of animated GIFs and pages of multi-page TIFFs, read by index.
#include "imageinput/image_io.h"
#include "imageinput/image_view.h"
#include "support/test_support.h"
#include "tests/imageinput/bitmap_compare.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace zembrask::image {
namespace {

using test::DataPath;

// Loads one GIF frame by setting the image index before the load, so the reader composes up to
// that frame. Params are copied after the load, so ImageCount and the GIF position fields describe
// the requested frame.
TImageBitmap ReadGifFrame(const std::string& file, int index, TImageParams* params = nullptr) {
    TImageIO io;
    io.Params.SetImageIndex(index);
    io.LoadFromFileGIF(DataPath("gif/" + file));
    EXPECT_FALSE(io.Aborting) << file << " " << io.Params.FailureReason;
    if (params)
        *params = io.Params;
    return *io.Bitmap();
}

// Bitmaps equal in size, format, pixels and alpha.
void ExpectSameBitmap(const TImageBitmap& a, const TImageBitmap& b, const std::string& what) {
    // Both sizes are asserted before the pixel comparison, so buffers of different sizes are never
    // compared; a failed ASSERT returns from this helper.
    ASSERT_EQ(a.Width(), b.Width()) << what;
    ASSERT_EQ(a.Height(), b.Height()) << what;
    EXPECT_EQ(a.PixelFormat(), b.PixelFormat()) << what;
    EXPECT_EQ(BitmapToRgb(a).pixels, BitmapToRgb(b).pixels) << what;
    // Alpha planes are compared only when both have one. The four-iterator std::equal also fails
    // on a length mismatch.
    ASSERT_EQ(a.HasAlphaChannel(), b.HasAlphaChannel()) << what;
    if (a.HasAlphaChannel()) {
        const auto pa = a.AlphaChannel()->Pixels(), pb = b.AlphaChannel()->Pixels();
        EXPECT_TRUE(std::equal(pa.begin(), pa.end(), pb.begin(), pb.end())) << what;
    }
}

// Holds a file under the gif directory and the number of frames the reader must report for it.
struct AnimationCase {
    const char* file;
    int frames;
};

class GifComposite : public testing::TestWithParam<AnimationCase> {};

// Frame k is what a viewer shows after frames 0..k: ImageMagick's coalesced frame k, on every
// pixel some frame has drawn (the background under never-drawn pixels is the reader's choice).
TEST_P(GifComposite, FrameKIsTheCompositeOfFramesZeroToK) {
    const AnimationCase& c = GetParam();
    // Each frame is read by a fresh reader, so frame k is composed from scratch and not carried
    // over from the previous iteration.
    for (int k = 0; k < c.frames; ++k) {
        TImageParams params;
        TImageBitmap frame = ReadGifFrame(c.file, k, &params);
        EXPECT_EQ(params.ImageCount, c.frames);
        EXPECT_EQ(params.FileType, ImageFileType::iftGIF);
        EXPECT_EQ(params.ImageIndex(), k);
        // Every composite is expected to carry alpha, since pixels no frame has drawn are left to
        // the reader.
        ASSERT_TRUE(frame.HasAlphaChannel());
        // Trims ImageMagick's coalesced sequence down to frame k alone. For 5 frames and k = 2,
        // "-delete 0-1" drops frames 0 and 1, making frame 2 the first. "-delete 1--1" then drops
        // everything after it. For k = 0 only the second delete is added, and for the last frame
        // only the first.
        std::string keepK = "-coalesce";
        if (k > 0)
            keepK += " -delete 0-" + std::to_string(k - 1);
        if (k < c.frames - 1)
            keepK += " -delete 1--1";
        auto ref = test::MagickRgb(DataPath(std::string("gif/") + c.file), "", keepK);
        // Only the width is asserted before PixelsOver; with tolerance 0, every compared pixel
        // must match exactly.
        ASSERT_EQ(ref.width, frame.Width()) << k;
        int worst = 0;
        EXPECT_EQ(PixelsOver(frame, ref, 0, &worst), 0u) << c.file << " frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, GifComposite,
                         testing::Values(AnimationCase{"pillow__dispose_none.gif", 5},
                                         AnimationCase{"pillow__dispose_bgnd.gif", 5},
                                         AnimationCase{"image-rs__border_touching_layers.gif", 2},
                                         AnimationCase{"commons-imaging__no_disposal.gif", 3}),
                         [](const testing::TestParamInfo<AnimationCase>& testInfo) {
                             // Names each instance after its file, so listings show file names
                             // rather than indices.
                             return test::CaseName(testInfo.param.file);
                         });

TEST(GifFrames, DisposalTwoClearsToTheBackgroundAndTransparent) {
    // Frame 1 (at 5,10, 32x32) has disposal 2; frame 2 is drawn elsewhere.
    TImageParams params;
    TImageBitmap frame2 = ReadGifFrame("pillow__dispose_bgnd.gif", 2, &params);
    const TPaletteColor bg = params.GIF_Background;
    // Frame 1 covers x 5..36 and y 10..41. The point (6, 11) lies inside it and left of frame 2,
    // which starts at x 35.
    const int x = 6, y = 11; // inside frame 1's rectangle, outside frame 2's (35,30)
    EXPECT_EQ(frame2.AlphaChannel()->Scanline(y)[x], 0);
    // Three bytes per pixel, stored blue, green, red, so p[0] holds blue.
    const std::uint8_t* p = frame2.Scanline(y) + 3 * x;
    EXPECT_EQ(p[0], bg.B);
    EXPECT_EQ(p[1], bg.G);
    EXPECT_EQ(p[2], bg.R);
    // The position, screen width and disposal read back are those of frame 2, the frame requested.
    EXPECT_EQ(params.GIF_XPos, 35);
    EXPECT_EQ(params.GIF_YPos, 30);
    EXPECT_EQ(params.GIF_WinWidth, 100);
    EXPECT_EQ(params.GIF_Action, 2);
}

TEST(GifFrames, DisposalThreeIsLeftInPlaceLikeOne) {
    // The same animation stored with disposal 3 and with disposal 1.
    for (int k = 0; k < 5; ++k) {
        TImageBitmap previous = ReadGifFrame("pillow__dispose_prev.gif", k);
        TImageBitmap none = ReadGifFrame("pillow__dispose_none.gif", k);
        // Only RGB is compared here; alpha is not checked.
        EXPECT_EQ(BitmapToRgb(previous).pixels, BitmapToRgb(none).pixels) << k;
    }
}

TEST(GifFrames, IndexBeyondTheLastFrameGivesTheLastComposite) {
    TImageParams params;
    // Index 5 is past the three frames. The reader gives frame 2's composite but keeps the
    // requested index unclamped in both ImageIndex() and GIF_ImageIndex.
    TImageBitmap beyond = ReadGifFrame("commons-imaging__no_disposal.gif", 5, &params);
    TImageBitmap last = ReadGifFrame("commons-imaging__no_disposal.gif", 2);
    EXPECT_EQ(BitmapToRgb(beyond).pixels, BitmapToRgb(last).pixels);
    EXPECT_EQ(params.ImageIndex(), 5);
    EXPECT_EQ(params.GIF_ImageIndex, 5);
    EXPECT_EQ(params.ImageCount, 3);
}

TEST(GifFrames, SingleImageReadsAtItsOwnSizeWithoutCanvas) {
    // A 16 x 16 image on a 10 x 10 logical screen.
    TImageParams params;
    // The image is wider and taller than its logical screen; the reader returns it at its own size
    // instead of cropping it to the screen.
    TImageBitmap image = ReadGifFrame("image-rs__issue_1455_oversized.gif", 0, &params);
    EXPECT_EQ(image.Width(), 16);
    EXPECT_EQ(image.Height(), 16);
    EXPECT_EQ(params.ImageCount, 1);
    EXPECT_EQ(params.DpiX, 300);
}

// One pixel limit for still and animated GIFs: it counts what the frames hold. A logical
// screen beyond the limit does not refuse an animation whose frames fit; the canvas then
// covers the frames.
TEST(GifFrames, PixelLimitCountsTheFramesNotTheLogicalScreen) {
    const auto original = test::ReadBytes(DataPath("gif/pillow__dispose_bgnd.gif")); // 100 x 100
    auto patched = original;
    // Bytes 6..9 of a GIF header are the little-endian screen width and height. 0xA0 + 0x0F * 256
    // = 4000, so the screen holds 16,000,000 pixels, above the 1,000,000 limit. Both assignments
    // share one statement through the comma operator.
    patched[6] = patched[8] = 0xA0, patched[7] = patched[9] = 0x0F; // a 4000 x 4000 screen
    for (int k = 0; k < 5; ++k) {
        TImageIO big, plain;
        // Only the patched read gets the limit; the unpatched read serves as the reference for
        // each frame.
        big.Params.MaxPixels = 1'000'000;
        big.Params.SetImageIndex(k);
        plain.Params.SetImageIndex(k);
        big.LoadFromBuffer(patched, ToInt(ImageFileType::iftGIF));
        plain.LoadFromBuffer(original, ToInt(ImageFileType::iftGIF));
        ASSERT_FALSE(big.Aborting) << k << ": " << big.Params.FailureReason;
        ExpectSameBitmap(*big.Bitmap(), *plain.Bitmap(), "frame " + std::to_string(k));
    }
    // A frame that itself exceeds the limit is refused, still or animated.
    TImageIO io;
    io.Params.MaxPixels = 5000;
    io.LoadFromBuffer(patched, ToInt(ImageFileType::iftGIF));
    EXPECT_TRUE(io.Aborting);
    // rfind with position 0 succeeds only at the start, making this a prefix test on the reason.
    EXPECT_EQ(io.Params.FailureReason.rfind("image too large", 0), 0u) << io.Params.FailureReason;
}

// A GIF of one 4 x 2 image with the given two-colour global table; pixels are 0/1 indices.
// The LZW data sends every pixel as a literal, with a clear code before each pair so the code
// width stays at three bits.
std::vector<std::uint8_t> TwoColourGif(const std::uint8_t (&colours)[6]) {
    // Header for a 4 x 2 logical screen. 0x80 sets the global table flag with size field 0, which
    // gives 2 entries. The background index and aspect byte are 0.
    std::vector<std::uint8_t> g = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, 0x80, 0, 0};
    g.insert(g.end(), colours, colours + 6);
    // Image descriptor at 0,0 of size 4 x 2 with no local table or interlace. It is followed by an
    // LZW minimum code size of 2, so the clear code is 4 and the end code is 5.
    g.insert(g.end(), {0x2C, 0, 0, 0, 0, 4, 0, 2, 0, 0, 2});
    const int pixels[8] = {0, 1, 1, 0, 1, 1, 0, 0};
    std::vector<int> codes;
    for (int i = 0; i < 8; i += 2)
        codes.insert(codes.end(), {4, pixels[i], pixels[i + 1]});
    // The end-of-information code closes the stream.
    codes.push_back(5);
    std::vector<std::uint8_t> packed;
    unsigned bits = 0, count = 0;
    // Codes are packed least significant bit first, three bits each, and every full byte is
    // emitted as it fills. 13 codes make 39 bits: four full bytes plus 7 leftover bits.
    for (int code : codes) {
        bits |= unsigned(code) << count;
        count += 3;
        while (count >= 8) {
            packed.push_back(std::uint8_t(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    // Flushes the leftover bits as a fifth, partial byte.
    if (count)
        packed.push_back(std::uint8_t(bits));
    // All of the data fits in one sub-block, so a single length byte precedes it.
    g.push_back(std::uint8_t(packed.size()));
    g.insert(g.end(), packed.begin(), packed.end());
    // A zero-length sub-block ends the image data, and 0x3B ends the file.
    g.insert(g.end(), {0, 0x3B});
    return g;
}

TEST(GifFrames, BlackAndWhiteFramesAreOneBit) {
    const std::uint8_t blackWhite[6] = {0, 0, 0, 255, 255, 255};
    const std::uint8_t redBlue[6] = {255, 0, 0, 0, 0, 255};
    TImageIO io;
    auto bw = TwoColourGif(blackWhite);
    io.LoadFromBuffer(bw, ToInt(ImageFileType::iftGIF));
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_EQ(io.Bitmap()->PixelFormat(), pf1g);
    // Pixel 0 has index 0, which is black in this table, so its bit is clear; pixel 1 has index 1,
    // white.
    EXPECT_FALSE(io.Bitmap()->BitPixel(0, 0));
    EXPECT_TRUE(io.Bitmap()->BitPixel(1, 0));
    auto rb = TwoColourGif(redBlue);
    // The same reader is reused, so the second load must replace the one-bit result with a 24-bit
    // one.
    io.LoadFromBuffer(rb, ToInt(ImageFileType::iftGIF));
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_EQ(io.Bitmap()->PixelFormat(), pf24RGB);
    // Byte 2 is pixel 0's red, from index 0 red. Byte 3 is pixel 1's blue byte, from index 1 blue.
    EXPECT_EQ(io.Bitmap()->Scanline(0)[2], 255); // red, stored blue-green-red
    EXPECT_EQ(io.Bitmap()->Scanline(0)[3], 255); // blue
}

TEST(GifFrames, FrameWithoutPixelsDrawsNothing) {
    const std::uint8_t blackWhite[6] = {0, 0, 0, 255, 255, 255};
    auto gif = TwoColourGif(blackWhite);
    // Offset 24 is the descriptor's width: 13 header bytes, 6 palette bytes, then the separator
    // and four bytes of position. The patch must come before the insert below, which shifts the
    // offsets.
    gif[24] = 0; // the image descriptor's width
    // A graphic control extension inserted before the descriptor: block size 4, packed flag 1
    // marking a transparent index, zero delay, transparent index 0, terminator.
    gif.insert(gif.begin() + 13 + 6, {0x21, 0xF9, 4, 1, 0, 0, 0, 0}); // transparent index 0
    TImageIO io;
    io.LoadFromBuffer(gif, ToInt(ImageFileType::iftGIF));
    EXPECT_TRUE(io.Bitmap()->IsEmpty());
}

TEST(GifFrames, TransparentPixelsKeepTheirColourWhenCopiedWithoutAlpha) {
    TImageParams params;
    TImageBitmap frame = ReadGifFrame("pillow__transparent.gif", 0, &params);
    ASSERT_TRUE(params.GIF_FlagTranspColor);
    TImageBitmap copy;
    // The copy is taken without alpha; it checks that transparent pixels still hold the colour
    // recorded in GIF_TranspColor.
    copy.AssignImage(frame);
    EXPECT_FALSE(copy.HasAlphaChannel());
    bool found = false;
    // Both loops stop at the first fully transparent pixel; found then asserts that at least one
    // exists.
    for (int y = 0; y < frame.Height() && !found; ++y)
        for (int x = 0; x < frame.Width() && !found; ++x)
            if (frame.AlphaChannel()->Scanline(y)[x] == 0) {
                const std::uint8_t* p = copy.Scanline(y) + 3 * x;
                EXPECT_EQ(p[2], params.GIF_TranspColor.R);
                EXPECT_EQ(p[1], params.GIF_TranspColor.G);
                EXPECT_EQ(p[0], params.GIF_TranspColor.B);
                found = true;
            }
    EXPECT_TRUE(found);
}

// One reader kept across reads hands out frame after frame from one pass; every frame, in
// any order, is what a reader reading it alone gives.
TEST(FrameSequences, OneReaderGivesWhatSeparateReadsGive) {
    struct Case {
        const char* file;
        bool gif;
        std::vector<int> order;
    } const cases[] = {
        {"gif/pillow__dispose_bgnd.gif", true, {0, 1, 2, 3, 4, 4, 2, 3, 0, 7}},
        {"gif/image-rs__mixed-disposal.gif", true, {0, 1, 2, 3, 1}},
        {"gif/pillow__dispose_prev.gif", true, {0, 1, 2, 3, 4}},
        {"tiff/three_pages.tif", false, {0, 1, 2, 1, 0, 2}},
        {"tiff/imagecodecs__gray.bigtiff.u1.tif", false, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const auto file = DataPath(c.file);
        TImageIO kept;
        for (int index : c.order) {
            const std::string what = std::string(c.file) + " image " + std::to_string(index);
            // The kept reader's index is set before every load; without it, the previous index
            // would be reused.
            kept.Params.SetImageIndex(index);
            TImageIO alone;
            alone.Params.SetImageIndex(index);
            if (c.gif) {
                kept.LoadFromFileGIF(file);
                alone.LoadFromFileGIF(file);
            } else {
                kept.LoadFromFileTIFF(file);
                alone.LoadFromFileTIFF(file);
            }
            ASSERT_FALSE(kept.Aborting) << what << ": " << kept.Params.FailureReason;
            ASSERT_FALSE(alone.Aborting) << what;
            EXPECT_EQ(kept.Params.ImageCount, alone.Params.ImageCount) << what;
            // The GIF fields are compared for TIFF cases too, where both readers must simply
            // agree.
            EXPECT_EQ(kept.Params.GIF_XPos, alone.Params.GIF_XPos) << what;
            EXPECT_EQ(kept.Params.GIF_Action, alone.Params.GIF_Action) << what;
            ExpectSameBitmap(*kept.Bitmap(), *alone.Bitmap(), what);
        }
    }
}

TEST(FrameSequences, AFileChangedBetweenReadsIsReadAgain) {
    test::TempDir dir;
    const auto file = dir / "anim.gif";
    const auto first = test::ReadBytes(DataPath("gif/pillow__dispose_bgnd.gif"));
    const auto second = test::ReadBytes(DataPath("gif/pillow__dispose_none.gif"));
    test::WriteBytes(file, first.data(), first.size());
    TImageIO io;
    io.Params.SetImageIndex(1);
    io.LoadFromFileGIF(file);
    ASSERT_FALSE(io.Aborting);
    // Replaced by another animation (a new file, as editors save).
    std::filesystem::remove(file);
    test::WriteBytes(file, second.data(), second.size());
    io.Params.SetImageIndex(2);
    io.LoadFromFileGIF(file);
    ASSERT_FALSE(io.Aborting);
    // The reference comes from a fresh reader of the second animation, so any leftover state from
    // the first file would show as a mismatch.
    ExpectSameBitmap(*io.Bitmap(), ReadGifFrame("pillow__dispose_none.gif", 2), "replaced file");
}

TEST(TiffPages, EachPageByIndex) {
    struct Case {
        int index;
        TImagePixelFormat format;
        int width;
    } cases[] = {{0, pf1g, 460}, {1, pf24RGB, 256}, {2, pf24RGB, 32}};
    for (const auto& c : cases) {
        TImageIO io;
        io.Params.SetImageIndex(c.index);
        io.LoadFromFileTIFF(DataPath("tiff/three_pages.tif"));
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        EXPECT_EQ(io.Bitmap()->PixelFormat(), c.format);
        EXPECT_EQ(io.Bitmap()->Width(), c.width);
        EXPECT_EQ(io.Params.ImageCount, 3);
        EXPECT_EQ(io.Params.FileType, ImageFileType::iftTIFF);
    }
}

TEST(TiffPages, MissingPageAbortsAndLeavesTheBitmap) {
    TImageView view;
    // The view's reader loads page 1, 256 wide, which becomes the bitmap to be preserved.
    view.IO().Params.SetImageIndex(1);
    view.IO().LoadFromFileTIFF(DataPath("tiff/three_pages.tif"));
    ASSERT_FALSE(view.IO().Aborting);
    const auto before = BitmapToRgb(view.Bitmap());
    view.IO().Params.SetImageIndex(5);
    view.IO().LoadFromFileTIFF(DataPath("tiff/three_pages.tif"));
    EXPECT_TRUE(view.IO().Aborting);
    // The reason names the index as requested, 5.
    EXPECT_EQ(view.IO().Params.FailureReason, "TIFF page 5 not found");
    // After the failed load, the view still shows page 1 with the same pixels.
    EXPECT_EQ(view.Bitmap().Width(), 256);
    EXPECT_EQ(BitmapToRgb(view.Bitmap()).pixels, before.pixels);
}

TEST(TiffPages, ResolutionRules) {
    TImageIO io;
    io.LoadFromFile(DataPath("tiff/commons-imaging__1pagefax.tif")); // fax: 204 x 98 per inch
    ASSERT_FALSE(io.Aborting);
    EXPECT_EQ(io.Params.DpiX, 204);
    EXPECT_EQ(io.Params.DpiY, 98);
    // The same page with both resolutions set to 0 / 1.
    auto bytes = test::ReadBytes(DataPath("tiff/image-rs__fax4.tiff"));
    // Little-endian readers; they assume the file is in Intel byte order.
    auto u16 = [&](std::size_t at) { return unsigned(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    // Bytes 4..7 of a TIFF header give the offset of the first IFD. That IFD starts with a
    // two-byte entry count followed by 12-byte entries.
    const std::size_t ifd = u32(4);
    for (unsigned i = 0; i < u16(ifd); ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        // Tags 282 and 283 are XResolution and YResolution. Their rational values do not fit in
        // the entry, so bytes 8..11 hold an offset, and zeroing four bytes there zeroes the
        // numerator.
        if (u16(entry) == 282 || u16(entry) == 283)
            std::fill_n(&bytes[u32(entry + 8)], 4, 0);
    }
    // The same reader is reused, so the 300 expected below must come from this load and not from
    // the fax page's 204 x 98.
    io.LoadFromBuffer(bytes, ToInt(ImageFileType::iftTIFF));
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_EQ(io.Params.DpiX, 300);
    EXPECT_EQ(io.Params.DpiY, 300);
}

} // namespace
} // namespace zembrask::image

/*
 * Tests the GIF frame counter and the loop detector on fixture files, on byte buffers and on
 * edited copies of one animation. CountGIFFrames is called both with a path and with bytes.
 * IsLoopingGIF is checked against a looping application block that is moved, renamed, cut or
 * placed after the first image. FramesAfterControlBlocks finds frame offsets by pattern, so cut
 * points and insertion points can be picked without a GIF parser.
 */
#include "imageinput/gif_frames.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace zembrask::image;
using zembrask::test::DataPath;
using zembrask::test::ReadBytes;
using zembrask::test::TempDir;

using Bytes = std::vector<std::uint8_t>;

// Reads a fixture from the detect data folder into memory.
Bytes Gif(const char* name) {
    return ReadBytes(DataPath("detect") / name);
}

// Offsets of the image descriptors that follow a graphic control extension, as every frame of
// the animated fixtures has one.
std::vector<std::size_t> FramesAfterControlBlocks(const Bytes& gif) {
    std::vector<std::size_t> at;
    // Stops while i + 8 is still inside the buffer, because the pattern reads up to gif[i + 8].
    for (std::size_t i = 0; i + 8 < gif.size(); ++i) {
        // Matches an extension introducer 0x21 with label 0xF9 and a 4-byte block, followed by its
        // zero terminator and the 0x2C image separator. The offset recorded is that of the
        // separator.
        if (gif[i] == 0x21 && gif[i + 1] == 0xF9 && gif[i + 2] == 4 && gif[i + 7] == 0 &&
            gif[i + 8] == 0x2C) {
            at.push_back(i + 8);
        }
    }
    return at;
}

// A PNG, a missing file and a directory must all count 0 frames. A missing file must not be
// reported as looping.
TEST(GIFFrames, RealFilesCountAndLoop) {
    // Frame counts as ImageMagick reports them; looping with NETSCAPE2.0 before the first image.
    struct Case {
        const char* name;
        int frames;
        bool looping;
    } const cases[] = {
        {"image-rs__any-disposal.gif", 5, true},
        {"pillow__dispose_bgnd_transparency.gif", 10, true},
        {"pillow__chi.gif", 31, true},
        {"pillow__second_frame_comment.gif", 3, false},
        // A graphic control extension comes before the looping block.
        {"pillow__dispose_none.gif", 5, true},
        // A comment, and no looping block at all.
        {"image-rs__interlaced.gif", 1, false},
        {"pngsuite__basn0g02.png", 0, false},
    };
    for (const Case& c : cases) {
        const auto file = DataPath("detect") / c.name;
        EXPECT_EQ(CountGIFFrames(file), c.frames) << c.name;
        EXPECT_EQ(IsLoopingGIF(file), c.looping) << c.name;
        EXPECT_EQ(CountGIFFrames(ReadBytes(file)), c.frames) << c.name;
    }
    TempDir dir;
    EXPECT_EQ(CountGIFFrames(dir / "missing.gif"), 0);
    EXPECT_FALSE(IsLoopingGIF(dir / "missing.gif"));
    EXPECT_EQ(CountGIFFrames(dir.path()), 0);
}

TEST(GIFFrames, CutFilesCountWhatTheyHold) {
    const Bytes gif = Gif("image-rs__any-disposal.gif");
    // The fixture must end in the 0x3B trailer, so the first case really removes just the trailer.
    ASSERT_EQ(gif.back(), 0x3B);
    const std::vector<std::size_t> frames = FramesAfterControlBlocks(gif);
    ASSERT_EQ(frames.size(), 5u);
    const std::size_t third = frames[2];
    struct Case {
        std::size_t size;
        int frames;
        const char* what;
    } const cases[] = {
        {gif.size() - 1, 5, "no trailer"},
        {third + 20, 3, "third image cut in its data"},
        {third + 5, 3, "third image cut in its descriptor"},
        {third, 2, "cut before the third image"},
        {13, 0, "header only"},
        {12, 0, "short header"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountGIFFrames(std::span(gif.data(), c.size)), c.frames) << c.what;
    }
}

TEST(GIFFrames, LoopingBlockAnywhereBeforeFirstImage) {
    const Bytes gif = Gif("image-rs__any-disposal.gif");
    ASSERT_TRUE(IsLoopingGIF(gif));
    // The 13 header bytes plus the global colour table when bit 0x80 of byte 10 is set. The table
    // holds 2^(n+1) colours of 3 bytes each, so n = 7 gives 768 bytes and an offset of 781.
    const std::size_t afterTable = 13 + ((gif[10] & 0x80) ? 3u * (2u << (gif[10] & 7)) : 0u);
    ASSERT_EQ(gif[afterTable + 1], 0xFF);
    const std::size_t loopLength = 3 + 11 + 4; // introducer, label, 11 bytes, one sub-block, end
    // The block's single data sub-block must be followed by a zero terminator, and the copy taken
    // below includes that terminator.
    ASSERT_EQ(gif[afterTable + loopLength], 0);
    const Bytes loop(gif.begin() + std::ptrdiff_t(afterTable),
                     gif.begin() + std::ptrdiff_t(afterTable + loopLength + 1));
    Bytes unlooped = gif;
    unlooped.erase(unlooped.begin() + std::ptrdiff_t(afterTable),
                   unlooped.begin() + std::ptrdiff_t(afterTable + loopLength + 1));
    ASSERT_EQ(CountGIFFrames(unlooped), 5);
    const std::size_t firstImage = FramesAfterControlBlocks(unlooped).front();
    ASSERT_EQ(unlooped[firstImage + 9] & 0x80, 0); // no local colour table
    // An image descriptor is 10 bytes, plus one byte for the LZW minimum code size. The loop then
    // skips each data sub-block by its length byte until it reaches the zero terminator, and the
    // increment steps past that terminator.
    std::size_t afterFirstImage = firstImage + 11; // descriptor and LZW code size
    while (unlooped[afterFirstImage] != 0)
        afterFirstImage += 1 + unlooped[afterFirstImage];
    ++afterFirstImage;
    // Returns a copy of the unlooped GIF with block inserted at offset at.
    auto with = [&](std::size_t at, const Bytes& block) {
        Bytes out = unlooped;
        out.insert(out.begin() + std::ptrdiff_t(at), block.begin(), block.end());
        return out;
    };
    const Bytes comment = {0x21, 0xFE, 3, 'a', 'b', 'c', 0};
    // What GIMP writes: a comment first; what ImageMagick writes: a graphic control block first.
    Bytes commentThenLoop = with(afterTable, loop);
    // Inserted at the same offset after the loop block, the comment ends up ahead of it.
    commentThenLoop.insert(commentThenLoop.begin() + std::ptrdiff_t(afterTable), comment.begin(),
                           comment.end());
    Bytes renamed = with(afterTable, loop);
    // Byte 3 of the block is the first character of the application identifier, so the block no
    // longer matches.
    renamed[afterTable + 3] = 'X';
    struct Case {
        const char* what;
        Bytes bytes;
        bool looping;
    } const cases[] = {
        {"looping block first", gif, true},
        {"after a comment", commentThenLoop, true},
        {"after the graphic control block", with(firstImage - 8, loop), true},
        {"no looping block", unlooped, false},
        {"looping block only after the first image", with(afterFirstImage, loop), false},
        {"another application name", renamed, false},
        {"cut inside the looping block", Bytes(gif.begin(), gif.begin() + afterTable + 10), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLoopingGIF(c.bytes), c.looping) << c.what;
    }
}

} // namespace

/*
 * Tests the image format detector on files on disk, on byte spans in memory and on a custom byte
 * source. DetectFileFormat is checked in two modes: by content alone, and with the file's
 * extension required to agree with the content. DetectStreamFormat is checked on hand-built
 * headers, on truncated prefixes and on a TIFF with one entry patched. Fixtures come from the
 * detect data folder through DataPath and ReadBytes. Renamed copies are written into a TempDir, so
 * the same bytes are seen under other extensions. TinyDNG builds a raw-camera TIFF in memory, and
 * SparseSource stands in for a huge file while counting the bytes read.
 */
#include "imageinput/format_detection.h"
#include "imageinput/image_format_registry.h"
#include "imageinput/tiff_ifd.h"
#include "support/test_support.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zembrask::image {
// GoogleTest calls PrintTo to show values in failure messages, so a mismatched type is printed as
// its integer from ToInt.
void PrintTo(ImageFileType type, std::ostream* os) {
    *os << ToInt(type);
}
} // namespace zembrask::image

namespace {

using namespace zembrask::image;
using enum ImageFileType;
using zembrask::test::DataPath;
using zembrask::test::ReadBytes;
using zembrask::test::TempDir;
using zembrask::test::WriteBytes;

using Bytes = std::vector<std::uint8_t>;

// Maps a fixture name to its path under the detect data folder. Names starting with "../" reach
// sibling data folders, as the AVIF case does.
std::filesystem::path Detect(const std::string& name) {
    return DataPath("detect") / name;
}

void Write(const std::filesystem::path& file, const Bytes& bytes) {
    WriteBytes(file, bytes.data(), bytes.size());
}

// A minimal uncompressed DNG: a 32 x 32 16-bit CFA image, little-endian.
Bytes TinyDNG() {
    // One 12-byte TIFF directory entry: tag and type take two bytes each, and count and value take
    // four each. put16 and put32 write them little-endian.
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };
    constexpr std::uint32_t kSide = 32;
    const std::string make = "Canon";
    const std::string model = "Zembrask Test";
    // The 271 and 272 entries are text, with counts that match the make and model strings plus
    // their terminators. The 273 entry's value is replaced with the data offset below. The 279
    // entry gives the pixel byte count: 32 × 32 × 2 = 2048.
    const std::vector<Entry> entries = {
        {254, 4, 1, 0},
        {256, 4, 1, kSide},
        {257, 4, 1, kSide},
        {258, 3, 1, 16},
        {259, 3, 1, 1},
        {262, 3, 1, 32803},
        {271, 2, 6, 0},
        {272, 2, 14, 0},
        {273, 4, 1, 0},
        {277, 3, 1, 1},
        {278, 4, 1, kSide},
        {279, 4, 1, kSide * kSide * 2},
        {284, 3, 1, 1},
        {33421, 3, 2, 0x00020002},
        {33422, 1, 4, 0x02010100},
        {50706, 1, 4, 0x00000401},
    };
    // The make text sits right after the directory: an 8-byte header, a 2-byte entry count, 16
    // entries of 12 bytes and a 4-byte next-directory offset, so 8 + 2 + 192 + 4 = 206.
    const std::uint32_t textAt = 8 + 2 + 12 * std::uint32_t(entries.size()) + 4;
    // The make takes 6 bytes with its terminator and the model takes 14, so the pixel data starts
    // at 206 + 20 = 226.
    const std::uint32_t dataAt = textAt + 6 + 14;
    // Little-endian byte order mark, version 42, and the first directory at offset 8, which is
    // right where the entry count is written next.
    Bytes out = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put16 = [&](std::uint32_t v) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(std::uint32_t(entries.size()));
    for (Entry e : entries) {
        // Only the text and strip-offset entries are given offsets computed above. Every other
        // entry keeps its inline value from the table.
        e.value = e.tag == 271   ? textAt
                  : e.tag == 272 ? textAt + 6
                  : e.tag == 273 ? dataAt
                                 : e.value;
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        put32(e.value);
    }
    // A zero next-directory offset makes this the only directory.
    put32(0);
    out.insert(out.end(), make.begin(), make.end());
    out.push_back(0);
    out.insert(out.end(), model.begin(), model.end());
    out.push_back(0);
    // Fills the 2048 bytes that the byte-count entry promises, so the strip ends exactly at the
    // end of the buffer, 2274 bytes in all.
    for (std::uint32_t i = 0; i < kSide * kSide * 2; ++i) {
        out.push_back(std::uint8_t(i * 7));
    }
    return out;
}

// One detection case. With an empty name the fixture is detected where it lies. Otherwise its
// bytes, or TinyDNG's when the source is empty, are written to a temporary file under that name.
struct FileCase {
    const char* source;      // in tests/data/detect, or "" for the tiny DNG
    const char* name;        // the name it is detected under ("" keeps the source's)
    ImageFileType byContent; // verifyExtension false
    ImageFileType checked;   // verifyExtension true
};

TEST(DetectFileFormat, RealFilesByContentAndByExtension) {
    // The extension-checked result for HD Photo and AVIF depends on whether those formats are
    // available at run time. Without them a checked detection expects unknown, while detection by
    // content alone still names the type.
    const ImageFileType hdpChecked = HDPhotoAvailable() ? iftHDP : iftUnknown;
    const ImageFileType avifChecked = FindFormatByType(iftAVIF) ? iftAVIF : iftUnknown;
    const FileCase cases[] = {
        {"pillow__hopper.jpg", "", iftJPEG, iftJPEG},
        {"pillow__app13.jpg", "", iftJPEG, iftJPEG},
        {"pngsuite__basn0g02.png", "", iftPNG, iftPNG},
        {"image-rs__any-disposal.gif", "", iftGIF, iftGIF},
        {"pillow__pal2.bmp", "", iftBMP, iftBMP},
        {"pillow__black_and_white.ico", "", iftICO, iftICO},
        {"image-rs__png_rgb8.ico", "", iftICO, iftICO},
        {"twelvemonkeys__hand.cur", "", iftCUR, iftCUR},
        {"imagecodecs__gray.b1.tif", "", iftTIFF, iftTIFF},
        {"imagecodecs__gray.bigendian.u2.tif", "", iftTIFF, iftTIFF},
        {"commons-imaging__TestSample.tiff", "", iftTIFF, iftTIFF},
        {"commons-imaging__1plane8bppCompressed.pcx", "", iftPCX, iftPCX},
        {"twelvemonkeys__input.dcx", "", iftDCX, iftDCX},
        {"pillow__200x32_l_tl_raw.tga", "", iftTGA, iftTGA},
        {"pillow__rgba16.tga", "", iftTGA, iftTGA},
        {"twelvemonkeys__colors.ppm", "", iftPXM, iftPXM},
        {"twelvemonkeys__feep.pgm", "", iftPXM, iftPXM},
        {"image-rs__issue-794.pbm", "", iftPXM, iftPXM},
        {"pillow__comment.jp2", "", iftJP2, iftJP2},
        {"imagecodecs__ycbc.j2k", "", iftJ2K, iftJ2K},
        {"wmfemfviewer__image114.wmf", "", iftWMF, iftWMF},
        {"pillow__drawing.emf", "", iftEMF, iftEMF},
        {"twelvemonkeys__short-packbits.psd", "", iftPSD, iftPSD},
        {"pydicom__rtplan.dcm", "", iftDICOM, iftDICOM},
        // Wireless bitmaps have no signature: a header whose rows fill the file exactly.
        {"derived-wbmp__basn0g01_netpbm.wbmp", "", iftWBMP, iftWBMP},
        // HD Photo by content; its extensions count only when the format is registered.
        {"imagecodecs__rgba32.jxr", "", iftHDP, hdpChecked},
        {"imagecodecs__rgba32.jxr", "photo.wdp", iftHDP, hdpChecked},
        {"imagecodecs__rgba32.jxr", "photo.HDP", iftHDP, hdpChecked},
        // The extensions users' files carry beside the classic list's.
        {"twelvemonkeys__colors.ppm", "hopper.pnm", iftPXM, iftPXM},
        {"image-rs__issue-794.pbm", "circle2.PNM", iftPXM, iftPXM},
        {"twelvemonkeys__feep.pgm", "feep.pam", iftPXM, iftPXM},
        {"pillow__hopper.jpg", "photo.jfif", iftJPEG, iftJPEG},
        {"pillow__200x32_l_tl_raw.tga", "pic.tpic", iftTGA, iftTGA},
        {"pillow__comment.jp2", "pic.jpg2", iftJP2, iftJP2},
        {"imagecodecs__gray.b1.tif", "shot.arw", iftRAW, iftRAW},
        {"../avif/python-pillow__Tests_images_avif_hopper.avif", "clip.avifs", iftAVIF,
         avifChecked},
        // Renamed files: the content decides without the check, agreement with it.
        {"pngsuite__basn0g02.png", "photo.jpg", iftPNG, iftUnknown},
        {"image-rs__any-disposal.gif", "anim.tif", iftGIF, iftUnknown},
        {"pillow__hopper.jpg", "PHOTO.JPG", iftJPEG, iftJPEG},
        {"pillow__hopper.jpg", "photo.jpeg", iftJPEG, iftJPEG},
        {"pillow__hopper.jpg", "photo", iftJPEG, iftUnknown},
        {"pillow__hopper.jpg", "photo.avi", iftJPEG, iftUnknown},
        // Icon-like content takes whatever type the extension names.
        {"pillow__black_and_white.ico", "icon.bmp", iftICO, iftBMP},
        {"twelvemonkeys__hand.cur", "cursor.png", iftCUR, iftPNG},
        // A TIFF-structured camera raw is taken by its raw extension.
        {"imagecodecs__gray.b1.tif", "shot.cr2", iftRAW, iftRAW},
        {"imagecodecs__gray.bigendian.u2.tif", "shot.NEF", iftRAW, iftRAW},
        {"", "shot.dng", iftRAW, iftRAW},
        {"", "shot.DNG", iftRAW, iftRAW},
        {"", "shot.cr2", iftRAW, iftRAW},
        {"", "shot.tif", iftRAW, iftUnknown},
    };
    TempDir dir;
    for (const FileCase& c : cases) {
        // The trace labels each failure with the source and the name it was tested under.
        SCOPED_TRACE(std::string(c.source) + " as " + c.name);
        std::filesystem::path file = Detect(c.source);
        // A non-empty name forces a copy, so the extension being tested is the one in the
        // temporary directory.
        if (*c.name != '\0') {
            file = dir / c.name;
            Write(file, *c.source ? ReadBytes(Detect(c.source)) : TinyDNG());
        }
        // False means content alone decides. True means the extension must agree with the content
        // too, which turns renamed files into unknown.
        EXPECT_EQ(DetectFileFormat(file, false), c.byContent);
        EXPECT_EQ(DetectFileFormat(file, true), c.checked);
    }
}

// BigTIFF (version 43, 64-bit offsets) is a TIFF, in either byte order, with its pages.
TEST(DetectFileFormat, BigTIFFIsATIFF) {
    struct Case {
        const char* file;
        int pages;
    } const cases[] = {
        {"tiff/imagecodecs__gray.bigtiff.u1.tif", 2},
        {"tiff/commons-imaging__BigTIFFMotorolaLongStrips.tif", 1},
        {"tiff/commons-imaging__BigTIFFLong8Tiles.tif", 1},
    };
    for (const Case& c : cases) {
        const auto file = DataPath(c.file);
        // Each BigTIFF must pass both detection modes, and its directory chain must give the
        // expected page count.
        EXPECT_EQ(DetectFileFormat(file, false), iftTIFF) << c.file;
        EXPECT_EQ(DetectFileFormat(file, true), iftTIFF) << c.file;
        EXPECT_EQ(CountTIFFPages(file), c.pages) << c.file;
        // Cut before its first directory it is no image.
        const Bytes bytes = ReadBytes(file);
        // Sixteen bytes hold the whole BigTIFF header, including the first directory offset, but
        // not the directory it points at. So the prefix must not be taken for any image.
        EXPECT_EQ(DetectStreamFormat(std::span(bytes.data(), 16)), iftUnknown) << c.file;
    }
}

// An empty path, a missing file and a directory with an image extension must all give unknown in
// both modes, not an error.
TEST(DetectFileFormat, NoFileGivesUnknown) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.jpg");
    for (const std::filesystem::path& name :
         {std::filesystem::path(), dir / "missing.jpg", dir / "folder.jpg"}) {
        EXPECT_EQ(DetectFileFormat(name, false), iftUnknown) << name;
        EXPECT_EQ(DetectFileFormat(name, true), iftUnknown) << name;
    }
}

// The JPEG is prefixed with 0, 100, 149 and 150 bytes of text cycled from junk. Detection must
// still find it after 149 bytes, but not after 150.
TEST(DetectStreamFormat, JPEGFoundAfterUpTo149BytesOfOtherData) {
    const Bytes jpeg = ReadBytes(Detect("pillow__hopper.jpg"));
    const std::string junk = "Some text that is no image header at all. ";
    for (const auto& [prefix, expected] : {std::pair{0, iftJPEG}, std::pair{100, iftJPEG},
                                           std::pair{149, iftJPEG}, std::pair{150, iftUnknown}}) {
        Bytes data;
        for (int i = 0; i < prefix; ++i) {
            data.push_back(std::uint8_t(junk[i % junk.size()]));
        }
        data.insert(data.end(), jpeg.begin(), jpeg.end());
        EXPECT_EQ(DetectStreamFormat(data), expected) << prefix << " bytes before";
    }
}

// Pads with spaces rather than zeros, so a signature is followed by printable filler. If start is
// longer than size, only its first size bytes are kept.
Bytes Header(std::string_view start, std::size_t size) {
    Bytes data(size, 0x20);
    std::memcpy(data.data(), start.data(), std::min(start.size(), size));
    return data;
}

// Paired cases show the shortest buffer each signature needs. For example, "GIF" is found in 14
// bytes but not in 13, and "BM" in 15 but not in 14. Anymap cases show that P7 needs ENDHDR and
// that a stray character in a number makes the header unknown.
TEST(DetectStreamFormat, HeadersAndTheSizesTheyNeed) {
    using namespace std::string_view_literals;
    struct Case {
        Bytes data;
        ImageFileType expected;
    };
    // A 128-byte zero preamble followed by the "DICM" marker at offset 128, which makes 132 bytes.
    Bytes dicom(132, 0);
    std::memcpy(dicom.data() + 128, "DICM", 4);
    // A PCX candidate of 129 bytes, with first byte 0x0A and version 5. The copy that differs only
    // in version 6 must be refused.
    Bytes pcx(129, 0);
    pcx[0] = 0x0A;
    pcx[1] = 5;
    Bytes notPcx = pcx;
    notPcx[1] = 6;
    const Case cases[] = {
        {Header("JFIF\0"sv, 13), iftJPEG},
        {Header("JFIF\0"sv, 12), iftUnknown},
        {Header("TIFF\0"sv, 13), iftTIFF},
        {Header("PCX2\0"sv, 13), iftPCX},
        {Header("PCX\0"sv, 5), iftPCX},
        {Header("GIF"sv, 14), iftGIF},
        {Header("GIF"sv, 13), iftUnknown},
        {Header("BM"sv, 15), iftBMP},
        {Header("BM"sv, 14), iftUnknown},
        {Header("RIFF\0\0\0\0AVI "sv, 12), iftAVI},
        {Header("\x89PNG"sv, 9), iftPNG},
        {Header("\x89PNG"sv, 8), iftUnknown},
        {Header("\xFF\x4F\xFF\x51"sv, 4), iftJ2K},
        {Header("P6 0 0 # c\n 3 2"sv, 16), iftPXM},
        {Header("P6 0 0 3"sv, 8), iftUnknown},
        {Header("P7 3 2"sv, 6), iftUnknown},
        {Header("P7\nWIDTH 3\nHEIGHT 2\nDEPTH 1\nMAXVAL 255\nENDHDR\n"sv, 46), iftPXM},
        {Header("P7\n#c\nWIDTH 3\nHEIGHT 2\nDEPTH 4\nMAXVAL 9\nTUPLTYPE RGB_ALPHA\nENDHDR\n"sv, 70),
         iftPXM},
        {Header("P7\nWIDTH 3\nHEIGHT 2\nDEPTH 1\nMAXVAL 255\n"sv, 46), iftUnknown},
        {Header("P7 332\n#XVVERSION:Version 3.10a\n#END_OF_COMMENTS\n"sv, 60), iftUnknown},
        {Header("P6 3x 2 2"sv, 9), iftUnknown},
        {Header("P6 3 #\n 2"sv, 10), iftPXM},
        {dicom, iftDICOM},
        {pcx, iftPCX},
        {notPcx, iftUnknown},
        {{}, iftUnknown},
        {Header("MM"sv, 9), iftUnknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectStreamFormat(c.data), c.expected) << std::string(
            c.data.begin(), c.data.begin() + std::min<std::size_t>(16, c.data.size()));
    }
}

// The built DNG must be classed as raw. The real TIFF must stop being a TIFF once its photometric
// value is changed.
TEST(DetectStreamFormat, CameraRawInTIFFFormIsNotATIFF) {
    // The DNG goes to the raw decoder's identification; a plain TIFF whose photometric tag
    // says CFA is neither a TIFF nor a raw the decoder knows.
    EXPECT_EQ(DetectStreamFormat(TinyDNG()), iftRAW);
    Bytes tiff = ReadBytes(Detect("commons-imaging__TestSample.tiff"));
    ASSERT_EQ(DetectStreamFormat(tiff), iftTIFF);
    // Reads the first directory offset from bytes 4 to 7 as little-endian, the byte order this
    // fixture is read in.
    const std::uint32_t ifd = tiff[4] | tiff[5] << 8 | tiff[6] << 16 | std::uint32_t(tiff[7]) << 24;
    const int n = tiff[ifd] | tiff[ifd + 1] << 8;
    bool patched = false;
    for (int i = 0; i < n; ++i) {
        // Directory entries are 12 bytes each and follow the 2-byte count.
        std::uint8_t* e = &tiff[ifd + 2 + 12 * i];
        if ((e[0] | e[1] << 8) == 262) {
            // The value field starts at byte 8 of the entry. Stored low byte first, 0x23 then 0x80
            // gives 0x8023, which is 32803.
            e[8] = 0x23; // 32803
            e[9] = 0x80;
            patched = true;
        }
    }
    // Guards against a fixture without a photometric entry, which would make the final check pass
    // for the wrong reason.
    ASSERT_TRUE(patched);
    EXPECT_EQ(DetectStreamFormat(tiff), iftUnknown);
}

TEST(DetectStreamFormat, TruncatedRealFilesNeverBecomeAnotherFormat) {
    // Every prefix is examined without reading past it (the sanitizers watch).
    for (const char* name : {"pillow__hopper.jpg", "imagecodecs__gray.b1.tif",
                             "twelvemonkeys__hand.cur", "imagecodecs__rgba32.jxr"}) {
        const Bytes full = ReadBytes(Detect(name));
        const ImageFileType whole = DetectStreamFormat(full);
        // Every prefix shorter than 600 bytes, or than the whole file, must give either unknown or
        // the full file's type, never a third format.
        for (std::size_t size = 0; size < std::min<std::size_t>(full.size(), 600); ++size) {
            const ImageFileType type = DetectStreamFormat(std::span(full.data(), size));
            EXPECT_TRUE(type == iftUnknown || type == whole) << name << " cut at " << size;
        }
    }
}

} // namespace

namespace {

// A large source that is zero but for a few patches, counting the bytes asked of it.
class SparseSource final : public zembrask::image::ByteSource {
public:
    // The size is reported without being allocated, so a 200 MiB source costs only its patches.
    explicit SparseSource(std::uint64_t size) : size_(size) {}
    // Patches are applied in the order they were added, so a later patch overwrites an earlier one
    // where they overlap.
    void Patch(std::uint64_t at, const Bytes& bytes) { patches_.push_back({at, bytes}); }
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // Testing offset > size_ first keeps size_ - offset from wrapping. A read that runs past
        // the end fails and counts nothing.
        if (offset > size_ || out.size() > size_ - offset) {
            return false;
        }
        // Counts every byte handed out, even zeros.
        bytesRead += out.size();
        std::fill(out.begin(), out.end(), 0);
        for (const auto& [at, bytes] : patches_) {
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                // Copies only the bytes of a patch that fall inside the requested window [offset,
                // offset + out.size()).
                if (at + i >= offset && at + i < offset + out.size()) {
                    out[at + i - offset] = bytes[i];
                }
            }
        }
        return true;
    }
    // Public, so tests can check how much of the source the detector read.
    std::uint64_t bytesRead = 0;

private:
    std::uint64_t size_;
    std::vector<std::pair<std::uint64_t, Bytes>> patches_;
};

TEST(DetectStreamFormat, ReadsOnlyHeadersOfALargeFile) {
    // 200 MiB, which is 209,715,200 bytes.
    constexpr std::uint64_t kSize = 200ull << 20;
    const Bytes jpeg = ReadBytes(Detect("pillow__hopper.jpg"));
    SparseSource jpegSource(kSize);
    // Only the first 64 bytes of the JPEG are present. The rest of the source reads as zeros.
    jpegSource.Patch(0, Bytes(jpeg.begin(), jpeg.begin() + 64));
    EXPECT_EQ(DetectStreamFormat(jpegSource), iftJPEG);
    EXPECT_LT(jpegSource.bytesRead, 4096u);

    // A TIFF whose only IFD sits near the end, as many writers put it.
    constexpr std::uint32_t kIFD = std::uint32_t(kSize - 64);
    SparseSource tiffSource(kSize);
    // A little-endian TIFF header whose first directory offset is kIFD, 64 bytes before the end.
    tiffSource.Patch(0, {'I', 'I', 42, 0, std::uint8_t(kIFD), std::uint8_t(kIFD >> 8),
                         std::uint8_t(kIFD >> 16), std::uint8_t(kIFD >> 24)});
    // A count of two, then two 12-byte entries, each of type 3 with count 1 and value 9. The four
    // bytes after them stay zero, so the next-directory offset reads as zero.
    tiffSource.Patch(kIFD, {2, 0, 0, 1, 3, 0, 1, 0, 0, 0, 9, 0, 0, 0, //
                            1, 1, 3, 0, 1, 0, 0, 0, 9, 0, 0, 0});
    EXPECT_EQ(DetectStreamFormat(tiffSource), iftTIFF);
    // Following a directory offset near the end must not pull in the bytes between it and the
    // header.
    EXPECT_LT(tiffSource.bytesRead, 4096u);

    // Blank data after an anymap's magic number is not scanned to its end.
    SparseSource blank(kSize);
    // A magic number followed by 200 MiB of zeros. Detection must give up within 4 MiB instead of
    // reading on for a width.
    blank.Patch(0, {'P', '6', '\n'});
    EXPECT_EQ(DetectStreamFormat(blank), iftUnknown);
    EXPECT_LT(blank.bytesRead, 4u << 20);
}

} // namespace

// The readers over codec libraries, checked against independent decoders of the same files.
#include "imageinput/format_detection.h"
#include "imageinput/image_io.h"
#include "imageinput/image_reader.h"
#include "imageinput/mapped_file.h"
#include "support/test_support.h"
#include "tests/imageinput/bitmap_compare.h"

#include <gtest/gtest.h>

namespace zembrask::image {
namespace {

using test::DataPath;
using test::Quote;
using test::RgbImage;

enum class Ref { Magick, Dwebp, HeifConvert, Djxl, Dcm2pnm, JxrDecApp, Wmf2gd, Opj };

// The reference decoder's picture, read back through ImageMagick from the tool's output.
RgbImage Reference(Ref ref, const std::filesystem::path& file, int width, int height) {
    if (ref == Ref::Magick)
        return test::MagickRgb(file, "[0]");
    test::TempDir dir;
    std::string out = (dir / "ref.png").string();
    std::string command;
    switch (ref) {
    case Ref::Dwebp:
        out = (dir / "ref.ppm").string();
        command = "dwebp -quiet " + Quote(file) + " -ppm -o " + Quote(out);
        break;
    case Ref::HeifConvert:
        command = "heif-convert " + Quote(file) + " " + Quote(out);
        break;
    case Ref::Opj:
        command = "opj_decompress -i " + Quote(file) + " -o " + Quote(out);
        break;
    case Ref::Djxl:
        command = "djxl " + Quote(file) + " " + Quote(out);
        break;
    case Ref::Dcm2pnm: {
        // dcmtk's free tools do not decompress every syntax: GDCM's converter unpacks first.
        const std::string raw = Quote(dir / "raw.dcm");
        out = (dir / "ref.pnm").string();
        command = "gdcmconv --raw " + Quote(file) + " " + raw + " && (dcm2pnm +Wi 1 " + raw + " " +
                  Quote(out) + " || dcm2pnm +Wm " + raw + " " + Quote(out) + ")";
        break;
    }
    case Ref::JxrDecApp:
        // TIFF takes every stored format, 16-bit and floating point included.
        out = (dir / "ref.tif").string();
        command = "JxrDecApp -i " + Quote(file) + " -o " + Quote(out);
        break;
    case Ref::Wmf2gd:
        command = "wmf2gd --maxsize --maxwidth=" + std::to_string(width) +
                  " --maxheight=" + std::to_string(height) + " -o " + Quote(out) + " " +
                  Quote(file);
        break;
    case Ref::Magick:
        break;
    }
    const auto r = test::Run(command + " >/dev/null 2>&1");
    if (r.exitCode != 0)
        return {};
    return test::MagickRgb(out, "", "-background white -flatten");
}

struct LibraryCase {
    const char* file;
    int width, height;
    bool alpha;
    Ref ref;
    int tolerance;
    // Pixels allowed over the tolerance, for renderers that differ on edges.
    std::size_t allowedOver = 0;
};

class LibraryReaders : public testing::TestWithParam<LibraryCase> {};

TEST_P(LibraryReaders, PixelsMatchAnIndependentDecoder) {
    const LibraryCase& c = GetParam();
    TImageIO io;
    io.LoadFromFile(DataPath(c.file));
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    const TImageBitmap& bitmap = *io.Bitmap();
    EXPECT_EQ(bitmap.PixelFormat(), pf24RGB);
    ASSERT_EQ(bitmap.Width(), c.width);
    ASSERT_EQ(bitmap.Height(), c.height);
    EXPECT_EQ(bitmap.HasAlphaChannel(), c.alpha);
    EXPECT_EQ(io.Params.DpiX, 300);
    int width = 0, height = 0;
    EXPECT_TRUE(ReadImageSize(DataPath(c.file), width, height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    const RgbImage ref = Reference(c.ref, DataPath(c.file), c.width, c.height);
    ASSERT_EQ(ref.width, c.width) << "the reference decoder did not read the file";
    ASSERT_EQ(ref.height, c.height);
    int worst = 0;
    EXPECT_LE(PixelsOver(bitmap, ref, c.tolerance, &worst), c.allowedOver)
        << "max difference " << worst;
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, LibraryReaders,
    testing::Values(
        // WebP: lossy, lossless, gray, alpha.
        LibraryCase{"webp/image-rs__tests_images_webp_lossy_images_simple-rgb.webp", 100, 100,
                    false, Ref::Dwebp, 0},
        LibraryCase{"webp/image-rs__tests_images_webp_lossy_images_simple-gray.webp", 100, 100,
                    false, Ref::Dwebp, 0},
        LibraryCase{"webp/image-rs__tests_images_webp_lossless_images_multi-color.webp", 300, 300,
                    false, Ref::Magick, 0},
        LibraryCase{"webp/image-rs__tests_images_webp_extended_images_lossy_alpha.webp", 100, 100,
                    true, Ref::Dwebp, 0},
        LibraryCase{"webp/python-pillow__Tests_images_hopper.webp", 128, 128, false, Ref::Magick,
                    0},
        LibraryCase{"webp/python-pillow__Tests_images_transparent.webp", 200, 150, true, Ref::Dwebp,
                    0},
        // HEIF and AVIF: turned and mirrored by the file's transforms, alpha.
        LibraryCase{"heif/python-pillow__Tests_images_avif_hopper.heif", 128, 128, false,
                    Ref::HeifConvert, 2},
        LibraryCase{"avif/python-pillow__Tests_images_avif_hopper.avif", 128, 128, false,
                    Ref::HeifConvert, 2},
        LibraryCase{"avif/python-pillow__Tests_images_avif_rot1mir0.avif", 640, 427, false,
                    Ref::HeifConvert, 2},
        LibraryCase{"avif/python-pillow__Tests_images_avif_rot3mir1.avif", 640, 427, false,
                    Ref::HeifConvert, 2},
        LibraryCase{"avif/python-pillow__Tests_images_avif_transparency.avif", 64, 64, true,
                    Ref::HeifConvert, 2},
        LibraryCase{"avif/python-pillow__Tests_images_avif_exif.avif", 512, 512, false,
                    Ref::HeifConvert, 2},
        LibraryCase{"avif/python-pillow__Tests_images_avif_xmp_tags_orientation.avif", 326, 268,
                    false, Ref::HeifConvert, 2},
        // JPEG 2000: colour with alpha, subsampled luma and chroma, 9 and 16 bits, 4-bit signed.
        LibraryCase{"jpeg2000/pillow__test-card-lossless.jp2", 640, 480, false, Ref::Opj, 1},
        LibraryCase{"jpeg2000/pillow__16bit.cropped.jp2", 64, 64, false, Ref::Opj, 1},
        LibraryCase{"jpeg2000/pillow__rgb_trns_ycbc.jp2", 64, 64, true, Ref::Opj, 3},
        LibraryCase{"jpeg2000/imagecodecs__ycbc.j2k", 256, 256, false, Ref::Opj, 3},
        LibraryCase{"jpeg2000/pillow__9bit.j2k", 128, 128, false, Ref::Opj, 1},
        LibraryCase{"jpeg2000/imagecodecs__int8_4bit.j2k", 256, 256, false, Ref::Opj, 1},
        // JPEG XL: lossless, lossy, alpha.
        LibraryCase{"jxl/pngsuite__basi2c08_lossless.jxl", 32, 32, false, Ref::Djxl, 0},
        LibraryCase{"jxl/pillow__hopper_lossy.jxl", 128, 128, false, Ref::Djxl, 2},
        LibraryCase{"jxl/pngsuite__basn4a08_alpha.jxl", 32, 32, true, Ref::Djxl, 0},
        // DICOM: windowed gray, JPEG 2000 and JPEG compressed, RGB planar and YBR, one bit.
        LibraryCase{"dicom/pydicom__MR_small_jp2klossless.dcm", 64, 64, false, Ref::Dcm2pnm, 1},
        LibraryCase{"dicom/pydicom__image_dfl.dcm", 512, 512, false, Ref::Dcm2pnm, 1},
        LibraryCase{"dicom/pydicom__JPEG-lossy.dcm", 256, 1024, false, Ref::Dcm2pnm, 1},
        LibraryCase{"dicom/pydicom__SC_rgb_gdcm_KY.dcm", 100, 100, false, Ref::Dcm2pnm, 1},
        LibraryCase{"dicom/pydicom__SC_rgb_jpeg_gdcm.dcm", 100, 100, false, Ref::Dcm2pnm, 3},
        LibraryCase{"dicom/pydicom__SC_rgb_dcmtk_+eb+cy+np.dcm", 100, 100, false, Ref::Dcm2pnm, 3},
        LibraryCase{"dicom/pydicom__liver_expb_1frame.dcm", 512, 512, false, Ref::Dcm2pnm, 0},
        // An 8-bit palette colour ultrasound image (one sample expanded to three by its red,
        // green and blue tables); single-frame RT Dose without Number of Frames, explicit big
        // endian and RLE.
        LibraryCase{"dicom/palette_us_800x350_rle.dcm", 800, 350, false, Ref::Dcm2pnm, 1},
        LibraryCase{"dicom/pydicom__rtdose_expb_1frame.dcm", 10, 10, false, Ref::Dcm2pnm, 1},
        LibraryCase{"dicom/pydicom__rtdose_rle_1frame.dcm", 10, 10, false, Ref::Dcm2pnm, 1},
        // HD Photo.
        LibraryCase{"jxr/jxrlib-glencoe__sample.wdp", 100, 100, true, Ref::JxrDecApp, 1},
        LibraryCase{"jxr/jxrlib-glencoe__red.wdp", 10, 10, true, Ref::JxrDecApp, 1},
        LibraryCase{"jxr/imagecodecs__rgba32.wdp", 100, 100, true, Ref::JxrDecApp, 1},
        // Stored wider than the 8-bit pixels asked for: jxrlib decodes them in place first.
        LibraryCase{"jxr/pngsuite__basi2c16_48bpp.wdp", 32, 32, false, Ref::JxrDecApp, 1},
        LibraryCase{"jxr/pngsuite__basi2c16_gray16.wdp", 32, 32, false, Ref::JxrDecApp, 1},
        // WMF, at 96 pixels per inch; libwmf's own converter at the same size.
        // Its two minus signs in the Symbol font are drawn here as U+2212 from a face that
        // has it, wider than libwmf's: about 70 of their pixels differ.
        LibraryCase{"wmf/wmfemfviewer__image101.wmf", 49, 19, false, Ref::Wmf2gd, 8, 90},
        LibraryCase{"wmf/wmfemfviewer__sample.wmf", 769, 648, false, Ref::Wmf2gd, 8, 2000}),
    [](const testing::TestParamInfo<LibraryCase>& testInfo) {
        return test::CaseName(testInfo.param.file);
    });

// Damaged files and files that hold no picture: a reason, never a crash. Some damaged files
// are still decodable, as their reference decoders find too; those give an image.
TEST(LibraryReaders, DamagedFilesFailWithAReasonOrStillDecode) {
    struct Case {
        const char* file;
        bool fails;
    };
    const Case cases[] = {
        {"dicom/pydicom__rtplan_truncated.dcm", true},
        {"detect/pydicom__rtplan.dcm", true},
        {"dicom/pydicom__badVR.dcm", false},
        {"jpeg2000/pillow__crash-d2c93af851d3ab9a19e34503626368b2ecde9c03.j2k", false},
        {"jpeg2000/pillow__crash-7d4c83eb92150fb8f1653a697703ae06ae7c4998.j2k", false},
        {"jpeg2000/pillow__crash-ccca68ff40171fdae983d924e127a721cab2bd50.j2k", false},
        {"webp/image-rs__tests_regression_webp_panic.webp", false},
        {"wmf/wmf2svg__fulltest.wmf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TImageIO io;
        io.LoadFromFile(DataPath(c.file), ToInt(DetectFileFormat(DataPath(c.file), false)));
        EXPECT_EQ(io.Aborting, c.fails) << io.Params.FailureReason;
        if (io.Aborting) {
            EXPECT_FALSE(io.Params.FailureReason.empty());
        }
    }
}

// Files a library would choke on are refused before it sees them, with the reason: a
// metafile header naming a largest record of gigabytes, which libwmf allocates before reading
// a record; an HD Photo orientation past the eight there are, which ends the process on a
// jxrlib assertion; a JPEG 2000 code stream cut into far more tiles than its pixels need, or
// into more tiles and components than memory allows, which OpenJPEG would set up one by one
// while reading the header.
TEST(LibraryReaders, FilesALibraryWouldChokeOnAreRefusedFirst) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"wmf/wmfemfviewer__image114_huge_largest_record.wmf", "largest record"},
        {"jxr/jxrlib-glencoe__red_orientation_9.wdp", "BC02"},
        {"jpeg2000/imagecodecs__ycbc_32768_tiles.j2k", "32768 tiles"},
        // Few tiles for its pixels, but setting up their headers took 1.3 GB; with 3000
        // components, all of the machine's memory.
        {"jpeg2000/own__65535_tiles_header.j2k", "65535 tiles of 1 component,"},
        {"jpeg2000/own__3000_components_in_65535_tiles.j2k", "3000 components"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TImageIO io;
        io.LoadFromFile(DataPath(c.file));
        EXPECT_TRUE(io.Aborting);
        EXPECT_NE(io.Params.FailureReason.find(c.reason), std::string::npos)
            << io.Params.FailureReason;
    }
}

// Text in the Symbol font goes through that font's code page: 0xA3 is U+2264, which the
// fixture draws alone in the cell x 10..60, y 80..140; the face may be asked for by the
// symbol character set or by name alone.
TEST(WmfReader, SymbolFontTextDrawsItsCodePageCharacters) {
    for (const char* file : {"wmf/symbol-text.wmf", "wmf/symbol-text-default-charset.wmf"}) {
        SCOPED_TRACE(file);
        TImageIO io;
        io.LoadFromFile(DataPath(file));
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        const TImageBitmap& bitmap = *io.Bitmap();
        ASSERT_EQ(bitmap.Width(), 400);
        ASSERT_EQ(bitmap.Height(), 150);
        int ink = 0, longestRun = 0;
        for (int y = 80; y < 140; ++y) {
            int run = 0;
            for (int x = 10; x < 60; ++x) {
                const std::uint8_t* p = bitmap.Scanline(y) + 3 * x;
                const bool dark = p[0] + p[1] + p[2] < 3 * 128;
                ink += dark;
                run = dark ? run + 1 : 0;
                longestRun = std::max(longestRun, run);
            }
        }
        // The sign's bar, under its angle.
        EXPECT_GE(longestRun, 15);
        EXPECT_GE(ink, 120);
    }
}

// Every file cut short at several lengths: a reason, no crash, nothing half-decoded shown as
// success beyond what the library vouches for.
TEST(LibraryReaders, TruncatedFilesFailWithAReason) {
    const char* files[] = {
        "webp/python-pillow__Tests_images_hopper.webp",
        "avif/python-pillow__Tests_images_avif_hopper.avif",
        "heif/python-pillow__Tests_images_avif_hopper.heif",
        "jpeg2000/pillow__test-card-lossless.jp2",
        "jxl/pillow__hopper_lossy.jxl",
        "dicom/pydicom__image_dfl.dcm",
        "jxr/jxrlib-glencoe__sample.wdp",
        "wmf/wmfemfviewer__sample.wmf",
    };
    for (const char* file : files) {
        const auto bytes = test::ReadBytes(DataPath(file));
        const ImageFileType type = DetectStreamFormat(bytes);
        ASSERT_NE(type, ImageFileType::iftUnknown) << file;
        for (std::size_t keep : {std::size_t{0}, std::size_t{16}, bytes.size() / 3}) {
            SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(keep));
            TImageIO io;
            io.LoadFromBuffer(std::span(bytes).first(keep), ToInt(type));
            if (io.Aborting) {
                EXPECT_FALSE(io.Params.FailureReason.empty());
            }
        }
    }
}

TEST(LibraryReaders, ContentDecidesTheFormat) {
    struct Case {
        const char* file;
        ImageFileType type;
    };
    const Case cases[] = {
        {"webp/python-pillow__Tests_images_hopper.webp", ImageFileType::iftWEBP},
        {"webp/image-rs__tests_images_webp_extended_images_anim.webp", ImageFileType::iftWEBP},
        {"heif/python-pillow__Tests_images_avif_hopper.heif", ImageFileType::iftHEIF},
        {"avif/python-pillow__Tests_images_avif_hopper.avif", ImageFileType::iftAVIF},
        {"jxl/pngsuite__basi2c08_lossless.jxl", ImageFileType::iftJXL},
        {"jpeg2000/pillow__test-card-lossless.jp2", ImageFileType::iftJP2},
        {"jpeg2000/pillow__9bit.j2k", ImageFileType::iftJ2K},
        {"dicom/pydicom__image_dfl.dcm", ImageFileType::iftDICOM},
        {"jxr/jxrlib-glencoe__sample.wdp", ImageFileType::iftHDP},
        {"wmf/wmfemfviewer__sample.wmf", ImageFileType::iftWMF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(DetectFileFormat(DataPath(c.file), false), c.type);
    }
    // With the extension check, a WebP named .heic is not taken.
    test::TempDir dir;
    std::filesystem::copy_file(DataPath("webp/python-pillow__Tests_images_hopper.webp"),
                               dir / "photo.heic");
    EXPECT_EQ(DetectFileFormat(dir / "photo.heic", true), ImageFileType::iftUnknown);
    EXPECT_EQ(DetectFileFormat(dir / "photo.heic", false), ImageFileType::iftWEBP);
}

// The pixel limit is checked before the library decodes anything.
TEST(LibraryReaders, PixelLimitRefusesBeforeDecoding) {
    const char* files[] = {
        "webp/python-pillow__Tests_images_hopper.webp",
        "webp/image-rs__tests_images_webp_extended_images_anim.webp",
        "avif/python-pillow__Tests_images_avif_hopper.avif",
        "jpeg2000/pillow__test-card-lossless.jp2",
        "jxl/pillow__hopper_lossy.jxl",
        "dicom/pydicom__image_dfl.dcm",
        "jxr/jxrlib-glencoe__sample.wdp",
        "wmf/wmfemfviewer__sample.wmf",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        TImageIO io;
        io.Params.MaxPixels = 99;
        io.LoadFromFile(DataPath(file));
        EXPECT_TRUE(io.Aborting);
        EXPECT_NE(io.Params.FailureReason.find("too large"), std::string::npos)
            << io.Params.FailureReason;
        EXPECT_TRUE(io.Bitmap()->IsEmpty());
    }
}

// A transform-rotated HEIF reads the same whether or not EXIF orientation is asked for: the
// file's transforms already turn it, and its EXIF tag only repeats them.
TEST(LibraryReaders, HeifOrientationIsNotAppliedTwice) {
    for (const char* file : {"avif/python-pillow__Tests_images_avif_xmp_tags_orientation.avif",
                             "avif/python-pillow__Tests_images_avif_rot1mir0.avif"}) {
        SCOPED_TRACE(file);
        TImageIO plain, turned;
        turned.Params.JPEG_EnableAdjustOrientation = true;
        plain.LoadFromFile(DataPath(file));
        turned.LoadFromFile(DataPath(file));
        ASSERT_FALSE(plain.Aborting || turned.Aborting);
        ASSERT_EQ(plain.Bitmap()->Width(), turned.Bitmap()->Width());
        EXPECT_TRUE(std::ranges::equal(plain.Bitmap()->Pixels(), turned.Bitmap()->Pixels()));
    }
}

// A WebP's EXIF orientation turns it only when the caller turns images.
TEST(LibraryReaders, WebpExifOrientationOnlyWhenAsked) {
    const auto file = DataPath("webp/python-pillow__Tests_images_hopper_orientation_6.webp");
    TImageIO plain, turned;
    turned.Params.JPEG_EnableAdjustOrientation = true;
    plain.LoadFromFile(file);
    turned.LoadFromFile(file);
    ASSERT_FALSE(plain.Aborting || turned.Aborting);
    const RgbImage ref = test::MagickRgb(file, "[0]", "-auto-orient");
    ASSERT_EQ(turned.Bitmap()->Width(), ref.width);
    EXPECT_EQ(PixelsOver(*turned.Bitmap(), ref, 0), 0u);
    const RgbImage stored = test::MagickRgb(file, "[0]");
    EXPECT_EQ(PixelsOver(*plain.Bitmap(), stored, 0), 0u);
}

// The frames of an animated WebP and of a multi-frame DICOM, through one sequence, as the
// reference decoders give each frame.
TEST(LibraryReaders, FramesOfAnimationsAndMultiFrameFiles) {
    struct Case {
        const char* file;
        int frames;
        ImageFileType type;
    };
    for (const Case& c : {Case{"webp/image-rs__tests_images_webp_extended_images_anim.webp", 6,
                               ImageFileType::iftWEBP},
                          Case{"dicom/pydicom__rtdose_rle.dcm", 15, ImageFileType::iftDICOM}}) {
        SCOPED_TRACE(c.file);
        const test::TempDir dir;
        const auto file = DataPath(c.file);
        const std::string pattern = (dir / "f").string();
        const bool webp = c.type == ImageFileType::iftWEBP;
        ASSERT_EQ(
            test::Run(webp ? "convert " + Quote(file) + " -coalesce " + Quote(pattern + "-%d.ppm")
                           : "dcm2pnm +Fa +Wm " + Quote(file) + " " + Quote(pattern))
                .exitCode,
            0);
        const TMappedFile mapped(file);
        const TImageReader* reader = FindImageReader(c.type);
        ASSERT_TRUE(reader && reader->CountImages && reader->OpenSequence);
        EXPECT_EQ(reader->CountImages(mapped.bytes()), c.frames);
        auto sequence = reader->OpenSequence(mapped.bytes());
        for (int k : {0, 1, c.frames - 1, 2}) {
            SCOPED_TRACE(k);
            TImageBitmap bitmap;
            TImageParams params;
            params.SetImageIndex(k);
            ASSERT_TRUE(sequence->Read(bitmap, params).ok) << params.FailureReason;
            EXPECT_EQ(params.ImageCount, c.frames);
            const auto ref = test::MagickRgb(webp ? pattern + "-" + std::to_string(k) + ".ppm"
                                                  : pattern + "." + std::to_string(k) + ".pgm");
            ASSERT_EQ(ref.width, bitmap.Width());
            int worst = 0;
            // The range of each frame is found the same way; rounding may differ by one step.
            EXPECT_EQ(PixelsOver(bitmap, ref, 2, &worst), 0u) << "max difference " << worst;
        }
        TImageBitmap none;
        TImageParams past;
        past.SetImageIndex(c.frames);
        EXPECT_FALSE(sequence->Read(none, past).ok);
        EXPECT_FALSE(past.FailureReason.empty());
    }
}

// Camera RAW: a DNG written here, developed with the camera's white balance into sRGB, as
// LibRaw's own developer does it.
TEST(LibraryReaders, CameraRawWithTheCameraWhiteBalance) {
    const test::TempDir dir;
    const auto dng = dir / "scene.dng";
    ASSERT_EQ(test::Run("python3 " + Quote(test::DataPath("../support/make_dng.py")) + " 256 192 " +
                        Quote(dng))
                  .exitCode,
              0);
    EXPECT_EQ(DetectFileFormat(dng, true), ImageFileType::iftRAW);
    TImageIO io;
    io.LoadFromFile(dng);
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    ASSERT_EQ(io.Bitmap()->Width(), 256);
    ASSERT_EQ(io.Bitmap()->Height(), 192);
    ASSERT_EQ(test::Run("cd " + Quote(dir.path()) + " && dcraw_emu -w -o 1 scene.dng").exitCode, 0);
    const auto ref = test::MagickRgb(dir / "scene.dng.ppm");
    int worst = 0;
    EXPECT_EQ(PixelsOver(*io.Bitmap(), ref, 1, &worst), 0u) << "max difference " << worst;
    TImageIO limited;
    limited.Params.MaxPixels = 1000;
    limited.LoadFromFile(dng);
    EXPECT_TRUE(limited.Aborting);
    EXPECT_NE(limited.Params.FailureReason.find("too large"), std::string::npos);
}

} // namespace
} // namespace zembrask::image

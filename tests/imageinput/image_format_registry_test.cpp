#include "imageinput/image_format_registry.h"
#include "imageinput/image_reader.h"
#include "imageinput/open_dialog_filter.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace zembrask::image;
using enum ImageFileType;

TEST(FindFormatByExtension, CaseDotAndRegistryOrder) {
    const auto registry = BuildImageFormatRegistry(true);
    struct Case {
        const char* extension;
        ImageFileType type; // iftUnknown: no record
    } const cases[] = {
        {"jpg", iftJPEG},
        {".JPG", iftJPEG},
        {"Jpeg", iftJPEG},
        {".jif", iftJPEG},
        {"tiff", iftTIFF},
        {".xif", iftTIFF},
        {"v2", iftDICOM},
        {".cr2", iftRAW},
        {"SR2", iftRAW},
        {"eps", iftPS},
        {"pbm", iftPXM},
        {"wdp", iftHDP},
        {"hdp", iftHDP},
        {"", iftUnknown},
        {".", iftUnknown},
        {"..jpg", iftUnknown},
        {"avi", iftUnknown},
        {"jpgx", iftUnknown},
        {"txt", iftUnknown},
        // The extensions users' files carry beside the classic list's.
        {"pnm", iftPXM},
        {".PAM", iftPXM},
        {"jxr", iftHDP},
        {"jfif", iftJPEG},
        {"tpic", iftTGA},
        {"jpg2", iftJP2},
        {"dng", iftRAW},
        {"ARW", iftRAW},
        {"nrw", iftRAW},
        {"rw2", iftRAW},
        {"cr3", iftRAW},
        {"kdc", iftRAW},
        {"k25", iftRAW},
    };
    for (const Case& c : cases) {
        const TImageFormatInfo* record = FindFormatByExtension(registry, c.extension);
        EXPECT_EQ(record ? record->FileType : iftUnknown, c.type) << c.extension;
    }
    EXPECT_EQ(FindFormatByExtension(BuildImageFormatRegistry(false), "wdp"), nullptr);
    EXPECT_EQ(FindFormatByExtension("hdp") != nullptr, HDPhotoAvailable());
    const TImageFormatInfo* avifs = FindFormatByExtension("avifs");
    EXPECT_EQ(avifs ? avifs->FileType : iftUnknown,
              FindFormatByType(iftAVIF) ? iftAVIF : iftUnknown);
}

// What a folder contributes: the files whose extension, in any case, is one of a format that
// can be read; documents, formats without a reader and names without an extension are not.
TEST(HasReadableImageExtension, ImageExtensionsOfReadableFormatsOnly) {
    const bool raw = FindFormatByType(iftRAW)->Readable;
    const struct {
        const char* name;
        bool image;
    } cases[] = {
        {"scan1.JPG", true},
        {"hopper.pnm", true},
        {"/a/b.c/x.pam", true},
        {"shot.dng", raw},
        {"photo.jxr", HDPhotoAvailable()},
        {"clip.avifs", FindFormatByType(iftAVIF) != nullptr},
        {"README.md", false},
        {"MANIFEST.txt", false},
        {"album.pdf", false},
        {"print.eps", false},
        {"clip.avi", false},
        {"jpg", false},
        {"archive.png.gz", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasReadableImageExtension(c.name), c.image) << c.name;
}

TEST(FindFormatByExtension, ExtensionOfAFileName) {
    struct Case {
        const char* name;
        const char* extension;
    } const cases[] = {
        {"photo.JPG", ".jpg"}, {"/a/b.c/photo.tar.Gz", ".gz"}, {"/a/b.c/photo", ""},
        {"photo.", "."},       {".hidden", ".hidden"},         {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameExtension(c.name), c.extension) << c.name;
    }
}

TEST(ImageFormatRegistry, OrderAndHooks) {
    std::string order;
    for (const TImageFormatInfo& r : BuildImageFormatRegistry(true)) {
        order += std::to_string(ToInt(r.FileType)) + (r.WriteFunction ? "w " : " ");
        EXPECT_TRUE(r.InternalFormat && r.ReadFunction) << r.FullName;
    }
    EXPECT_EQ(order,
              "1w 2w 3w 4w 5w 21w 6w 7 8w 28 9 10 11w 12w 16w 13w 14w 17w 18w 19w 20 24w 29w ");
    EXPECT_EQ(FindFormatByType(iftHDP) != nullptr, HDPhotoAvailable());
    // The newer formats follow the classic list in the process-wide registry.
    std::string newer;
    for (const TImageFormatInfo& r : ImageFormatRegistry())
        if (ToInt(r.FileType) >= ToInt(iftWEBP))
            newer += r.FullName + (r.WriteFunction ? "w " : " ");
    EXPECT_EQ(newer, "WebP Image HEIF Image AVIF Image JPEG XL Image ");
    EXPECT_EQ(ImageFormatRegistry().size(),
              BuildImageFormatRegistry(HDPhotoAvailable()).size() + 4);
}

// A record says whether its format can be read: exactly the formats with a registered reader
// (HD Photo is registered only when it has one).
TEST(ImageFormatRegistry, ReadableMeansARegisteredReader) {
    std::string readable;
    for (const TImageFormatInfo& r : BuildImageFormatRegistry(true)) {
        EXPECT_EQ(r.Readable, FindImageReader(r.FileType) != nullptr) << r.FullName;
        if (r.Readable)
            readable += std::to_string(ToInt(r.FileType)) + " ";
    }
    EXPECT_EQ(readable, "1 2 3 4 5 6 7 8 28 9 10 11 12 16 13 14 19 20 24 29 ");
    EXPECT_EQ(HDPhotoAvailable(), FindImageReader(iftHDP) != nullptr);
    const TImageFormatInfo* ps = FindFormatByType(iftPS);
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->Readable);
    EXPECT_TRUE(FindFormatByType(iftPNG)->Readable);
}

TEST(BuildStrFilter, ListsOnlyFormatsThatCanBeRead) {
    EXPECT_EQ(
        BuildStrFilter(),
        "Common Graphic Files (*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;"
        "*.tga;*.pxm;*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;*.psd;*.wdp;*.webp;*.heic;*.avif;*.jxl;*.avi;"
        "*.mpg;*.wmv)|*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*."
        "pxm;"
        "*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;*.psd;*.wdp;*.webp;*.heic;*.avif;*.jxl;*.avi;*.mpg;*.wmv|"
        "All Files (*.*)|*.*|"
        "JPEG Bitmap (*.jpg;*.jpeg;*.jpe;*.jif;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jif;*.jfif|"
        "TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)|*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif|"
        "CompuServe Bitmap (*.gif)|*.gif|PaintBrush (*.pcx)|*.pcx|"
        "Windows Bitmap (*.bmp;*.dib;*.rle)|*.bmp;*.dib;*.rle|Windows Icon (*.ico)|*.ico|"
        "Windows Cursor (*.cur)|*.cur|Portable Network Graphics (*.png)|*.png|"
        "DICOM Bitmap (*.dcm;*.dic;*.dicom;*.v2)|*.dcm;*.dic;*.dicom;*.v2|"
        "Windows Metafile (*.wmf)|*.wmf|Enhanced Windows Metafile (*.emf)|*.emf|"
        "Targa Bitmap "
        "(*.tga;*.targa;*.vda;*.icb;*.vst;*.pix;*.tpic)|*.tga;*.targa;*.vda;*.icb;*.vst;*.pix;*."
        "tpic|"
        "Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm;*.pnm;*.pam)|*.pxm;*.ppm;*.pgm;"
        "*.pbm;*.pnm;*.pam|"
        "Wireless Bitmap (*.wbmp)|*.wbmp|"
        "JPEG2000 (*.jp2;*.jpg2)|*.jp2;*.jpg2|JPEG2000 Code Stream "
        "(*.j2k;*.jpc;*.j2c)|*.j2k;*.jpc;*.j2c|"
        "Multipage PCX (*.dcx)|*.dcx|"
        "Camera RAW (*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;"
        "*.sr2;*.dng;*.arw;*.nrw;*.rw2;*.cr3;*.kdc;*.k25)|*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*."
        "x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;*.sr2;*.dng;*.arw;*.nrw;*.rw2;*.cr3;*.kdc;*.k25|"
        "Photoshop PSD (*.psd;*.psb)|*.psd;*.psb|"
        "Microsoft HD Photo (*.wdp;*.hdp;*.jxr)|*.wdp;*.hdp;*.jxr|WebP Image (*.webp)|*.webp|"
        "HEIF Image (*.heic;*.heif;*.hif)|*.heic;*.heif;*.hif|"
        "AVIF Image (*.avif;*.avifs)|*.avif;*.avifs|"
        "JPEG XL Image (*.jxl)|*.jxl|Video for Windows (*.avi)|*.avi|"
        "Mpeg (*.mpeg;*.mpg)|*.mpeg;*.mpg|Windows Media Video (*.wmv)|*.wmv");
}

const std::string kFilterWithHDPhoto =
    "Common Graphic Files "
    "(*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;*.jp2;*"
    ".j2k;*.ps;*.pdf;*.dcx;*.crw;*.psd;*.wdp;*.avi;*.mpg;*.wmv)|*.tif;*.gif;*.jpg;*.pcx;*.bmp;*."
    "ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;*.jp2;*.j2k;*.ps;*.pdf;*.dcx;*.crw;*.psd;"
    "*.wdp;*.avi;*.mpg;*.wmv|All Files (*.*)|*.*|JPEG Bitmap "
    "(*.jpg;*.jpeg;*.jpe;*.jif;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jif;*.jfif|TIFF Bitmap "
    "(*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)|*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif|CompuServe Bitmap "
    "(*.gif)|*.gif|PaintBrush (*.pcx)|*.pcx|Windows Bitmap (*.bmp;*.dib;*.rle)|*.bmp;*.dib;*.rle|"
    "Windows Icon (*.ico)|*.ico|Windows Cursor (*.cur)|*.cur|Portable Network Graphics "
    "(*.png)|*.png|DICOM Bitmap (*.dcm;*.dic;*.dicom;*.v2)|*.dcm;*.dic;*.dicom;*.v2|Windows "
    "Metafile (*.wmf)|*.wmf|Enhanced Windows Metafile (*.emf)|*.emf|Targa Bitmap "
    "(*.tga;*.targa;*.vda;*.icb;*.vst;*.pix;*.tpic)|*.tga;*.targa;*.vda;*.icb;*.vst;*.pix;*.tpic|"
    "Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm;*.pnm;*.pam)|*.pxm;*.ppm;*.pgm;*."
    "pbm;*.pnm;*.pam|Wireless Bitmap "
    "(*.wbmp)|*.wbmp|JPEG2000 (*.jp2;*.jpg2)|*.jp2;*.jpg2|JPEG2000 Code Stream "
    "(*.j2k;*.jpc;*.j2c)|*.j2k;*.jpc;*.j2c|PostScript Level 2 (*.ps;*.eps)|*.ps;*.eps|Adobe PDF "
    "(*.pdf)|*.pdf|Multipage PCX (*.dcx)|*.dcx|Camera RAW "
    "(*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;*.sr2;*.dng;*.arw;*."
    "nrw;*.rw2;*.cr3;*.kdc;*.k25)|*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*."
    "mrw;*.dcr;*.sr2;*.dng;*.arw;*.nrw;*.rw2;*.cr3;*.kdc;*.k25|Photoshop PSD "
    "(*.psd;*.psb)|*.psd;*.psb|Microsoft HD Photo (*.wdp;*.hdp;*.jxr)|*.wdp;*.hdp;*.jxr|Video for "
    "Windows "
    "(*.avi)|*.avi|Mpeg (*.mpeg;*.mpg)|*.mpeg;*.mpg|Windows Media Video (*.wmv)|*.wmv";

// Every format as if each had a reader.
std::vector<TImageFormatInfo> AllReadable(bool withHDPhoto) {
    std::vector<TImageFormatInfo> registry = BuildImageFormatRegistry(withHDPhoto);
    for (TImageFormatInfo& r : registry)
        r.Readable = true;
    return registry;
}

TEST(BuildStrFilter, EnglishTextWithAndWithoutHDPhoto) {
    EXPECT_EQ(BuildStrFilter(AllReadable(true)), kFilterWithHDPhoto);

    std::string without = kFilterWithHDPhoto;
    for (const std::string cut :
         {"*.wdp;", "*.wdp;", "|Microsoft HD Photo (*.wdp;*.hdp;*.jxr)|*.wdp;*.hdp;*.jxr"}) {
        const std::size_t at = without.find(cut);
        ASSERT_NE(at, std::string::npos) << cut;
        without.erase(at, cut.size());
    }
    EXPECT_EQ(BuildStrFilter(AllReadable(false)), without);
}

} // namespace

/*
 * Builds the process-wide table of known image formats and looks formats up in it by extension or
 * by type. Record sets each entry's Readable flag from whether FindImageReader has a reader for
 * it. ImageFormatRegistry joins the classic list and the newer reader-only formats once, in that
 * order. Extension lookups scan front to back and take the first match, so the order of entries
 * decides which format owns an extension that two of them list.
 */
#include "imageinput/image_format_registry.h"

#include "imageinput/image_reader.h"

namespace zembrask::image {

namespace {

using enum ImageFileType;

// Only A to Z are changed, so the result does not depend on the locale, and the bytes of
// multi-byte UTF-8 names pass through unchanged.
char ToLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = ToLowerAscii(c);
    }
    return out;
}

// InternalFormat and ReadFunction are always true here; Readable is taken from the reader table at
// the moment the record is made.
TImageFormatInfo Record(ImageFileType type, const char* name, const char* extensions,
                        bool writable = true) {
    return TImageFormatInfo{
        type, name, extensions, true, true, writable, FindImageReader(type) != nullptr};
}

} // namespace

bool HDPhotoAvailable() {
    return FindImageReader(iftHDP) != nullptr;
}

std::vector<TImageFormatInfo> BuildImageFormatRegistry(bool withHDPhoto) {
    // An empty extension list, as for the raw bitmap entry, gives FindFormatByExtension no tokens,
    // so that format is reached only by its type.
    std::vector<TImageFormatInfo> registry = {
        Record(iftTIFF, "TIFF Bitmap", "TIF;TIFF;FAX;G3N;G3F;XIF"),
        Record(iftGIF, "CompuServe Bitmap", "GIF"),
        Record(iftJPEG, "JPEG Bitmap", "JPG;JPEG;JPE;JIF;JFIF"),
        Record(iftPCX, "PaintBrush", "PCX"),
        Record(iftBMP, "Windows Bitmap", "BMP;DIB;RLE"),
        Record(iftBMPRAW, "Raw Bitmap", ""),
        Record(iftICO, "Windows Icon", "ICO"),
        Record(iftCUR, "Windows Cursor", "CUR", false),
        Record(iftPNG, "Portable Network Graphics", "PNG"),
        Record(iftDICOM, "DICOM Bitmap", "DCM;DIC;DICOM;V2", false),
        Record(iftWMF, "Windows Metafile", "WMF", false),
        Record(iftEMF, "Enhanced Windows Metafile", "EMF", false),
        Record(iftTGA, "Targa Bitmap", "TGA;TARGA;VDA;ICB;VST;PIX;TPIC"),
        Record(iftPXM, "Portable Pixmap, GrayMap, BitMap", "PXM;PPM;PGM;PBM;PNM;PAM"),
        Record(iftWBMP, "Wireless Bitmap", "WBMP"),
        Record(iftJP2, "JPEG2000", "JP2;JPG2"),
        Record(iftJ2K, "JPEG2000 Code Stream", "J2K;JPC;J2C"),
        Record(iftPS, "PostScript Level 2", "PS;EPS"),
        Record(iftPDF, "Adobe PDF", "PDF"),
        Record(iftDCX, "Multipage PCX", "DCX"),
        Record(iftRAW, "Camera RAW",
               "CRW;CR2;NEF;RAW;PEF;RAF;X3F;BAY;ORF;SRF;MRW;DCR;SR2;DNG;ARW;NRW;RW2;CR3;KDC;K25",
               false),
        Record(iftPSD, "Photoshop PSD", "PSD;PSB"),
    };
    if (withHDPhoto) {
        registry.push_back(Record(iftHDP, "Microsoft HD Photo", "WDP;HDP;JXR"));
    }
    return registry;
}

std::vector<TImageFormatInfo> NewerFormatRecords() {
    std::vector<TImageFormatInfo> records;
    // Records without a reader are dropped, so FindFormatByType returns null for such a format.
    for (TImageFormatInfo record : {
             Record(iftWEBP, "WebP Image", "WEBP", false),
             Record(iftHEIF, "HEIF Image", "HEIC;HEIF;HIF", false),
             Record(iftAVIF, "AVIF Image", "AVIF;AVIFS", false),
             Record(iftJXL, "JPEG XL Image", "JXL", false),
         })
        if (record.Readable)
            records.push_back(std::move(record));
    return records;
}

const std::vector<TImageFormatInfo>& ImageFormatRegistry() {
    // The function-local static is initialised once, thread-safely, on the first call; the
    // Readable flags and the HD Photo entry are not recomputed afterwards, and pointers into this
    // vector stay valid for the life of the process.
    static const std::vector<TImageFormatInfo> registry = [] {
        std::vector<TImageFormatInfo> all = BuildImageFormatRegistry(HDPhotoAvailable());
        for (TImageFormatInfo& record : NewerFormatRecords())
            all.push_back(std::move(record));
        return all;
    }();
    return registry;
}

const TImageFormatInfo* FindFormatByExtension(std::span<const TImageFormatInfo> registry,
                                              std::string_view extension) {
    std::string wanted = ToLowerAscii(extension);
    // Only one dot is removed: ".JPG" becomes "jpg" and matches the JPEG record, while "..jpg"
    // stays ".jpg" and matches nothing.
    if (!wanted.empty() && wanted.front() == '.') {
        wanted.erase(0, 1);
    }
    for (const TImageFormatInfo& record : registry) {
        std::string_view rest = record.Extensions;
        while (!rest.empty()) {
            const std::size_t end = rest.find(';');
            // With no ";" left, find returns npos and substr(0, npos) takes the rest of the list,
            // so the last token is compared too.
            if (ToLowerAscii(rest.substr(0, end)) == wanted) {
                return &record;
            }
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
    }
    return nullptr;
}

const TImageFormatInfo* FindFormatByExtension(std::string_view extension) {
    return FindFormatByExtension(ImageFormatRegistry(), extension);
}

const TImageFormatInfo* FindFormatByType(ImageFileType type) {
    for (const TImageFormatInfo& record : ImageFormatRegistry()) {
        if (record.FileType == type) {
            return &record;
        }
    }
    return nullptr;
}

bool HasReadableImageExtension(const std::filesystem::path& fileName) {
    const TImageFormatInfo* record = FindFormatByExtension(FileNameExtension(fileName));
    return record && record->Readable;
}

std::string FileNameExtension(const std::filesystem::path& fileName) {
    // Only the final path component is searched, so dots in directory names are ignored:
    // "a.tar.gz" gives ".gz", and "name." gives ".", which the lookup reduces to empty and matches
    // nothing.
    const std::string name = fileName.filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string{} : ToLowerAscii(name.substr(dot));
}

} // namespace zembrask::image

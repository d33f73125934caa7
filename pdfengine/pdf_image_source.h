#pragma once
// What an image handed to the engine becomes before it is an XObject: its type, size,
// colour space, sample data and filter, and the resolution found in the source.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zembrask::pdf {

struct TPDFFileData;

enum class TPDFImageType { itUnknown = 0, itJPEG, itBMP, itTIFF, itPNG, itWMF, itEMF, itGIF };

// Recognises the image type by the first bytes of data; the first test that matches decides.
TPDFImageType DetectImageType(std::span<const std::uint8_t> data);

// DecodeParms of CCITTFaxDecode data; Columns and Rows are the image's size.
struct TPDFCcittParms {
    int k = -1;
    bool blackIs1 = false;
};

struct TPDFImageSource {
    TPDFImageType type = TPDFImageType::itUnknown;
    int width = 0;
    int height = 0;
    std::string colorSpace = "DeviceRGB"; // or DeviceGray, DeviceCMYK, Indexed
    std::string palette;                  // Indexed only: RGB triples over DeviceRGB
    int bitsPerComponent = 8;
    std::string data;                         // the stream data exactly as it is stored
    std::shared_ptr<const TPDFFileData> file; // instead of data: the bytes of this file
    std::string filter; // empty, "DCTDecode", "FlateDecode" or "CCITTFaxDecode"
    // PNG predictors on the rows of data: DecodeParms with these values.
    bool pngPredictors = false;
    int predictorColors = 1;
    std::optional<TPDFCcittParms> ccitt; // CCITTFaxDecode only
    std::vector<int> decode;             // Decode array, empty when none
    bool withName = false;               // the dictionary carries Name (raw-sample bitmaps)
    bool contains16Bit = false;
    int hdpi = 0;
    int vdpi = 0;
    int dpiUnits = 0;
};

// Largest image, in pixels, that the engine decodes into samples (the decoding sources take
// a lower limit where a caller needs one).
inline constexpr std::uint64_t kMaxDecodedPixels = 100'000'000;

// JPEG: the bytes unchanged as DCT data; nothing when the header scan finds no usable frame.
std::optional<TPDFImageSource> JpegImageSource(std::span<const std::uint8_t> data);
// The same, except that CMYK samples are taken as inverted only where an Adobe segment says
// so, as the program that wrote the file meant them (files handed in as they are).
std::optional<TPDFImageSource> JpegImageSourceByMarker(std::span<const std::uint8_t> data);
// A JPEG file as JpegImageSourceByMarker takes its bytes, which stay in the file until the
// document is written; writing fails when the file is then no longer the same frame.
std::optional<TPDFImageSource> JpegFileImageSource(const std::filesystem::path& file);
// PNG: the file's own compressed rows with predictors where the PDF filters can take them,
// decoded samples otherwise (interlaced files, alpha channels).
std::optional<TPDFImageSource> PngImageSource(std::span<const std::uint8_t> data,
                                              std::uint64_t maxPixels = kMaxDecodedPixels);
// BMP: decoded to raw samples, Flate-compressed only when compress is set.
std::optional<TPDFImageSource> BmpImageSource(std::span<const std::uint8_t> data, bool compress,
                                              std::uint64_t maxPixels = kMaxDecodedPixels);
// GIF: the first frame decoded to raw samples, always Flate-compressed.
std::optional<TPDFImageSource> GifImageSource(std::span<const std::uint8_t> data,
                                              std::uint64_t maxPixels = kMaxDecodedPixels);
// TIFF: one page (1-based; below 1 means 1, past the end the last page) as RGB samples.
std::optional<TPDFImageSource> TiffImageSource(std::span<const std::uint8_t> data, int page,
                                               std::uint64_t maxPixels = kMaxDecodedPixels);

} // namespace zembrask::pdf

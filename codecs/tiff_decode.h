#pragma once
// TIFF page decoding over a byte span through libtiff: the page is chosen by its index in the
// main IFD chain; every compression and photometric interpretation libtiff handles, strips
// and tiles. Rows come out in stored order (the orientation tag is reported, not applied).

#include "codecs/decode_limits.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zembrask::codecs {

struct TiffPageInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t photometric = 0;
    std::uint16_t compression = 1;
    std::uint16_t orientation = 1; // 1..8 as stored; 1 when absent
    bool tiled = false;
    bool hasAlpha = false;
    bool hasResolution = false;
    float xResolution = 0;
    float yResolution = 0;
    std::uint16_t resolutionUnit = 2; // 1 none, 2 inch, 3 centimetre
};

enum class TiffLayout {
    Bilevel, // one bit per pixel, most significant first, rows padded to bytes; 1 = white
    Rgb,     // red, green, blue
    Rgba,    // red, green, blue, alpha (not premultiplied)
};

struct TiffImage {
    TiffPageInfo info;
    TiffLayout layout = TiffLayout::Rgb;
    std::vector<std::uint8_t> samples;
    int pageCount = 0;
    // What libtiff warned about, and errors it recovered from, while decoding the page (the
    // page is usable but may show damage). Directory noise such as unknown tags is left out.
    std::vector<std::string> warnings;
};

// Takes a page's rows in stored order, top to bottom, as they are decoded, so a page need
// never be held whole. Either call may return false to stop the decode (its reason is then
// the sink's to give).
class TiffRowSink {
public:
    virtual ~TiffRowSink() = default;
    // Before the first row.
    virtual bool Start(const TiffPageInfo& info, TiffLayout layout) = 0;
    // The next `count` rows, each (width + 7) / 8 bytes for Bilevel, else width samples of
    // three or four bytes, one row after another.
    virtual bool Rows(const std::uint8_t* samples, std::uint32_t count) = 0;
};

struct TiffMemoryFile;

// One TIFF kept open so that pages read in order cost one step along the directory chain
// each, instead of a walk from the first page.
class TiffPageReader {
public:
    TiffPageReader();
    ~TiffPageReader();
    TiffPageReader(const TiffPageReader&) = delete;
    TiffPageReader& operator=(const TiffPageReader&) = delete;

    // The data must outlive the reader.
    bool Open(std::span<const std::uint8_t> data, std::uint64_t maxPixels, std::string& reason);
    int pageCount() const { return pageCount_; }
    // The tags of a page without decoding it.
    bool ReadInfo(int page, TiffPageInfo& info, std::string& reason);
    bool Decode(int page, TiffImage& image, std::string& reason);
    // The page's rows handed to `sink` as they come, within kStreamedMaxPixels; only what
    // libtiff must decode at once is held (a strip or a band of tiles), and that within the
    // pixel limit given to Open. `warnings` as TiffImage's.
    bool DecodeRows(int page, TiffRowSink& sink, std::vector<std::string>& warnings,
                    std::string& reason);
    // Pages of at least `fromPixels` pixels have their strips decoded on `threads` threads
    // (tiff_strip_threads.h); by default as many as the processor has, up to four, from four
    // megapixels.
    void SetStripThreads(unsigned threads, std::uint64_t fromPixels) {
        stripThreads_ = threads;
        threadedFromPixels_ = fromPixels;
    }

private:
    bool Select(int page, std::string& reason);
    bool Run(int page, TiffRowSink& sink, std::uint64_t maxPagePixels,
             std::vector<std::string>& warnings, std::string& reason);

    std::unique_ptr<TiffMemoryFile> file_;
    struct Handle;
    std::unique_ptr<Handle> tif_;
    std::uint64_t maxPixels_ = kDefaultMaxPixels;
    int pageCount_ = 0;
    unsigned stripThreads_ = 0; // 0: the processor's
    std::uint64_t threadedFromPixels_ = 4'000'000;
    int current_ = -1;
    bool decoded_ = false; // libtiff's strip state has moved since current_ was selected
};

// The number of pages (IFDs of the main chain); 0 when the data is not a TIFF libtiff opens.
int CountTiffPages(std::span<const std::uint8_t> data);

// The tags of page `page` without decoding it; pageCount gets the number of pages.
bool ReadTiffPageInfo(std::span<const std::uint8_t> data, int page, TiffPageInfo& info,
                      int& pageCount, std::string& reason);

// Decodes page `page`. Bilevel pages (one 1-bit sample, not a palette) stay one bit per pixel;
// 16-, 32- and 64-bit samples (integer or floating point) come out as 8 bits, scaled to their
// range.
bool DecodeTiffPage(std::span<const std::uint8_t> data, int page, TiffImage& image,
                    std::string& reason, std::uint64_t maxPixels = kDefaultMaxPixels);

} // namespace zembrask::codecs

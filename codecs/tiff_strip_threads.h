#pragma once
// The strips of one TIFF page decoded on several threads and handed over in order. LZW and
// Deflate cost far more than what is done with the rows, and each strip decodes without the
// ones before it, so each thread opens its own libtiff handle over the same bytes and takes
// every n-th strip; a few decoded strips wait at most, whatever the page's size.

#include "codecs/tiff_memory.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zembrask::codecs {

struct TiffStripPlan {
    std::span<const std::uint8_t> data;
    int page = 0;                // in the main IFD chain, as TIFFSetDirectory counts
    std::uint64_t maxPixels = 0; // as OpenTiffInMemory takes it
    std::uint32_t strips = 0;
    unsigned threads = 2;
};

// Decodes strip `strip` of the page selected in `tif` into `out`: false when it is damaged.
// Called on the worker threads, each with its own handle.
using TiffStripDecoder =
    std::function<bool(TIFF* tif, std::uint32_t strip, std::vector<std::uint8_t>& out)>;
// Takes the strips in order on the calling thread; false stops the decode.
using TiffStripTaker = std::function<bool(const std::vector<std::uint8_t>& rows)>;

enum class TiffStripsResult {
    Done,
    Stopped,     // the taker said stop
    Failed,      // a strip is damaged or memory ran out; the strips before it were taken
    Unavailable, // no handle or thread could be had: nothing was taken, decode another way
};

// `prepare` readies each handle once its page is selected (false: Unavailable). What libtiff
// said on the worker handles is added to `messages` in `file`; on Failed `reason` is its first
// error or the want of memory.
TiffStripsResult DecodeStripsOnThreads(const TiffStripPlan& plan,
                                       const std::function<bool(TIFF*)>& prepare,
                                       const TiffStripDecoder& decode, const TiffStripTaker& take,
                                       TiffMemoryFile& file, std::string& reason);

} // namespace zembrask::codecs

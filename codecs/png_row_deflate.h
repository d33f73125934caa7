#pragma once
// Rows filtered with PNG predictors and deflated into one zlib stream, as a PDF's FlateDecode
// with Predictor 15 takes them, a row at a time: only the compressed data grows. The rows are
// deflated in blocks on worker threads while the caller decodes the next ones; each block ends
// on a byte boundary (a sync flush) and starts with the 32 KB before it as its dictionary, so
// the joined blocks are one stream that compresses as a single deflate nearly would.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::codecs {

// zlib's fastest level: on photographs three to four times the speed of the default for a
// fifth more bytes (bench/deflate_levels_bench.cpp), so deflating keeps up with decoding.
inline constexpr int kRowDeflateLevel = 1;

// The PNG filter type (0..4) and filtered bytes of one row: the one whose bytes sum to the
// least as signed values, as PNG encoders choose. `previous` is empty for the first row.
int FilterPngRow(std::span<const std::uint8_t> row, std::span<const std::uint8_t> previous,
                 std::size_t bytesPerPixel, std::span<std::uint8_t> out);

// Threads worth deflating the rows of one image on: the cores, up to four.
unsigned RowDeflateThreads();

class PngRowDeflater {
public:
    // `rows` rows of rowBytes bytes; `filtered` false stores them unfiltered (palette and
    // sub-byte rows compress best so). `threads` 0 or 1 deflates on the caller's thread.
    PngRowDeflater(std::size_t rowBytes, std::uint64_t rows, std::size_t bytesPerPixel,
                   bool filtered, unsigned threads);
    // The stream goes to `out` piece by piece as blocks are done instead of being gathered;
    // what `out` throws comes out of AddRow or Finish.
    using Output = std::function<void(std::string_view)>;
    PngRowDeflater(std::size_t rowBytes, std::size_t bytesPerPixel, bool filtered, unsigned threads,
                   Output out);
    ~PngRowDeflater();
    PngRowDeflater(const PngRowDeflater&) = delete;
    PngRowDeflater& operator=(const PngRowDeflater&) = delete;

    // Throws std::runtime_error when zlib fails, std::bad_alloc without memory.
    void AddRow(std::span<const std::uint8_t> row);
    // The whole zlib stream, after the last row; empty when it went to an Output.
    std::string Finish();

    struct Block {
        std::string data;
        std::uint32_t adler = 1;
        std::size_t length = 0;
    };

private:
    void Submit(bool last);
    void Collect(std::size_t keep);
    void Emit(std::string_view bytes);

    std::size_t rowBytes_;
    std::size_t bpp_;
    bool filtered_;
    unsigned threads_;
    std::vector<std::uint8_t> previous_;
    bool havePrevious_ = false;
    std::vector<std::uint8_t> block_;      // filtered rows, each after its filter byte
    std::vector<std::uint8_t> dictionary_; // the last 32 KB of the block before
    std::deque<std::future<Block>> running_;
    std::string out_;
    Output output_;
    std::uint32_t adler_ = 1;
};

} // namespace zembrask::codecs

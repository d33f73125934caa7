/*
 * Filters image rows with the PNG predictors and compresses them into one zlib stream. AddRow
 * filters each row against the row before and appends it to a block buffer. Submit hands a full
 * block, together with the last 32 KB of the block before it, to DeflateBlock, either on the
 * caller's thread or through std::async. Collect joins finished blocks strictly in submission
 * order, emitting their bytes and folding their Adler-32 sums into one. Finish submits the rest as
 * the final block, waits for every block and appends the combined checksum after the header the
 * constructor emitted.
 */
#include "codecs/png_row_deflate.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <zlib.h>

namespace zembrask::codecs {
namespace {

// Blocks large enough that a dictionary per block costs little, small enough that a few of
// them in flight stay a few megabytes.
constexpr std::size_t kBlockBytes = std::size_t(2) << 20;
// A block's dictionary is at most this many bytes of the block before it, so back-references can
// reach across a block boundary as they would in one continuous stream.
constexpr std::size_t kWindow = 32768;
constexpr std::string_view kZlibHeader = "\x78\x01"; // deflate, 32 KB window, fastest level

// Picks whichever of left (a), above (b) and upper-left (c) is nearest to a + b - c, with ties
// going to a, then b. Example: a=10, b=20, c=15 gives p=15 and distances 5, 5, 0, so c is chosen.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Type 3 rounds down because a and b are never negative. Any type outside 1..4 predicts 0, which
// makes filtering a plain copy.
int Predict(int type, int a, int b, int c) {
    switch (type) {
    case 1:
        return a;
    case 2:
        return b;
    case 3:
        return (a + b) / 2;
    case 4:
        return Paeth(a, b, c);
    default:
        return 0;
    }
}

// A filtered byte's weight is its distance from zero when read as signed: 3 costs 3, 253 (that is
// -3) costs 3, and 128 costs 128.
std::uint32_t Cost(std::uint8_t v) {
    return v < 128 ? v : 256u - v;
}

// Every filter's sum in one pass; `up` is a row of zeros above the first.
int ChooseFilter(const std::uint8_t* row, const std::uint8_t* up, std::size_t n, std::size_t bpp) {
    // One sum per filter type 0..4. They are 64-bit, and each byte adds at most 128, so no row
    // length can overflow them.
    std::uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    const auto add = [&](int x, int a, int b, int c) {
        s0 += Cost(std::uint8_t(x));
        s1 += Cost(std::uint8_t(x - a));
        s2 += Cost(std::uint8_t(x - b));
        s3 += Cost(std::uint8_t(x - (a + b) / 2));
        s4 += Cost(std::uint8_t(x - Paeth(a, b, c)));
    };
    // The first pixel has nothing to its left.
    const std::size_t first = std::min(n, bpp);
    for (std::size_t i = 0; i < first; ++i)
        add(row[i], 0, up[i], 0);
    // From the second pixel on, a and c are the bytes bpp back in this row and in the row above.
    // With n below bpp this loop runs zero times.
    for (std::size_t i = first; i < n; ++i)
        add(row[i], row[i - bpp], up[i], up[i - bpp]);
    const std::array<std::uint64_t, 5> sum{s0, s1, s2, s3, s4};
    int best = 0;
    // Strict less-than keeps the lowest type on ties, so a row of zeros, where every sum is 0,
    // gets type 0.
    for (int type = 1; type <= 4; ++type)
        if (sum[std::size_t(type)] < sum[std::size_t(best)])
            best = type;
    return best;
}

void Filter(int type, const std::uint8_t* row, const std::uint8_t* up, std::size_t n,
            std::size_t bpp, std::uint8_t* out) {
    if (type == 0) {
        std::copy_n(row, n, out);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int c = i >= bpp ? up[i - bpp] : 0;
        // The cast wraps modulo 256: a row byte of 5 with a prediction of 10 becomes 251.
        out[i] = std::uint8_t(row[i] - Predict(type, a, up[i], c));
    }
}

// One block as raw deflate ending on a byte boundary; the last one ends the stream.
PngRowDeflater::Block DeflateBlock(std::vector<std::uint8_t> input,
                                   std::vector<std::uint8_t> dictionary, bool last) {
    // Each block gets its own deflate state with windowBits -15, which means raw deflate with no
    // zlib header or trailer. The constructor emits the header once and Finish writes the
    // checksum.
    z_stream z{};
    if (deflateInit2(&z, kRowDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib could not start");
    PngRowDeflater::Block block;
    try {
        // The first block has no dictionary. Later blocks preload the tail of the previous block
        // so their matches can point into it.
        if (!dictionary.empty())
            deflateSetDictionary(&z, dictionary.data(), uInt(dictionary.size()));
        // The 16 bytes over deflateBound are there so one deflate call can take the whole input;
        // the check below throws if any input is left.
        block.data.resize(deflateBound(&z, uLong(input.size())) + 16);
        z.next_in = input.data();
        z.avail_in = uInt(input.size());
        z.next_out = reinterpret_cast<Bytef*>(block.data.data());
        z.avail_out = uInt(block.data.size());
        // Z_SYNC_FLUSH ends the output on a byte boundary without marking it final, so the next
        // block's bytes can follow directly. Only the last block uses Z_FINISH.
        const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        if (rc == Z_STREAM_ERROR || z.avail_in != 0 || (last && rc != Z_STREAM_END))
            throw std::runtime_error("zlib failed");
        block.data.resize(block.data.size() - z.avail_out);
    } catch (...) {
        deflateEnd(&z);
        throw;
    }
    deflateEnd(&z);
    // The block's own Adler-32 and uncompressed length are kept so Collect can combine them, in
    // order, into the checksum of all the rows.
    block.adler = std::uint32_t(adler32(1, input.data(), uInt(input.size())));
    block.length = input.size();
    return block;
}

} // namespace

unsigned RowDeflateThreads() {
    // hardware_concurrency may return 0; the clamp turns that into 1 and caps the result at 4.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

int FilterPngRow(std::span<const std::uint8_t> row, std::span<const std::uint8_t> previous,
                 std::size_t bytesPerPixel, std::span<std::uint8_t> out) {
    std::vector<std::uint8_t> zeros;
    const std::uint8_t* up = previous.data();
    // A previous row shorter than this row, including an empty one for the first row, is replaced
    // by zeros, as PNG assumes above the first row.
    if (previous.size() < row.size()) {
        zeros.assign(row.size(), 0);
        up = zeros.data();
    }
    // A bytesPerPixel of 0 is treated as 1, so the left neighbour is simply the byte before.
    const std::size_t bpp = std::max<std::size_t>(1, bytesPerPixel);
    const int type = ChooseFilter(row.data(), up, row.size(), bpp);
    Filter(type, row.data(), up, row.size(), bpp, out.data());
    return type;
}

// Delegates with an empty Output, so Emit gathers into out_. The reservation is rows times
// (rowBytes + 1 filter byte) plus 64, capped at half of SIZE_MAX; for example, 100 rows of 1000
// bytes reserve 100,164 bytes. If the reservation throws it is ignored and out_ simply grows as
// needed.
PngRowDeflater::PngRowDeflater(std::size_t rowBytes, std::uint64_t rows, std::size_t bytesPerPixel,
                               bool filtered, unsigned threads)
    : PngRowDeflater(rowBytes, bytesPerPixel, filtered, threads, Output()) {
    // Address space only: pages are taken as the stream grows, and it is never copied to grow.
    try {
        out_.reserve(
            std::size_t(std::min<std::uint64_t>((rowBytes + 1) * rows + 64, SIZE_MAX / 2)));
    } catch (const std::exception&) {
    }
}

// The zlib header is emitted before any block. block_ is sized for a full block plus one more row
// and its filter byte, because AddRow only submits after the row that reaches kBlockBytes.
PngRowDeflater::PngRowDeflater(std::size_t rowBytes, std::size_t bytesPerPixel, bool filtered,
                               unsigned threads, Output out)
    : rowBytes_(rowBytes), bpp_(std::max<std::size_t>(1, bytesPerPixel)), filtered_(filtered),
      threads_(threads), previous_(rowBytes, 0), output_(std::move(out)) {
    Emit(kZlibHeader);
    block_.reserve(kBlockBytes + rowBytes + 1);
}

// Waits for every block still in running_, for instance after AddRow or Finish threw, before the
// futures are destroyed.
PngRowDeflater::~PngRowDeflater() {
    for (auto& f : running_)
        if (f.valid())
            f.wait();
}

// Each row takes exactly 1 + rowBytes_ bytes in block_. A shorter row leaves the rest of its slot
// zero, because resize clears new bytes, and a longer row is cut to rowBytes_.
void PngRowDeflater::AddRow(std::span<const std::uint8_t> row) {
    const std::size_t n = std::min(row.size(), rowBytes_);
    const std::size_t at = block_.size();
    block_.resize(at + 1 + rowBytes_);
    std::uint8_t* out = &block_[at + 1];
    if (filtered_) {
        block_[at] = std::uint8_t(ChooseFilter(row.data(), previous_.data(), n, bpp_));
        Filter(block_[at], row.data(), previous_.data(), n, bpp_, out);
        // previous_ keeps the unfiltered row, because the predictors work on the raw bytes above,
        // not on filtered ones.
        std::copy_n(row.data(), n, previous_.data());
    } else {
        // Unfiltered rows still get filter byte 0 so every row keeps the filter-byte-plus-data
        // layout of a Predictor 15 stream.
        block_[at] = 0;
        std::copy_n(row.data(), n, out);
    }
    // Example: rows of 3000 bytes take 3001 bytes each, so the block is submitted after the 699th
    // row, at 2,097,699 bytes.
    if (block_.size() >= kBlockBytes)
        Submit(false);
}

// The next dictionary is taken before block_ is moved away: its last 32 KB, or all of it if
// smaller. When Finish follows a full block, the final block is empty and is still deflated so
// that it ends the stream.
void PngRowDeflater::Submit(bool last) {
    std::vector<std::uint8_t> dictionary = std::move(dictionary_);
    const std::size_t keep = std::min(kWindow, block_.size());
    dictionary_.assign(block_.end() - std::ptrdiff_t(keep), block_.end());
    std::vector<std::uint8_t> input = std::move(block_);
    // A moved-from vector's state is unspecified, so block_ is reset and its room reserved again.
    block_ = {};
    block_.reserve(kBlockBytes + rowBytes_ + 1);
    // With one thread the block is deflated at once and wrapped in a ready future, so Collect
    // treats both paths alike. If DeflateBlock throws here, nothing is queued.
    if (threads_ <= 1) {
        std::promise<Block> done;
        done.set_value(DeflateBlock(std::move(input), std::move(dictionary), last));
        running_.push_back(done.get_future());
    } else {
        // On the threaded path, an exception inside DeflateBlock comes out of get() in Collect.
        running_.push_back(std::async(std::launch::async, DeflateBlock, std::move(input),
                                      std::move(dictionary), last));
    }
    // Up to threads_ blocks stay in flight, and one more makes Collect wait for the oldest.
    // Example: with 4 threads, the fifth Submit emits block 1.
    Collect(threads_ <= 1 ? 0 : threads_);
}

// Joins blocks in order, waiting for them, until at most `keep` are still running.
void PngRowDeflater::Collect(std::size_t keep) {
    while (running_.size() > keep) {
        Block block = running_.front().get();
        running_.pop_front();
        Emit(block.data);
        // adler_ starts at 1, the Adler-32 of no data. adler32_combine appends each block's sum by
        // its length, which is correct only in stream order, and the deque's front-first order
        // provides that.
        adler_ = std::uint32_t(adler32_combine(adler_, block.adler, z_off_t(block.length)));
    }
}

// Call once, after the last AddRow. It finishes the stream, waits for every block and writes the
// Adler-32 most significant byte first.
std::string PngRowDeflater::Finish() {
    Submit(true);
    Collect(0);
    char adler[4];
    for (int i = 0; i < 4; ++i)
        adler[i] = char((adler_ >> (24 - 8 * i)) & 0xFF);
    Emit({adler, 4});
    // With an Output, out_ was never written, so this returns an empty string.
    return std::move(out_);
}

void PngRowDeflater::Emit(std::string_view bytes) {
    if (output_)
        output_(bytes);
    else
        out_ += bytes;
}

} // namespace zembrask::codecs

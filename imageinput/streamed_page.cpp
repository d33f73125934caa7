/*
 * Codes a page's rows as they arrive, so its pixels are never held whole. Start picks a Group 4
 * writer for bilevel rows, or a PNG-row deflater whose output is appended to spooled_. Row feeds
 * each row to whichever one Start made, and Finish moves the finished image into a TStreamedPage,
 * so the calls must come in that order. Any failure returns false with reason set; Deflated turns
 * allocation and runtime errors into such a false.
 */
#include "imageinput/streamed_page.h"

#include "codecs/ccitt_g4_encode.h"
#include "codecs/png_row_deflate.h"
#include "imageinput/decode_cancel.h"

#include <new>
#include <stdexcept>

namespace zembrask::image {
namespace {

// Rows between questions whether the read is cancelled: a fraction of a second even for the
// widest pages.
constexpr std::uint32_t kCancelCheckRows = 32;

constexpr const char* kNotCoded = "the page could not be coded";

} // namespace

TPageCoder::TPageCoder(std::uint64_t spoolMemory) : spooled_(spoolMemory) {}

TPageCoder::~TPageCoder() = default;

bool TPageCoder::Fail(std::string why) {
    reason = std::move(why);
    return false;
}

// Kept from unwinding through the decoder.
template <typename Step>
bool TPageCoder::Deflated(Step step) {
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory to read the image");
    } catch (const std::runtime_error& e) {
        return Fail(e.what());
    }
}

bool TPageCoder::Start(std::uint32_t width, std::uint32_t height, TCodedRows rows, int bits) {
    width_ = width;
    height_ = height;
    rows_ = rows;
    // Any depth other than 16 is coded as 8 bits.
    bits_ = bits == 16 ? 16 : 8;
    if (rows == TCodedRows::Bilevel) {
        // Whole bytes per row, rounded up: a width of 10 pixels takes 2 bytes.
        rowBytes_ = (std::size_t(width) + 7) / 8;
        g4_ = std::make_unique<codecs::CcittG4Writer>();
        return g4_->Start(width, height) || Fail(kNotCoded);
    }
    // Bytes per pixel: for 16-bit RGB this is 3 * 2 = 6, so a width of 100 gives rowBytes_ 600.
    const std::size_t pixelBytes = std::size_t(rows == TCodedRows::Grey ? 1 : 3) * (bits_ / 8);
    rowBytes_ = std::size_t(width) * pixelBytes;
    return Deflated([&] {
        deflater_ = std::make_unique<codecs::PngRowDeflater>(
            rowBytes_, pixelBytes, true, codecs::RowDeflateThreads(),
            [this](std::string_view bytes) { spooled_.Append(bytes); });
    });
}

bool TPageCoder::Row(const std::uint8_t* row) {
    // y_ is bumped after the test, so cancellation is asked on rows 0, 32, 64 and so on, the first
    // row included.
    if (y_++ % kCancelCheckRows == 0 && DecodeCancelled())
        return Fail("cancelled");
    if (g4_)
        return g4_->AddRow(row) || Fail(kNotCoded);
    return Deflated([&] { deflater_->AddRow({row, rowBytes_}); });
}

bool TPageCoder::Finish(TStreamedPage& out) {
    if (g4_) {
        TCcittImage ccitt;
        if (!g4_->Finish(ccitt))
            return Fail(kNotCoded);
        out.ccitt = std::move(ccitt);
        return true;
    }
    // A missing deflater means Start did not set one up, so the reason is set here; when Finish
    // itself throws, Deflated has already set the reason and plain false is returned.
    if (!deflater_ || !Deflated([this] { deflater_->Finish(); }))
        return deflater_ ? false : Fail(kNotCoded);
    TFlateImage flate;
    flate.width = width_;
    flate.height = height_;
    flate.colours = rows_ == TCodedRows::Grey ? 1 : 3;
    flate.bitsPerComponent = bits_;
    // spooled_ holds all of the deflater's output, so it becomes the image's data.
    flate.data = std::move(spooled_);
    out.flate = std::move(flate);
    return true;
}

} // namespace zembrask::image

/*
 * Encodes 1-bit rows as CCITT Group 4 by letting libtiff write a whole single-strip TIFF into a
 * growable in-memory buffer, then copying out only that strip's bytes. The callback functions give
 * libtiff a file view of a MemoryTiff through its client handle, and the error handler flags
 * failures in that same object. CcittG4Writer must be driven as Start, then exactly height AddRow
 * calls, then Finish. EncodeCcittG4 runs that sequence over a strided buffer.
 */
#include "codecs/ccitt_g4_encode.h"

#include "codecs/tiff_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <tiffio.h>

namespace zembrask::codecs {
namespace {

// The TIFF libtiff writes, held in memory: only its one strip is wanted.
struct MemoryTiff {
    // The whole TIFF as written so far. libtiff may seek back and overwrite, so writes land at pos
    // rather than being appended.
    std::vector<std::uint8_t> bytes;
    std::uint64_t pos = 0;
    // Set by ErrorHandler. It is checked alongside the return values after each scanline and at
    // Finish.
    bool failed = false;
};

MemoryTiff& Of(thandle_t h) {
    return *static_cast<MemoryTiff*>(h);
}

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size) {
    MemoryTiff& f = Of(h);
    if (size <= 0 || f.pos >= f.bytes.size())
        return 0;
    // Clamped to what lies past pos, so a read near the end returns a short count and a read at or
    // past the end returns 0.
    const std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(size), f.bytes.size() - f.pos);
    std::memcpy(buffer, f.bytes.data() + f.pos, n);
    f.pos += n;
    return tmsize_t(n);
}

tmsize_t WriteProc(thandle_t h, void* buffer, tmsize_t size) {
    MemoryTiff& f = Of(h);
    if (size < 0)
        return -1;
    try {
        // A write past the end, for example after a seek beyond it, grows the buffer, and resize
        // fills the gap with zeros. A failed allocation is reported to libtiff as -1 instead of
        // throwing through C code.
        const std::uint64_t end = f.pos + std::uint64_t(size);
        if (end > f.bytes.size())
            f.bytes.resize(static_cast<std::size_t>(end));
    } catch (...) {
        return -1;
    }
    std::memcpy(f.bytes.data() + f.pos, buffer, std::size_t(size));
    f.pos += std::uint64_t(size);
    return size;
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
    MemoryTiff& f = Of(h);
    // Any whence other than SEEK_CUR and SEEK_END counts from the start. Positions beyond the end
    // are allowed, and the next write fills up to them.
    const std::uint64_t base = whence == SEEK_CUR ? f.pos : whence == SEEK_END ? f.bytes.size() : 0;
    if (offset > UINT64_MAX - base)
        return toff_t(-1);
    f.pos = base + offset;
    return f.pos;
}

int CloseProc(thandle_t) {
    return 0;
}
toff_t SizeProc(thandle_t h) {
    return Of(h).bytes.size();
}
// Returning 0 declines memory mapping, so libtiff goes through ReadProc instead.
int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void UnmapProc(thandle_t, void*, toff_t) {}

// user is the MemoryTiff given in OpenForWriting. Returning 1 tells libtiff the message was
// handled.
int ErrorHandler(TIFF*, void* user, const char*, const char*, va_list) {
    static_cast<MemoryTiff*>(user)->failed = true;
    return 1;
}

int WarningHandler(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// The options are needed only for the open call and are freed on return. file must outlive the
// returned TIFF, because every callback reaches it through the handle.
TiffPtr OpenForWriting(MemoryTiff& file) {
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> opts(TIFFOpenOptionsAlloc(),
                                                                      TIFFOpenOptionsFree);
    if (!opts)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(opts.get(), ErrorHandler, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(opts.get(), WarningHandler, &file);
    return TiffPtr(TIFFClientOpenExt("memory", "w", &file, ReadProc, WriteProc, SeekProc, CloseProc,
                                     SizeProc, MapProc, UnmapProc, opts.get()));
}

void SetTags(TIFF* tif, std::uint32_t width, std::uint32_t height) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // A single strip holds every row, so TakeStrip needs only strip 0. MINISWHITE makes 0 white
    // and 1 black in the rows libtiff receives.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
}

bool TakeStrip(TIFF* tif, const MemoryTiff& file, std::vector<std::uint8_t>& out) {
    const std::uint64_t offset = TIFFGetStrileOffset(tif, 0);
    const std::uint64_t count = TIFFGetStrileByteCount(tif, 0);
    // The strip must be non-empty and lie wholly inside what was written. Comparing against the
    // subtraction avoids overflow in offset + count.
    if (count == 0 || offset > file.bytes.size() || count > file.bytes.size() - offset)
        return false;
    out.assign(file.bytes.begin() + std::ptrdiff_t(offset),
               file.bytes.begin() + std::ptrdiff_t(offset + count));
    return true;
}

} // namespace

struct CcittG4Writer::State {
    MemoryTiff file;
    TiffPtr tif{nullptr};
    std::vector<std::uint8_t> row;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t y = 0;
};

CcittG4Writer::CcittG4Writer() = default;
CcittG4Writer::~CcittG4Writer() = default;

bool CcittG4Writer::Start(std::uint32_t width, std::uint32_t height) {
    // Any earlier unfinished page is dropped first. A failed Start therefore leaves the writer
    // empty, and AddRow and Finish then fail.
    state_.reset();
    if (width == 0 || height == 0)
        return false;
    auto s = std::make_unique<State>();
    s->tif = OpenForWriting(s->file);
    if (!s->tif)
        return false;
    SetTags(s->tif.get(), width, height);
    s->row.resize(static_cast<std::size_t>(TIFFScanlineSize64(s->tif.get())));
    // libtiff's row size must match the packed size callers supply; for example, width 10 gives 2
    // bytes.
    if (s->row.size() != (std::size_t(width) + 7) / 8)
        return false;
    s->width = width;
    s->height = height;
    state_ = std::move(s);
    return true;
}

bool CcittG4Writer::AddRow(const std::uint8_t* row) {
    State* s = state_.get();
    if (!s || s->y >= s->height)
        return false;
    // Black as 1, as the fax codes want it.
    for (std::size_t i = 0; i < s->row.size(); ++i)
        s->row[i] = std::uint8_t(~row[i]);
    // The inverted copy goes to libtiff and the caller's row is left unchanged. Rows must arrive
    // in order, since y is the only row index passed.
    if (TIFFWriteScanline(s->tif.get(), s->row.data(), s->y, 0) < 0 || s->file.failed)
        return false;
    ++s->y;
    return true;
}

bool CcittG4Writer::Finish(CcittData& out) {
    // Moving the state out leaves the writer empty after Finish, whatever the outcome, so Start
    // can be called again.
    std::unique_ptr<State> s = std::move(state_);
    // All height rows must have been added. The flush writes the last coded data, so the strip
    // offset and count are final.
    if (!s || s->y != s->height || TIFFFlushData(s->tif.get()) != 1 || s->file.failed)
        return false;
    CcittData ccitt;
    if (!TakeStrip(s->tif.get(), s->file, ccitt.bytes))
        return false;
    ccitt.width = s->width;
    ccitt.height = s->height;
    ccitt.k = -1;
    out = std::move(ccitt);
    return true;
}

bool EncodeCcittG4(std::span<const std::uint8_t> rows, std::size_t rowStride, std::uint32_t width,
                   std::uint32_t height, CcittData& out) {
    const std::uint64_t rowBytes = (std::uint64_t(width) + 7) / 8;
    // The last row needs only rowBytes, not a full stride. For example, width 10, height 3 and
    // stride 4 give rowBytes 2 and need 4 * 2 + 2 = 10 bytes.
    if (width == 0 || height == 0 || rowStride < rowBytes ||
        rows.size() < rowStride * (std::uint64_t(height) - 1) + rowBytes)
        return false;
    CcittG4Writer writer;
    if (!writer.Start(width, height))
        return false;
    for (std::uint32_t y = 0; y < height; ++y)
        if (!writer.AddRow(rows.data() + std::size_t(y) * rowStride))
            return false;
    return writer.Finish(out);
}

} // namespace zembrask::codecs

/*
 * Backs a libtiff handle with a byte span. Read and seek callbacks move a position over the span,
 * while writes and mapping are refused. The per-handle error and warning handlers send each
 * message into the TiffMemoryFile passed as client data. OpenTiffInMemory ties these together with
 * an allocation cap derived from the pixel limit.
 */
#include "codecs/tiff_memory.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zembrask::codecs {
namespace {

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size) {
    auto* f = static_cast<TiffMemoryFile*>(h);
    // Reads at or past the end give zero bytes; others are clamped to what remains, so a 100-byte
    // request 10 bytes before the end copies 10.
    if (size <= 0 || f->pos >= f->data.size())
        return 0;
    std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(size), f->data.size() - f->pos);
    std::memcpy(buffer, f->data.data() + f->pos, n);
    f->pos += n;
    return tmsize_t(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<TiffMemoryFile*>(h);
    std::uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->data.size() : 0;
    // Refuses a target beyond 64 bits instead of letting the position wrap.
    if (offset > UINT64_MAX - base)
        return toff_t(-1);
    f->pos = base + offset; // past the end is allowed; reads there give nothing
    return f->pos;
}

int CloseProc(thandle_t) {
    return 0;
}
toff_t SizeProc(thandle_t h) {
    return static_cast<TiffMemoryFile*>(h)->data.size();
}
int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void UnmapProc(thandle_t, void*, toff_t) {}

std::string Format(const char* fmt, va_list ap) {
    char text[512];
    // vsnprintf truncates to the 511 characters that fit the buffer; the kept text is then cut to
    // 200 so each stored message stays short.
    std::vsnprintf(text, sizeof text, fmt, ap);
    std::string out = text;
    return out.size() > 200 ? out.substr(0, 200) : out;
}

void Record(TiffMemoryFile& f, const char* module, const char* fmt, va_list ap, bool error) {
    // No exception may leave here, since this runs inside libtiff's C code; a failed allocation
    // just loses the message.
    try {
        std::string text = Format(fmt, ap);
        std::string where = module ? module : "";
        // Only the first error becomes the summary; later ones still go into messages while room
        // remains.
        if (error && f.firstError.empty())
            f.firstError = where.empty() ? text : where + ": " + text;
        if (f.messages.size() < TiffMemoryFile::kMaxMessages)
            f.messages.push_back({std::move(where), std::move(text), error});
        else
            ++f.messagesDropped;
    } catch (...) {
    }
}

int ErrorHandler(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    Record(*static_cast<TiffMemoryFile*>(user), module, fmt, ap, true);
    return 1; // handled: libtiff's process-wide handler stays silent
}

int WarningHandler(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    Record(*static_cast<TiffMemoryFile*>(user), module, fmt, ap, false);
    return 1;
}

} // namespace

TiffPtr OpenTiffInMemory(TiffMemoryFile& file, std::uint64_t maxPixels) {
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> opts(TIFFOpenOptionsAlloc(),
                                                                      TIFFOpenOptionsFree);
    if (!opts)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(opts.get(), ErrorHandler, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(opts.get(), WarningHandler, &file);
    // No single buffer of libtiff's may outgrow what the pixel limit lets us allocate.
    std::uint64_t cap =
        std::max<std::uint64_t>(64ull << 20, std::min<std::uint64_t>(maxPixels, 1ull << 40) * 8);
    // At least 64 MiB, otherwise eight bytes per allowed pixel, with the pixel count capped at
    // 2^40 so the product cannot overflow; a 100-megapixel limit gives an 800 MB cap.
    TIFFOpenOptionsSetMaxSingleMemAlloc(
        opts.get(), tmsize_t(std::min<std::uint64_t>(cap, std::uint64_t(INT64_MAX))));
    // The "m" in the mode keeps libtiff from memory-mapping, so every access goes through ReadProc
    // and SeekProc.
    return TiffPtr(TIFFClientOpenExt("memory", "rm", &file, ReadProc, WriteProc, SeekProc,
                                     CloseProc, SizeProc, MapProc, UnmapProc, opts.get()));
}

} // namespace zembrask::codecs

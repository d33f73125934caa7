#include "codecs/png_read.h"

#include <cstring>

namespace zembrask::codecs {
namespace {

void CopyText(char* to, const char* from) {
    std::strncpy(to, from ? from : "", 255);
    to[255] = '\0';
}

// Keeps the message for the caller instead of printing it.
void ErrorFn(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngShim*>(png_get_error_ptr(png));
    CopyText(s->error, message);
    png_longjmp(png, 1);
}

void WarningFn(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngShim*>(png_get_error_ptr(png));
    ++s->warnings;
    CopyText(s->warning, message);
}

void ReadFn(png_structp png, png_bytep out, png_size_t length) {
    auto* s = static_cast<PngShim*>(png_get_io_ptr(png));
    if (length > s->size - s->pos) {
        s->truncated = true;
        png_error(png, "truncated PNG data");
    }
    std::memcpy(out, s->data + s->pos, length);
    s->pos += length;
    if (s->readOnward && s->pos - s->released >= s->onwardStep) {
        s->readOnward({s->data + s->released, s->pos - s->released});
        s->released = s->pos;
    }
}

void SetUp(png_structp png) {
    png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
    // libpng allocates and clears the whole declared length of these chunks before reading
    // them, so a forged length costs up to 2 GB per file. We use none of them: skipped, they
    // are read past in small pieces.
    static const png_byte unused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0sCAL\0pCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unused, int(sizeof unused / 5));
#ifdef ZEMBRASK_FUZZING
    // Nearly every mutation breaks a checksum; fuzzing builds read on, so that mutations
    // reach the decoder. Products never define ZEMBRASK_FUZZING.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
}

int Create(PngShim* s) {
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, ErrorFn, WarningFn);
    if (!s->png)
        return 1;
    s->info = png_create_info_struct(s->png);
    if (!s->info)
        return 1;
    if (setjmp(png_jmpbuf(s->png)))
        return 1;
    png_set_read_fn(s->png, s, ReadFn);
    SetUp(s->png);
    return 0;
}

} // namespace

int PngReadInfo(PngShim* s) {
    if (setjmp(png_jmpbuf(s->png)))
        return 1;
    png_read_info(s->png, s->info);
    return 0;
}

int PngReadRows(PngShim* s, png_bytepp rows, png_uint_32 count) {
    if (setjmp(png_jmpbuf(s->png)))
        return 1;
    png_read_rows(s->png, rows, nullptr, count);
    return 0;
}

int PngCall(PngShim* s, void (*set)(png_structp, png_infop, void*), void* context) {
    if (setjmp(png_jmpbuf(s->png)))
        return 1;
    set(s->png, s->info, context);
    return 0;
}

PngReadState::PngReadState(std::span<const std::uint8_t> data) {
    shim_.data = data.data();
    shim_.size = data.size();
    created_ = Create(&shim_) == 0;
}

PngReadState::~PngReadState() {
    if (shim_.png)
        png_destroy_read_struct(&shim_.png, shim_.info ? &shim_.info : nullptr, nullptr);
}

std::string PngReadState::Reason() const {
    if (shim_.truncated)
        return "truncated PNG data";
    if (std::strncmp(shim_.error, "Not a PNG file", 14) == 0)
        return "not a PNG file";
    return std::string("corrupt PNG data (") + shim_.error + ")";
}

} // namespace zembrask::codecs

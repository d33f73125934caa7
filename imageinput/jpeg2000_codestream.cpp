/*
 * Opens a JPEG 2000 stream held in memory with OpenJPEG. ReadBytes, SkipBytes and SeekTo move a
 * TOpjMemoryCursor over the span, and OpenStream installs them on the stream. OpenCodestream first
 * checks the SIZ header against pixel, tile and header-size limits. It then creates the stream and
 * the codec, sends the first error message into reason, sets up the decoder (with threads when
 * asked for and supported), and reads the header. The cursor, stream, codec and image all live in
 * the TOpenedCodestream, because the stream reads through a pointer to open.cursor.
 */
#include "imageinput/jpeg2000_codestream.h"

#include "imageinput/jpeg2000_siz.h"
#include "imageinput/reader_support.h"

#include <algorithm>
#include <cstring>

namespace zembrask::image {
namespace {

OPJ_SIZE_T ReadBytes(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* c = static_cast<TOpjMemoryCursor*>(user);
    const std::size_t n = std::min<std::size_t>(count, c->data.size() - c->at);
    // (OPJ_SIZE_T)-1 is OpenJPEG's signal for the end of the stream.
    if (n == 0)
        return OPJ_SIZE_T(-1);
    std::memcpy(buffer, c->data.data() + c->at, n);
    c->at += n;
    return n;
}

OPJ_OFF_T SkipBytes(OPJ_OFF_T count, void* user) {
    auto* c = static_cast<TOpjMemoryCursor*>(user);
    // The target is clamped to the data. Example: size 100 at 90 with count 20 ends at 100 and
    // reports 10 moved, while a count of -200 ends at 0 and reports -90.
    const auto target =
        std::clamp<OPJ_OFF_T>(OPJ_OFF_T(c->at) + count, 0, OPJ_OFF_T(c->data.size()));
    const OPJ_OFF_T moved = target - OPJ_OFF_T(c->at);
    c->at = std::size_t(target);
    return moved;
}

OPJ_BOOL SeekTo(OPJ_OFF_T offset, void* user) {
    auto* c = static_cast<TOpjMemoryCursor*>(user);
    // Seeking exactly to the end is allowed; beyond it, or before the start, is refused.
    if (offset < 0 || std::uint64_t(offset) > c->data.size())
        return OPJ_FALSE;
    c->at = std::size_t(offset);
    return OPJ_TRUE;
}

std::unique_ptr<opj_stream_t, TOpjStreamDeleter> OpenStream(TOpjMemoryCursor& cursor) {
    std::unique_ptr<opj_stream_t, TOpjStreamDeleter> stream(
        opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!stream)
        return nullptr;
    // The stream keeps the cursor's address, so the cursor must stay in place for as long as the
    // stream is used.
    opj_stream_set_user_data(stream.get(), &cursor, nullptr);
    opj_stream_set_user_data_length(stream.get(), cursor.data.size());
    opj_stream_set_read_function(stream.get(), ReadBytes);
    opj_stream_set_skip_function(stream.get(), SkipBytes);
    opj_stream_set_seek_function(stream.get(), SeekTo);
    return stream;
}

void KeepMessage(const char* message, void* user) {
    auto* reason = static_cast<std::string*>(user);
    // Only the first error message is kept, with trailing newlines and spaces stripped; later
    // messages are dropped.
    if (reason->empty() && message) {
        *reason = message;
        while (!reason->empty() && (reason->back() == '\n' || reason->back() == ' '))
            reason->pop_back();
    }
}
void Ignore(const char*, void*) {}

bool SizeAllowed(std::span<const std::uint8_t> data, OPJ_CODEC_FORMAT format,
                 std::uint64_t maxPixels, std::string& reason) {
    const std::optional<TJpeg2000Siz> siz = ReadJpeg2000Siz(data, format == OPJ_CODEC_JP2);
    // When no SIZ can be read here, the limits are skipped and OpenJPEG's own header reading
    // decides.
    if (!siz)
        return true;
    const std::uint64_t pixels = siz->width * siz->height;
    if (pixels > maxPixels) {
        // The sides are capped at INT32_MAX only for the message.
        reason = AllocFailure(TAllocStatus::OverLimit,
                              int(std::min<std::uint64_t>(siz->width, INT32_MAX)),
                              int(std::min<std::uint64_t>(siz->height, INT32_MAX)));
        return false;
    }
    // The number of tiles allowed depends on the pixel count.
    if (siz->tiles > MaxJpeg2000Tiles(pixels)) {
        reason = "the JPEG 2000 image is cut into " + std::to_string(siz->tiles) +
                 " tiles, too many for its size";
        return false;
    }
    if (Jpeg2000HeaderBytes(*siz) > kMaxJpeg2000HeaderBytes) {
        reason = "the JPEG 2000 image is cut into " + std::to_string(siz->tiles) + " tiles of " +
                 std::to_string(siz->components) +
                 (siz->components == 1 ? " component" : " components") + ", too many to decode";
        return false;
    }
    return true;
}

} // namespace

bool OpenCodestream(std::span<const std::uint8_t> data, OPJ_CODEC_FORMAT format,
                    std::uint64_t maxPixels, TOpenedCodestream& open, std::string& reason,
                    int threads) {
    if (!SizeAllowed(data, format, maxPixels, reason))
        return false;
    open.cursor.data = data;
    open.stream = OpenStream(open.cursor);
    open.codec.reset(opj_create_decompress(format));
    if (!open.stream || !open.codec) {
        reason = "the JPEG 2000 decoder cannot start";
        return false;
    }
    // The codec keeps a pointer to reason, so errors from any later decoding with this codec land
    // in the same string.
    opj_set_error_handler(open.codec.get(), KeepMessage, &reason);
    opj_set_warning_handler(open.codec.get(), Ignore, nullptr);
    opj_set_info_handler(open.codec.get(), Ignore, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* image = nullptr;
    // Threads are requested only when more than one is asked for and the library supports them.
    if (!opj_setup_decoder(open.codec.get(), &parameters) ||
        (threads > 1 && opj_has_thread_support() &&
         !opj_codec_set_threads(open.codec.get(), threads)) ||
        !opj_read_header(open.stream.get(), open.codec.get(), &image)) {
        // Whatever opj_read_header allocated is handed to open.image even on failure, so its owner
        // frees it.
        open.image.reset(image);
        if (reason.empty())
            reason = "not a readable JPEG 2000 header";
        return false;
    }
    open.image.reset(image);
    // Zero components or an empty area leaves nothing to decode.
    if (image->numcomps == 0 || image->x1 <= image->x0 || image->y1 <= image->y0) {
        reason = "the JPEG 2000 image has no pixels";
        return false;
    }
    return true;
}

} // namespace zembrask::image

#pragma once
// An OpenJPEG decoder over a JPEG 2000 file (JP2) or bare code stream (J2K) held in memory,
// its header read and its messages kept.

#include <cstdint>
#include <memory>
#include <openjpeg.h>
#include <span>
#include <string>

namespace zembrask::image {

struct TOpjCodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct TOpjStreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct TOpjImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};

// Where the decoder is in the bytes.
struct TOpjMemoryCursor {
    std::span<const std::uint8_t> data;
    std::size_t at = 0;
};

// A decoder whose error messages go to the reason given on opening; not movable, as the
// stream and the message handler point into it.
struct TOpenedCodestream {
    TOpenedCodestream() = default;
    TOpenedCodestream(const TOpenedCodestream&) = delete;
    TOpenedCodestream& operator=(const TOpenedCodestream&) = delete;

    TOpjMemoryCursor cursor;
    std::unique_ptr<opj_stream_t, TOpjStreamDeleter> stream;
    std::unique_ptr<opj_codec_t, TOpjCodecDeleter> codec;
    std::unique_ptr<opj_image_t, TOpjImageDeleter> image;
};

// Reads the header of `data`, refusing from the SIZ marker segment alone an image over
// maxPixels or cut into more tiles than its size warrants, before OpenJPEG sets them up.
// False with `reason` when the header cannot be read or the image has no pixels. `threads`
// over 1 lets OpenJPEG decode code blocks on that many threads.
bool OpenCodestream(std::span<const std::uint8_t> data, OPJ_CODEC_FORMAT format,
                    std::uint64_t maxPixels, TOpenedCodestream& open, std::string& reason,
                    int threads = 1);

} // namespace zembrask::image

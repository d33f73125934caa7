#include "imageinput/jpeg_compress_shim.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>

// Nothing in this file may own a resource with a destructor: libjpeg's error exit longjmps
// across these frames.

namespace zembrask::image::jpegshim {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

struct State {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_destination_mgr dest;
    std::jmp_buf jump;
    const Io* io;
    Result* result;
    JOCTET buffer[kBufferSize];
};

State* StateOf(j_common_ptr cinfo) {
    return static_cast<State*>(cinfo->client_data);
}

// libjpeg's message with its parameters filled in ("... dimension is 65500 pixels").
void FormatMessage(j_common_ptr cinfo, char* out, std::size_t size) {
    char text[JMSG_LENGTH_MAX] = {};
    cinfo->err->format_message(cinfo, text);
    std::snprintf(out, size, "%s", text);
}

void ErrorExit(j_common_ptr cinfo) {
    State* state = StateOf(cinfo);
    Result* result = state->result;
    result->ok = false;
    result->code = cinfo->err->msg_code;
    result->tooFewScanlines = cinfo->err->msg_code == JERR_TOO_LITTLE_DATA;
    FormatMessage(cinfo, result->message, sizeof result->message);
    std::longjmp(state->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0) {
        ++StateOf(cinfo)->result->warnings;
    }
}

void InitDestination(j_compress_ptr cinfo) {
    State* state = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
    state->dest.next_output_byte = state->buffer;
    state->dest.free_in_buffer = kBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    State* state = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
    if (!state->io->write(state->io->context, state->buffer, kBufferSize)) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    state->dest.next_output_byte = state->buffer;
    state->dest.free_in_buffer = kBufferSize;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    State* state = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
    const std::size_t used = kBufferSize - state->dest.free_in_buffer;
    if (used > 0 && !state->io->write(state->io->context, state->buffer, used)) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}

void Configure(jpeg_compress_struct* cinfo, const Settings& s) {
    cinfo->image_width = JDIMENSION(s.width);
    cinfo->image_height = JDIMENSION(s.height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR; // the bitmap's own rows, no copies
    jpeg_set_defaults(cinfo);
    jpeg_set_colorspace(cinfo, J_COLOR_SPACE(s.colorSpace));
    cinfo->density_unit = 1;
    cinfo->X_density = UINT16(s.densityX);
    cinfo->Y_density = UINT16(s.densityY);
    cinfo->dct_method = J_DCT_METHOD(s.dctMethod);
    cinfo->optimize_coding = s.optimizeCoding ? TRUE : FALSE;
    cinfo->smoothing_factor = s.smoothing;
    jpeg_set_quality(cinfo, s.quality, TRUE);
    if (cinfo->num_components > 1) {
        cinfo->comp_info[0].h_samp_factor = s.lumaH;
        cinfo->comp_info[0].v_samp_factor = s.lumaV;
        for (int c = 1; c < cinfo->num_components; ++c) {
            cinfo->comp_info[c].h_samp_factor = 1;
            cinfo->comp_info[c].v_samp_factor = 1;
        }
    }
    if (s.progressive) {
        jpeg_simple_progression(cinfo);
    }
}

// One row per call: a row handed over may live in a buffer the next row reuses.
void WriteRows(jpeg_compress_struct* cinfo, const Io& io) {
    while (cinfo->next_scanline < cinfo->image_height) {
        const std::uint8_t* row = io.row(io.context, int(cinfo->next_scanline));
        if (row == nullptr) {
            return; // jpeg_finish_compress reports the missing rows
        }
        // libjpeg reads input rows only; its row type is not const.
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
        jpeg_write_scanlines(cinfo, rows, 1);
    }
}

// Runs inside the setjmp scope: only plain data from here down.
bool Run(State* state, const Settings& settings, const Marker* markers, std::size_t markerCount) {
    if (setjmp(state->jump) != 0) {
        return false;
    }
    jpeg_compress_struct* cinfo = &state->cinfo;
    cinfo->client_data = state; // kept by jpeg_create_compress, needed if it fails
    jpeg_create_compress(cinfo);
    cinfo->dest = &state->dest;
    Configure(cinfo, settings);
    jpeg_start_compress(cinfo, TRUE);
    for (std::size_t i = 0; i < markerCount; ++i) {
        jpeg_write_marker(cinfo, markers[i].code, markers[i].data, markers[i].length);
    }
    WriteRows(cinfo, *state->io);
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

Result Compress(const Settings& settings, const Marker* markers, std::size_t markerCount,
                const Io& io) noexcept {
    Result result;
    static_assert(sizeof result.message >= JMSG_LENGTH_MAX);
    // The state is large (the output buffer) and must stay put while libjpeg runs.
    State* state = static_cast<State*>(std::calloc(1, sizeof(State)));
    if (state == nullptr) {
        result.ok = false;
        std::snprintf(result.message, sizeof result.message, "Insufficient memory (case ?)");
        return result;
    }
    state->io = &io;
    state->result = &result;
    state->cinfo.err = jpeg_std_error(&state->err);
    state->err.error_exit = ErrorExit;
    state->err.emit_message = EmitMessage;
    state->dest.init_destination = InitDestination;
    state->dest.empty_output_buffer = EmptyOutputBuffer;
    state->dest.term_destination = TermDestination;
    Run(state, settings, markers, markerCount);
    jpeg_destroy_compress(&state->cinfo);
    std::free(state);
    return result;
}

} // namespace zembrask::image::jpegshim

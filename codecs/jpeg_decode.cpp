/*
 * Decodes JPEG bytes through libjpeg and keeps every libjpeg call inside the Shim* functions. Each
 * of those functions sets a jump point first, so ErrorExit and Progress can longjmp back and turn
 * a failure into a return of 1. JpegDecoder owns the shim on the heap and must be driven in order:
 * ReadHeader, then Start, then ReadRows until the output height is reached, then Finish. Each
 * failure becomes a reason string through ErrorReason, built from the code and text the callbacks
 * stored in the shim. Warnings are counted instead of ending the decode, and the number of scans
 * is capped through libjpeg's progress monitor.
 */
#include "codecs/jpeg_decode.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "codecs/decode_limits.h"
#include "codecs/jpeg_array_memory.h"

#include <csetjmp>
#include <cstring>

namespace zembrask::codecs {

// Everything libjpeg touches, in one plain struct: the functions that call into libjpeg
// below hold no C++ object with a destructor, so a longjmp out of libjpeg skips nothing.
struct JpegShim {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_progress_mgr progress;
    // Installed on cinfo by ShimCreate; ErrorExit puts it back when an error strikes while
    // libjpeg's own manager is in place.
    JpegArrayMemory arrays;
    std::jmp_buf jump;
    bool created = false;
    int maxScans = 0;
    // Set only by Progress, which stores no libjpeg code, so ErrorReason tests this flag before
    // errorCode.
    bool tooManyScans = false;
    int errorCode = 0;
    char errorText[JMSG_LENGTH_MAX];
    int warnings = 0;
    int lastWarningCode = 0;
    char warningText[JMSG_LENGTH_MAX];
};

namespace {

// Recovers the shim inside a libjpeg callback: cinfo is a member of JpegShim, so subtracting its
// offset gives the struct's start. This holds only for a cinfo that lives inside a JpegShim.
JpegShim* ShimOf(j_common_ptr cinfo) {
    return reinterpret_cast<JpegShim*>(reinterpret_cast<char*>(cinfo) - offsetof(JpegShim, cinfo));
}

// Takes the place of libjpeg's default exit. It records the code and text, reinstalls our array
// manager, then jumps to the setjmp of whichever shim step is running.
[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    JpegShim* s = ShimOf(cinfo);
    s->errorCode = cinfo->err->msg_code;
    cinfo->err->format_message(cinfo, s->errorText);
    RestoreArrayMemory(cinfo, s->arrays);
    std::longjmp(s->jump, 1);
}

// libjpeg passes a negative level for warnings and 0 or more for trace messages; only warnings are
// counted, and libjpeg's own num_warnings is kept in step.
void EmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    JpegShim* s = ShimOf(cinfo);
    ++s->warnings;
    ++cinfo->err->num_warnings;
    s->lastWarningCode = cinfo->err->msg_code;
    cinfo->err->format_message(cinfo, s->warningText);
}

// Nothing is printed; text reaches the caller through errorText and warningText.
void OutputMessage(j_common_ptr) {}

void Progress(j_common_ptr cinfo) {
    JpegShim* s = ShimOf(cinfo);
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // input_scan_number counts the scans begun so far, so with maxScans 1000 the start of scan
    // 1001 ends the decode.
    if (d->input_scan_number > s->maxScans) {
        s->tooManyScans = true;
        std::strcpy(s->errorText, "too many progressive scans");
        std::longjmp(s->jump, 1);
    }
}

// The shim's steps; each returns 0 on success, 1 when libjpeg failed.
int ShimCreate(JpegShim* s, long maxMemory) {
    // Handlers go in before jpeg_create_decompress, because creating the struct can itself fail
    // and call error_exit.
    s->cinfo.err = jpeg_std_error(&s->err);
    s->err.error_exit = ErrorExit;
    s->err.emit_message = EmitMessage;
    s->err.output_message = OutputMessage;
    // Each step needs its own jump point: the jmp_buf set in an earlier step's frame is dead once
    // that function has returned.
    if (setjmp(s->jump))
        return 1;
    jpeg_create_decompress(&s->cinfo);
    // Set only after creation succeeded, so the destructor never destroys an uncreated struct.
    s->created = true;
    InstallArrayMemory(reinterpret_cast<j_common_ptr>(&s->cinfo), s->arrays, maxMemory);
    s->progress.progress_monitor = Progress;
    s->cinfo.progress = &s->progress;
    return 0;
}

int ShimReadHeader(JpegShim* s, const std::uint8_t* data, unsigned long size) {
    if (setjmp(s->jump))
        return 1;
    jpeg_mem_src(&s->cinfo, data, size);
    // Keeps APP1 segments, up to 0xFFFF bytes each, so ReadHeader can find Exif in marker_list.
    jpeg_save_markers(&s->cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&s->cinfo, TRUE);
    return 0;
}

int ShimStart(JpegShim* s, J_COLOR_SPACE space, int eighths) {
    if (setjmp(s->jump))
        return 1;
    s->cinfo.out_color_space = space;
    s->cinfo.dct_method = JDCT_ISLOW;
    s->cinfo.scale_num = unsigned(eighths);
    s->cinfo.scale_denom = 8;
    jpeg_start_decompress(&s->cinfo);
    return 0;
}

int ShimReadRows(JpegShim* s, std::uint8_t* const* rows, int count, int* read) {
    *read = 0;
    if (setjmp(s->jump))
        return 1;
    // Stops at the bottom row, so a call after the last row reads nothing and returns 0 rows.
    while (*read < count && s->cinfo.output_scanline < s->cinfo.output_height) {
        JSAMPROW row = rows[*read];
        *read += int(jpeg_read_scanlines(&s->cinfo, &row, 1));
    }
    return 0;
}

int ShimFinish(JpegShim* s) {
    if (setjmp(s->jump))
        return 1;
    jpeg_finish_decompress(&s->cinfo);
    return 0;
}

std::string ErrorReason(const JpegShim& s) {
    if (s.tooManyScans)
        return "too many progressive scans in JPEG data";
    switch (s.errorCode) {
    case JERR_NO_SOI:
        return "not a JPEG file";
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
        return "truncated JPEG data";
    case JERR_SOF_UNSUPPORTED:
    case JERR_NOT_COMPILED:
    case JERR_BAD_PRECISION:
    case JERR_ARITH_NOTIMPL:
        // 12-bit, lossless and other processes this build of libjpeg does not decode.
        return std::string("this kind of JPEG is not supported (") + s.errorText + ")";
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
        return "out of memory decoding JPEG data";
    default:
        return std::string("corrupt JPEG data (") + s.errorText + ")";
    }
}

} // namespace

int JpegScaleEighths(int width, int height, int minWidth, int minHeight) {
    // Rounds up, as libjpeg sizes scaled output; the 64-bit product cannot overflow for any int
    // side.
    auto scaled = [](int side, int eighths) { return (std::int64_t(side) * eighths + 7) / 8; };
    // For 4000x3000 with a minimum of 600x400: 1/8 gives 500x375, which is too small; 2/8 gives
    // 1000x750, so 2 is returned.
    for (int eighths = 1; eighths < 8; ++eighths)
        if (scaled(width, eighths) >= minWidth && scaled(height, eighths) >= minHeight)
            return eighths;
    return 8;
}

JpegDecoder::JpegDecoder(JpegLimits limits) : shim_(std::make_unique<JpegShim>()), limits_(limits) {
    shim_->maxScans = limits.maxScans;
    shim_->errorText[0] = shim_->warningText[0] = '\0';
    // A failed creation leaves created false, and ReadHeader then reports it as out of memory.
    if (ShimCreate(shim_.get(), limits.maxMemory) != 0)
        shim_->created = false;
}

JpegDecoder::~JpegDecoder() {
    if (shim_->created)
        jpeg_destroy_decompress(&shim_->cinfo);
}

bool JpegDecoder::ReadHeader(std::span<const std::uint8_t> data, JpegInfo& info,
                             std::string& reason) {
    if (!shim_->created) {
        reason = "out of memory decoding JPEG data";
        return false;
    }
    // Empty data is refused before libjpeg sees it.
    if (data.empty()) {
        reason = "truncated JPEG data";
        return false;
    }
    if (ShimReadHeader(shim_.get(), data.data(), static_cast<unsigned long>(data.size())) != 0) {
        reason = ErrorReason(*shim_);
        return false;
    }
    const jpeg_decompress_struct& c = shim_->cinfo;
    info = JpegInfo{};
    info.width = int(c.image_width);
    info.height = int(c.image_height);
    info.components = c.num_components;
    info.progressive = c.progressive_mode;
    for (int i = 0; i < c.num_components; ++i) {
        const jpeg_component_info& comp = c.comp_info[i];
        // One block holds 64 coefficients per 8x8 area of a component, summed over all components.
        info.coefficientBytes +=
            std::uint64_t(comp.width_in_blocks) * comp.height_in_blocks * sizeof(JBLOCK);
    }
    info.hasJfif = c.saw_JFIF_marker;
    info.densityUnit = c.density_unit;
    info.xDensity = c.X_density;
    info.yDensity = c.Y_density;
    info.hasAdobe = c.saw_Adobe_marker;
    info.adobeTransform = c.Adobe_transform;
    for (jpeg_saved_marker_ptr m = c.marker_list; m; m = m->next) {
        // The six identifier bytes are dropped, so exif holds the TIFF structure; only the first
        // matching segment is used.
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 &&
            std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            info.exif.assign(m->data + 6, m->data + m->data_length);
            break;
        }
    }
    return true;
}

bool JpegDecoder::Start(JpegOutput output, std::string& reason, int eighths) {
    const jpeg_decompress_struct& c = shim_->cinfo;
    // Checked on the full size even when Start scales the output down.
    if (!PixelCountAllowed(c.image_width, c.image_height, limits_.maxPixels)) {
        reason = "image too large (" + std::to_string(c.image_width) + "x" +
                 std::to_string(c.image_height) + " pixels)";
        return false;
    }
    // Rgb, and Cmyk until it is overridden below, map to JCS_RGB.
    J_COLOR_SPACE space = output == JpegOutput::Bgr ? JCS_EXT_BGR : JCS_RGB;
    if (output == JpegOutput::Cmyk) {
        if (c.num_components != 4) {
            reason = "JPEG data is not CMYK";
            return false;
        }
        space = JCS_CMYK;
    }
    // Out-of-range scales fall back to full size.
    if (eighths < 1 || eighths > 8)
        eighths = 8;
    if (ShimStart(shim_.get(), space, eighths) != 0) {
        reason = ErrorReason(*shim_);
        return false;
    }
    return true;
}

int JpegDecoder::ReadRows(std::uint8_t* const* rows, int count, std::string& reason) {
    int read = 0;
    if (ShimReadRows(shim_.get(), rows, count, &read) != 0) {
        reason = ErrorReason(*shim_);
        return -1;
    }
    return read;
}

int JpegDecoder::outputWidth() const {
    return int(shim_->cinfo.output_width);
}

int JpegDecoder::outputHeight() const {
    return int(shim_->cinfo.output_height);
}

bool JpegDecoder::Finish(std::string& reason) {
    if (ShimFinish(shim_.get()) != 0) {
        reason = ErrorReason(*shim_);
        return false;
    }
    return true;
}

int JpegDecoder::warningCount() const {
    return shim_->warnings;
}

int JpegDecoder::lastWarningCode() const {
    return shim_->lastWarningCode;
}

std::string JpegDecoder::lastWarning() const {
    if (shim_->warnings == 0)
        return {};
    // libjpeg's own text for a premature end is replaced by the same wording ErrorReason uses.
    if (shim_->lastWarningCode == JWRN_JPEG_EOF)
        return "truncated JPEG data";
    return shim_->warningText;
}

} // namespace zembrask::codecs

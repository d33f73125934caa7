// HEIC/HEIF and AVIF through libheif. The primary image comes first, the file's other
// top-level images after it. Rotation and mirroring are applied as the file's transform
// properties say; the EXIF orientation, which only repeats them, is never applied as well.
#include "imageinput/codec_module.h"
#include "imageinput/image_reader.h"
#include "imageinput/library_pixels.h"

#include <algorithm>
#include <libheif/heif.h>
#include <limits>
#include <memory>
#include <vector>

namespace zembrask::image {
namespace {

// Each deleter gives a unique_ptr the libheif call that frees its kind of object. Every early
// return in Open and Decode therefore releases whatever was allocated up to that point.
struct ContextDeleter {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsDeleter {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
using ContextPtr = std::unique_ptr<heif_context, ContextDeleter>;
using HandlePtr = std::unique_ptr<heif_image_handle, HandleDeleter>;
using HeifImagePtr = std::unique_ptr<heif_image, ImageDeleter>;
using OptionsPtr = std::unique_ptr<heif_decoding_options, OptionsDeleter>;

// libheif wants this once per process before its decoders are used; it is never undone.
bool InitOnce() {
    // A function-local static runs heif_init only once, on the first call. If that call fails,
    // every later call returns false without trying again.
    static const bool ready = heif_init(nullptr).code == heif_error_Ok;
    return ready;
}

// A security-limit error, which the limit set in Open can raise, becomes "image too large". Any
// other error shows libheif's own message, or a fixed text when that message is null or empty.
std::string Why(const heif_error& error) {
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        return "image too large";
    return error.message && *error.message ? error.message : "damaged HEIF data";
}

// The file's image IDs, primary first.
std::vector<heif_item_id> ImageIds(heif_context* context) {
    // A count of zero or less gives an empty list, so HeifSequence::Read reports that image 1 does
    // not exist.
    const int count = heif_context_get_number_of_top_level_images(context);
    if (count <= 0)
        return {};
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    // The list is cut to the number of IDs the call actually wrote, in case it wrote fewer than
    // were counted.
    ids.resize(
        std::size_t(heif_context_get_list_of_top_level_image_IDs(context, ids.data(), count)));
    heif_item_id primary = 0;
    if (heif_context_get_primary_image_ID(context, &primary).code == heif_error_Ok) {
        // rotate(begin, it, it + 1) moves the primary to the front and keeps the others in order,
        // e.g. [5, 7, 9] with primary 9 becomes [9, 5, 7]. If the primary is missing from the
        // list, the order is left as it is.
        auto it = std::ranges::find(ids, primary);
        if (it != ids.end())
            std::rotate(ids.begin(), it, it + 1);
    }
    return ids;
}

// Returns a parsed context, or null with reason set. The limit passed in is fixed into the
// context, which is why HeifSequence reopens the file when MaxPixels changes.
ContextPtr Open(std::span<const std::uint8_t> data, std::uint64_t maxPixels, std::string& reason) {
    if (!InitOnce()) {
        reason = "the HEIF decoder cannot start";
        return nullptr;
    }
    ContextPtr context(heif_context_alloc());
    if (!context) {
        reason = "out of memory";
        return nullptr;
    }
    // No side may exceed what the pixel limit allows for a one-pixel-high image.
    heif_context_set_maximum_image_size_limit(
        context.get(), int(std::min<std::uint64_t>(maxPixels, std::numeric_limits<int>::max())));
    // The context reads the caller's bytes in place and keeps pointing at them, so data must stay
    // alive as long as the returned context.
    const heif_error error = heif_context_read_from_memory_without_copy(context.get(), data.data(),
                                                                        data.size(), nullptr);
    if (error.code != heif_error_Ok) {
        reason = Why(error);
        return nullptr;
    }
    return context;
}

// Decode allocates the bitmap from the handle's size before any pixels are decoded. It then
// decodes to interleaved RGB or RGBA, checks that the size agrees and copies the rows across.
TReadResult Decode(heif_context* context, heif_item_id id, TImageBitmap& bitmap,
                   TImageParams& params) {
    heif_image_handle* raw = nullptr;
    heif_error error = heif_context_get_image_handle(context, id, &raw);
    // The handle is wrapped before the error check, so it is released on every path out of this
    // function.
    HandlePtr handle(raw);
    if (error.code != heif_error_Ok)
        return ReadFailed(params, Why(error));
    // The size as turned, so the limit holds before anything is decoded.
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    TImageBitmap decoded;
    if (!AllocateForLibrary(decoded, width, height, alpha, params.MaxPixels, params))
        return false;
    OptionsPtr options(heif_decoding_options_alloc());
    if (!options)
        return ReadFailed(params, "out of memory");
    // Transformations are applied here, so the decoded image should have the turned size read from
    // the handle above.
    options->ignore_transformations = 0;
    heif_image* rawImage = nullptr;
    error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                              options.get());
    HeifImagePtr image(rawImage);
    if (error.code != heif_error_Ok || !image)
        return ReadFailed(params, Why(error));
    int stride = 0;
    // Rows are stepped by the plane's stride, which may be larger than width times channels.
    const std::uint8_t* plane =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // Each row loop reads height rows from plane and writes into the bitmap allocated at width by
    // height. A decoded image of any other size is rejected here.
    if (!plane || heif_image_get_width(image.get(), heif_channel_interleaved) != width ||
        heif_image_get_height(image.get(), heif_channel_interleaved) != height)
        return ReadFailed(params, "the decoded HEIF image does not have the size its header says");
    const auto layout = alpha ? TLibraryLayout::llRgba : TLibraryLayout::llRgb;
    for (int y = 0; y < height; ++y)
        StoreLibraryRow(plane + std::size_t(y) * std::size_t(stride), layout, decoded, y);
    // This reports the bit depth stored in the file, not the depth of the rows handed on.
    params.BitsPerSample = heif_image_handle_get_luma_bits_per_pixel(handle.get());
    params.SamplesPerPixel = alpha ? 4 : 3;
    bitmap = std::move(decoded);
    return true;
}

// The images of one file through one parsed context.
class HeifSequence final : public TImageSequence {
public:
    // Only a view of the bytes is kept, so the caller's data must outlive the sequence and its
    // context.
    explicit HeifSequence(std::span<const std::uint8_t> data) : data_(data) {}

    TReadResult Read(TImageBitmap& bitmap, TImageParams& params) override {
        // The file is parsed on the first Read, and again whenever MaxPixels differs from the
        // limit the open context was built with.
        if (!context_ || maxPixels_ != params.MaxPixels) {
            std::string reason;
            maxPixels_ = params.MaxPixels;
            context_ = Open(data_, maxPixels_, reason);
            if (!context_)
                return ReadFailed(params, reason);
            ids_ = ImageIds(context_.get());
        }
        params.ImageCount = int(ids_.size());
        // Index 0 is the primary image, because ImageIds puts it first.
        const int wanted = params.ImageIndex();
        if (wanted < 0 || wanted >= int(ids_.size()))
            return ReadFailed(params, "the file has no image " + std::to_string(wanted + 1));
        return Decode(context_.get(), ids_[std::size_t(wanted)], bitmap, params);
    }

private:
    std::span<const std::uint8_t> data_;
    ContextPtr context_;
    std::vector<heif_item_id> ids_;
    // The MaxPixels value that context_ was opened with.
    std::uint64_t maxPixels_ = 0;
};

std::unique_ptr<TImageSequence> OpenHeifSequence(std::span<const std::uint8_t> data) {
    return std::make_unique<HeifSequence>(data);
}

// A sequence is built just for this call, so each call parses the file again.
TReadResult ReadHeif(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                     TImageParams& params) {
    HeifSequence images(data);
    return images.Read(bitmap, params);
}

// Gives the primary image's size under the default pixel limit, without decoding any pixels.
bool HeifSize(std::span<const std::uint8_t> data, int& width, int& height) {
    std::string reason;
    ContextPtr context = Open(data, kDefaultMaxPixels, reason);
    heif_image_handle* raw = nullptr;
    if (!context ||
        heif_context_get_primary_image_handle(context.get(), &raw).code != heif_error_Ok)
        return false;
    HandlePtr handle(raw);
    width = heif_image_handle_get_width(handle.get());
    height = heif_image_handle_get_height(handle.get());
    return width > 0 && height > 0;
}

// Returns 0 when the file cannot be opened.
int CountHeifImages(std::span<const std::uint8_t> data) {
    std::string reason;
    ContextPtr context = Open(data, kDefaultMaxPixels, reason);
    return context ? int(ImageIds(context.get()).size()) : 0;
}

// HEIF and AVIF share every function, because libheif reads both.
const TImageReader kHeif{ImageFileType::iftHEIF, ReadHeif, HeifSize, OpenHeifSequence,
                         CountHeifImages};
const TImageReader kAvif{ImageFileType::iftAVIF, ReadHeif, HeifSize, OpenHeifSequence,
                         CountHeifImages};

} // namespace
} // namespace zembrask::image

ZEMBRASK_CODEC_MODULE(nullptr, &zembrask::image::kHeif, &zembrask::image::kAvif)

/*
 * Wraps HarfBuzz's subsetter in unique_ptr owners, so every early return releases whatever blob,
 * face and input exist by then. SubsetFont lays a read-only blob over the caller's bytes, opens
 * the first face in it, and fills a subset input with the requested code points and the tables to
 * drop. It then copies the bytes of the face hb-subset returns into a vector the caller owns.
 */
#include "platform/font_subsetter.h"

#include <hb-subset.h>
#include <hb.h>
#include <memory>

namespace zembrask::platform {
namespace {

struct BlobFree {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct FaceFree {
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct InputFree {
    void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobFree>;
using Face = std::unique_ptr<hb_face_t, FaceFree>;
using Input = std::unique_ptr<hb_subset_input_t, InputFree>;

} // namespace

std::optional<std::vector<std::uint8_t>> SubsetFont(std::span<const std::uint8_t> fontData,
                                                    std::span<const char32_t> chars,
                                                    SubsetCmap /*cmap*/) {
    // hb-subset writes both the Unicode-platform and the Windows Unicode subtables, so
    // either request is served by the same font.
    if (fontData.empty() || fontData.size() > 0x7FFFFFFF)
        return std::nullopt;
    // Read-only mode with no destroy callback: the blob refers to fontData without copying it, so
    // it must not outlive this call. The size bound above keeps the cast to unsigned exact.
    Blob blob(hb_blob_create_or_fail(reinterpret_cast<const char*>(fontData.data()),
                                     unsigned(fontData.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                     nullptr));
    if (!blob)
        return std::nullopt;
    Face face(hb_face_create(blob.get(), 0));
    // A face with no glyphs is taken as data HarfBuzz could not read as a font.
    if (!face || hb_face_get_glyph_count(face.get()) == 0)
        return std::nullopt;
    Input input(hb_subset_input_create_or_fail());
    if (!input)
        return std::nullopt;
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (char32_t ch : chars)
        hb_set_add(unicodes, hb_codepoint_t(ch));
    // The PDF reader uses the glyph outlines and metrics only; layout tables would be dead
    // weight, and a hinted subset keeps hinting.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_DEFAULT);
    for (hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
                         HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n')})
        hb_set_add(hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG), tag);
    Face subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset)
        return std::nullopt;
    Blob out(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(out.get(), &length);
    if (!data || length == 0)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    // The bytes are copied out while the out and subset owners still hold the serialized data,
    // before both release it at return.
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

} // namespace zembrask::platform

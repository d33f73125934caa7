/*
 * Checks each decoded band or tile against the first and starts the streamed output from that
 * first one, sets a decoder up with the plan's components and reduce level, and sizes a gathered
 * row of tiles for the band and tile decoders.
 */
#include "imageinput/jpeg2000_decode.h"

namespace zembrask::image {

bool TJpeg2000Output::Accept(const opj_image_t& part, const TJpeg2000Plan& plan,
                             std::string& reason) {
    if (!CheckComponents(part, reason))
        return false;
    // Only the first part fixes the shape and starts the output; a later part that differs in
    // component count, colour space or precision is refused.
    if (shape) {
        if (TDecodedShape(part) == *shape)
            return true;
        reason = "damaged JPEG 2000 data";
        return false;
    }
    shape.emplace(part);
    const TRowLayout layout = HasAlpha(LayoutOf(part)) ? TRowLayout::Rgba : TRowLayout::Rgb;
    return streamed.Start(plan.Width(), plan.Height(), layout, target, maxPixels, reason);
}

bool OpenForPlan(std::span<const std::uint8_t> data, const TJpeg2000Plan& plan,
                 TOpenedCodestream& open, std::string& reason) {
    if (!OpenCodestream(data, plan.format, plan.openLimit, open, reason, plan.threads))
        return false;
    opj_codec_t* codec = open.codec.get();
    if (plan.chooseComponents) {
        const OPJ_UINT32 shown[] = {0, 1, 2, 3};
        if (!opj_set_decoded_components(codec, 4, shown, OPJ_FALSE)) {
            reason = "the JPEG 2000 components cannot be chosen";
            return false;
        }
    }
    if (plan.reduce > 0 && !opj_set_decoded_resolution_factor(codec, OPJ_UINT32(plan.reduce))) {
        reason = "the JPEG 2000 resolution levels cannot be chosen";
        return false;
    }
    return true;
}

std::uint64_t TileRowBytes(const TJpeg2000Plan& plan) {
    // Four bytes a pixel, as for RGBA rows. For example, a width of 1000 with 512-row tiles at
    // reduce 1 gives 256 rows, so 1000 * 256 * 4 = 1,024,000 bytes.
    return std::uint64_t(plan.Width()) * CeilDivPow2(plan.tileHeight, plan.reduce) * 4;
}

} // namespace zembrask::image

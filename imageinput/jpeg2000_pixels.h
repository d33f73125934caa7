#pragma once
// The samples OpenJPEG decodes (a band or a tile, one 32-bit plane a component) as the 8-bit
// red, green, blue (and alpha) rows the reader hands on.

#include "imageinput/library_pixels.h"

#include <cstdint>
#include <functional>
#include <openjpeg.h>
#include <string>

namespace zembrask::image {

// The components as the reader lays out one row: gray, gray and alpha, colour, colour and alpha.
TLibraryLayout LayoutOf(const opj_image_t& image);

// False with `reason` when a component has no samples to read.
bool CheckComponents(const opj_image_t& image, std::string& reason);

// What every band or tile of an image must share with the first: one that decodes otherwise
// is damaged data.
struct TDecodedShape {
    OPJ_UINT32 numcomps = 0;
    OPJ_COLOR_SPACE colorSpace = OPJ_CLRSPC_UNKNOWN;
    OPJ_UINT32 prec = 0;

    explicit TDecodedShape(const opj_image_t& image)
        : numcomps(image.numcomps), colorSpace(image.color_space), prec(image.comps[0].prec) {}
    bool operator==(const TDecodedShape&) const = default;
};

// `height` rows of `width` pixels of `image`, checked by CheckComponents, each handed to `sink`
// in turn as red, green, blue (and alpha when LayoutOf says so) samples; subsampled components
// take the nearest sample. False as soon as `sink` returns false.
bool ConvertRows(const opj_image_t& image, std::uint32_t width, std::uint32_t height,
                 const std::function<bool(const std::uint8_t*)>& sink);

} // namespace zembrask::image

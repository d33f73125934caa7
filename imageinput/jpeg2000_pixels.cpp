#include "imageinput/jpeg2000_pixels.h"

#include <algorithm>
#include <vector>

namespace zembrask::image {
namespace {

// One component's samples of a decoded band as 0..255, each pixel taking the nearest sample
// of subsampled components.
struct ComponentReader {
    const opj_image_comp_t* comp;
    int shift;                         // right shift for precisions over 8 bits
    int maximum;                       // largest value for precisions up to 8 bits
    int offset;                        // added to signed samples
    std::vector<std::uint32_t> column; // sample column of each pixel of a row

    ComponentReader(const opj_image_comp_t& c, std::size_t width)
        : comp(&c), shift(c.prec > 8 ? int(c.prec) - 8 : 0),
          maximum(c.prec >= 1 && c.prec <= 8 ? (1 << c.prec) - 1 : 255),
          offset(c.sgnd && c.prec >= 1 && c.prec <= 31 ? 1 << (c.prec - 1) : 0), column(width) {
        for (std::size_t x = 0; x < width; ++x)
            column[x] = std::uint32_t(std::min<std::size_t>(x * c.w / width, c.w - 1));
    }

    const OPJ_INT32* Row(std::size_t y, std::size_t height) const {
        return comp->data + std::min<std::size_t>(y * comp->h / height, comp->h - 1) * comp->w;
    }
    std::uint8_t Sample(const OPJ_INT32* row, std::size_t x) const {
        long v = long(row[column[x]]) + offset;
        v = shift ? v >> shift : maximum == 255 ? v : v * 255 / maximum;
        return std::uint8_t(std::clamp(v, 0L, 255L));
    }
};

std::uint8_t Clamp8(double v) {
    return std::uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
}

// Colour components stored as luma and chroma: said by the file, or shown by chroma
// components subsampled against the luma one.
bool IsYcc(const opj_image_t& image) {
    if (image.numcomps < 3)
        return false;
    if (image.color_space == OPJ_CLRSPC_SYCC)
        return true;
    return image.color_space == OPJ_CLRSPC_UNSPECIFIED && image.comps[0].dx == 1 &&
           image.comps[0].dy == 1 && (image.comps[1].dx > 1 || image.comps[1].dy > 1);
}

} // namespace

// The components as the reader lays out one row: gray, gray and alpha, colour, colour and alpha.
TLibraryLayout LayoutOf(const opj_image_t& image) {
    if (image.numcomps >= 4)
        return TLibraryLayout::llRgba;
    if (image.numcomps == 3)
        return TLibraryLayout::llRgb;
    return image.numcomps == 2 ? TLibraryLayout::llGrayAlpha : TLibraryLayout::llGray;
}

bool CheckComponents(const opj_image_t& image, std::string& reason) {
    for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
        const opj_image_comp_t& c = image.comps[i];
        if (!c.data || c.w == 0 || c.h == 0 || c.prec == 0 || c.prec > 31) {
            reason = "a JPEG 2000 component has no usable samples";
            return false;
        }
    }
    return true;
}

bool ConvertRows(const opj_image_t& image, std::uint32_t width, std::uint32_t height,
                 const std::function<bool(const std::uint8_t*)>& sink) {
    const TLibraryLayout layout = LayoutOf(image);
    const int channels = ChannelsOf(layout);
    const bool ycc = IsYcc(image);
    std::vector<ComponentReader> comps;
    for (int i = 0; i < channels; ++i)
        comps.emplace_back(image.comps[i], width);
    const std::size_t step = HasAlpha(layout) ? 4 : 3;
    std::vector<std::uint8_t> row(std::size_t(width) * step);
    const OPJ_INT32* from[4] = {};
    for (std::size_t y = 0; y < height; ++y) {
        for (int c = 0; c < channels; ++c)
            from[c] = comps[std::size_t(c)].Row(y, height);
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t v[4];
            for (int c = 0; c < channels; ++c)
                v[c] = comps[std::size_t(c)].Sample(from[c], x);
            std::uint8_t* p = &row[x * step];
            if (channels <= 2) {
                p[0] = p[1] = p[2] = v[0];
                p[step - 1] = v[channels - 1];
            } else {
                std::copy_n(v, step, p);
            }
            if (ycc) {
                const double Y = p[0], cb = p[1] - 128.0, cr = p[2] - 128.0;
                p[0] = Clamp8(Y + 1.402 * cr);
                p[1] = Clamp8(Y - 0.344136 * cb - 0.714136 * cr);
                p[2] = Clamp8(Y + 1.772 * cb);
            }
        }
        if (!sink(row.data()))
            return false;
    }
    return true;
}

} // namespace zembrask::image

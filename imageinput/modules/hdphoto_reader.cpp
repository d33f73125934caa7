// HD Photo (JPEG XR) through jxrlib, converted by its own format converter to 8-bit RGB.
#ifdef ZEMBRASK_HAVE_JXR

#include "imageinput/codec_module.h"
#include "imageinput/image_reader.h"
#include "imageinput/library_pixels.h"

#include <JXRGlue.h>
#include <vector>

namespace zembrask::image {
namespace {

// The stream over the bytes, the decoder on it and the converter on that, released in
// reverse order whatever happened.
class JxrChain {
public:
    ~JxrChain() {
        if (converter)
            converter->Release(&converter);
        if (decoder)
            decoder->Release(&decoder);
        if (stream)
            stream->Close(&stream);
    }
    WMPStream* stream = nullptr;
    PKImageDecode* decoder = nullptr;
    PKFormatConverter* converter = nullptr;
};

// Output formats asked of the converter, best first.
struct Target {
    const PKPixelFormatGUID* format;
    TLibraryLayout layout;
    bool bgr; // blue first
};
const Target kTargets[] = {
    {&GUID_PKPixelFormat24bppBGR, TLibraryLayout::llRgb, true},
    {&GUID_PKPixelFormat24bppRGB, TLibraryLayout::llRgb, false},
    {&GUID_PKPixelFormat32bppBGRA, TLibraryLayout::llRgba, true},
    {&GUID_PKPixelFormat8bppGray, TLibraryLayout::llGray, false},
};
const Target kWithAlpha{&GUID_PKPixelFormat32bppBGRA, TLibraryLayout::llRgba, true};

// jxrlib converts each stored format to only some targets; the first it takes is used, one
// with alpha when the image has it.
const Target* ChooseTarget(JxrChain& chain) {
    auto takes = [&chain](const Target& t) {
        return chain.converter->Initialize(chain.converter, chain.decoder, nullptr, *t.format) >= 0;
    };
    if (chain.decoder->WMP.bHasAlpha && takes(kWithAlpha))
        return &kWithAlpha;
    for (const Target& t : kTargets)
        if (takes(t))
            return &t;
    return nullptr;
}

bool OpenDecoder(std::span<const std::uint8_t> data, JxrChain& chain) {
    // jxrlib only reads from a memory stream, whatever its signature says.
    if (CreateWS_Memory(&chain.stream, const_cast<std::uint8_t*>(data.data()), data.size()) < 0 ||
        PKImageDecode_Create_WMP(&chain.decoder) < 0)
        return false;
    return chain.decoder->Initialize(chain.decoder, chain.stream) >= 0;
}

TReadResult ReadHdPhoto(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                        TImageParams& params) {
    JxrChain chain;
    if (!OpenDecoder(data, chain))
        return ReadFailed(params, "not a readable HD Photo file");
    I32 width = 0, height = 0;
    if (chain.decoder->GetSize(chain.decoder, &width, &height) < 0)
        return ReadFailed(params, "damaged HD Photo header");
    TImageBitmap decoded;
    if (!AllocateForLibrary(decoded, width, height, false, params.MaxPixels, params))
        return false;
    if (PKCodecFactory_CreateFormatConverter(&chain.converter) < 0)
        return ReadFailed(params, "out of memory");
    const Target* target = ChooseTarget(chain);
    if (!target)
        return ReadFailed(params, "this HD Photo pixel format cannot be converted to RGB");
    const std::size_t rowBytes = std::size_t(width) * std::size_t(ChannelsOf(target->layout));
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(height));
    const PKRect all{0, 0, width, height};
    if (chain.converter->Copy(chain.converter, &all, pixels.data(), U32(rowBytes)) < 0)
        return ReadFailed(params, "damaged HD Photo data");
    if (target->bgr)
        for (std::size_t i = 0; i + 2 < pixels.size(); i += std::size_t(ChannelsOf(target->layout)))
            std::swap(pixels[i], pixels[i + 2]);
    if (HasAlpha(target->layout))
        decoded.EnsureAlphaChannel();
    for (int y = 0; y < height; ++y)
        StoreLibraryRow(&pixels[std::size_t(y) * rowBytes], target->layout, decoded, y);
    params.ImageCount = 1;
    bitmap = std::move(decoded);
    return true;
}

bool HdPhotoSize(std::span<const std::uint8_t> data, int& width, int& height) {
    JxrChain chain;
    I32 w = 0, h = 0;
    if (!OpenDecoder(data, chain) || chain.decoder->GetSize(chain.decoder, &w, &h) < 0 || w <= 0 ||
        h <= 0)
        return false;
    width = w;
    height = h;
    return true;
}

const TImageReader kHdPhoto{ImageFileType::iftHDP, ReadHdPhoto, HdPhotoSize};

} // namespace
} // namespace zembrask::image

ZEMBRASK_CODEC_MODULE(nullptr, &zembrask::image::kHdPhoto)

#endif

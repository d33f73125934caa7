// HD Photo (JPEG XR) through jxrlib, converted by its own format converter to 8-bit RGB.
#ifdef ZEMBRASK_HAVE_JXR

#include "imageinput/codec_module.h"
#include "imageinput/hdphoto_container.h"
#include "imageinput/image_reader.h"
#include "imageinput/library_pixels.h"

#include <JXRGlue.h>
#include <cstdint>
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

// jxrlib decodes into the caller's rows in the stored format and converts them in place, so
// each row holds the wider of the stored and the asked-for pixels; 0 when the stored format
// is unknown or a row would not fit jxrlib's 32-bit stride.
std::size_t RowBytesFor(JxrChain& chain, const Target& target, I32 width) {
    PKPixelFormatGUID stored;
    if (chain.decoder->GetPixelFormat(chain.decoder, &stored) < 0)
        return 0;
    PKPixelInfo info{};
    info.pGUIDPixFmt = &stored;
    if (PixelFormatLookup(&info, LOOKUP_FORWARD) < 0 || info.cbitUnit == 0)
        return 0;
    const std::size_t pixels = std::size_t(width);
    const std::size_t storedBytes = info.bdBitDepth == BD_1
                                        ? (std::size_t(info.cbitUnit) * pixels + 7) / 8
                                        : (std::size_t(info.cbitUnit) + 7) / 8 * pixels;
    // JXRGlue.h defines min and max as macros, so std::max is not used here.
    const std::size_t askedBytes = pixels * std::size_t(ChannelsOf(target.layout));
    const std::size_t bytes = storedBytes > askedBytes ? storedBytes : askedBytes;
    return bytes <= std::size_t{UINT32_MAX} ? bytes : 0;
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
    if (std::string fault = HdPhotoContainerFault(data); !fault.empty())
        return ReadFailed(params, std::move(fault));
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
    const std::size_t rowBytes = RowBytesFor(chain, *target, width);
    if (rowBytes == 0)
        return ReadFailed(params, "this HD Photo pixel format cannot be converted to RGB");
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(height));
    const PKRect all{0, 0, width, height};
    if (chain.converter->Copy(chain.converter, &all, pixels.data(), U32(rowBytes)) < 0)
        return ReadFailed(params, "damaged HD Photo data");
    if (HasAlpha(target->layout))
        decoded.EnsureAlphaChannel();
    const std::size_t channels = std::size_t(ChannelsOf(target->layout));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &pixels[std::size_t(y) * rowBytes];
        if (target->bgr)
            for (std::size_t i = 0; i < std::size_t(width) * channels; i += channels)
                std::swap(row[i], row[i + 2]);
        StoreLibraryRow(row, target->layout, decoded, y);
    }
    params.ImageCount = 1;
    bitmap = std::move(decoded);
    return true;
}

bool HdPhotoSize(std::span<const std::uint8_t> data, int& width, int& height) {
    JxrChain chain;
    I32 w = 0, h = 0;
    if (!HdPhotoContainerFault(data).empty() || !OpenDecoder(data, chain) ||
        chain.decoder->GetSize(chain.decoder, &w, &h) < 0 || w <= 0 || h <= 0)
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

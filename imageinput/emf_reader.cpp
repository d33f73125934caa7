#include "imageinput/image_reader.h"
#include "imageinput/reader_support.h"

namespace zembrask::image {
namespace {

TReadResult ReadEmf(std::span<const std::uint8_t>, TImageBitmap&, TImageParams& params) {
    return ReadFailed(params, "not yet");
}
bool EmfSize(std::span<const std::uint8_t>, int&, int&) {
    return false;
}

} // namespace

const TImageReader kEmfReader{ImageFileType::iftEMF, ReadEmf, EmfSize};

} // namespace zembrask::image

// The readers that live in codec modules, as the program sees them: each call loads the
// module when first needed and goes on to its reader. A module that cannot be loaded makes
// every read of its formats fail with the reason. Modules whose library ends the process on
// damaged input (GDCM and jxrlib assert) are run in a decoder process instead.
#include "imageinput/camera_raw_identify.h"
#include "imageinput/codec_modules.h"
#include "imageinput/isolated_reader.h"
#include "imageinput/reader_support.h"

namespace zembrask::image {
namespace {

template <TCodecModuleId M, ImageFileType T>
TReadResult Read(std::span<const std::uint8_t> data, TImageBitmap& bitmap, TImageParams& params) {
    std::string why;
    const TImageReader* reader = ModuleReader(M, T, why);
    return reader ? reader->Read(data, bitmap, params) : TReadResult(ReadFailed(params, why));
}

template <TCodecModuleId M, ImageFileType T>
bool ReadSize(std::span<const std::uint8_t> data, int& width, int& height) {
    std::string why;
    const TImageReader* reader = ModuleReader(M, T, why);
    return reader && reader->ReadSize(data, width, height);
}

template <TCodecModuleId M, ImageFileType T>
std::unique_ptr<TImageSequence> OpenSequence(std::span<const std::uint8_t> data) {
    std::string why;
    const TImageReader* reader = ModuleReader(M, T, why);
    return reader && reader->OpenSequence ? reader->OpenSequence(data) : nullptr;
}

template <TCodecModuleId M, ImageFileType T>
int CountImages(std::span<const std::uint8_t> data) {
    std::string why;
    const TImageReader* reader = ModuleReader(M, T, why);
    return reader && reader->CountImages ? reader->CountImages(data) : 0;
}

template <TCodecModuleId M, ImageFileType T>
constexpr TImageReader kSingle{T, Read<M, T>, ReadSize<M, T>};

template <TCodecModuleId M, ImageFileType T>
constexpr TImageReader kMultiple{T, Read<M, T>, ReadSize<M, T>, OpenSequence<M, T>,
                                 CountImages<M, T>};

template <const TIsolatedFormat& F>
constexpr TImageReader kIsolatedSingle{
    F.type,
    [](std::span<const std::uint8_t> data, TImageBitmap& bitmap, TImageParams& params) {
        return ReadIsolated(F, data, bitmap, params);
    },
    [](std::span<const std::uint8_t> data, int& width, int& height) {
        return ReadSizeIsolated(F, data, width, height);
    }};

template <const TIsolatedFormat& F>
constexpr TImageReader kIsolated{
    F.type,
    [](std::span<const std::uint8_t> data, TImageBitmap& bitmap, TImageParams& params) {
        return ReadIsolated(F, data, bitmap, params);
    },
    [](std::span<const std::uint8_t> data, int& width, int& height) {
        return ReadSizeIsolated(F, data, width, height);
    },
    [](std::span<const std::uint8_t> data) { return OpenIsolatedSequence(F, data); },
    [](std::span<const std::uint8_t> data) { return CountImagesIsolated(F, data); }};

using enum TCodecModuleId;

constexpr TIsolatedFormat kDicomFormat{Dicom, ImageFileType::iftDICOM, "DICOM"};
// jxrlib keeps its assertions and crashes on damaged entropy-coded data.
constexpr TIsolatedFormat kHdPhotoFormat{HdPhoto, ImageFileType::iftHDP, "HD Photo"};

} // namespace

const TImageReader kHeifReader = kMultiple<Heif, ImageFileType::iftHEIF>;
const TImageReader kAvifReader = kMultiple<Heif, ImageFileType::iftAVIF>;
const TImageReader kJxlReader = kSingle<Jxl, ImageFileType::iftJXL>;
const TImageReader kDicomReader = kIsolated<kDicomFormat>;
const TImageReader kCameraRawReader = kSingle<CameraRaw, ImageFileType::iftRAW>;
const TImageReader kWmfReader = kSingle<Wmf, ImageFileType::iftWMF>;
const TImageReader kHdPhotoReader = kIsolatedSingle<kHdPhotoFormat>;

bool IdentifyCameraRaw(ByteSource& source) {
    std::string why;
    const TCodecModule* module = CodecModule(CameraRaw, why);
    return module && module->identify && module->identify(source);
}

} // namespace zembrask::image

// The API's image operations on the selected document.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_ids.h"
#include "pdfengine/pdf_image.h"

#include <fstream>
#include <iterator>

namespace zembrask::pdf {
namespace {

TPartPtr<TPDFImage> ToPart(std::unique_ptr<TPDFImage> image) {
    // Moves ownership out of the unique_ptr into the part pointer the document keeps, freed with
    // plain delete.
    return TPartPtr<TPDFImage>(image.release(),
                               TPartDeleter<TPDFImage>{[](TPDFImage* p) { delete p; }});
}

std::vector<std::uint8_t> ReadAll(std::istream& stream) {
    // Flags are cleared and the stream is rewound so all of it is read from the start, even after
    // an earlier read reached its end.
    stream.clear();
    stream.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream),
                                    std::istreambuf_iterator<char>()};
    // It is rewound again afterwards, leaving the caller's stream at its start with clear flags.
    stream.clear();
    stream.seekg(0, std::ios::beg);
    return bytes;
}

} // namespace

template <typename Make>
std::int32_t TOrvenPDF::AddImageMadeBy(Make make) {
    try {
        TPDFDocument& doc = *FSelDoc;
        // make gets the document's structure, whether the document compresses images, and a fresh
        // name; a null result returns 0 with nothing added.
        auto image =
            make(*doc.FStructure, doc.FCompressImages != 0, "OrvenPDFIm" + MakeUniqueSuffix());
        if (!image)
            return 0;
        // Images holding 16-bit samples raise the document's minimum PDF version to 1.5.
        if (image->FContains16Bit)
            doc.SetMinimumVersion("1.5");
        TPDFImage* raw = image.get();
        doc.FImages.push_back(ToPart(std::move(image)));
        // The new image becomes the selected one; the selected font is left alone.
        FSelImage = raw;
        return HandleOf(raw, THandleKind::hkImage, &doc);
    } catch (const std::exception&) {
        return 0;
    }
}

std::int32_t TOrvenPDF::AddImageFromBytes(std::span<const std::uint8_t> bytes, int options) {
    return AddImageMadeBy([&](TPDFStructure& store, bool compress, const std::string& name) {
        return CreateImage(store, bytes, options, compress, name);
    });
}

std::int32_t TOrvenPDF::AddJpegImageAsFiled(std::span<const std::uint8_t> bytes) {
    return AddImageMadeBy([&](TPDFStructure& store, bool compress, const std::string& name) {
        // Bytes are used only when they are detected as JPEG and a source can be built from their
        // markers; anything else gives null and so handle 0.
        auto source = DetectImageType(bytes) == TPDFImageType::itJPEG
                          ? JpegImageSourceByMarker(bytes)
                          : std::nullopt;
        return source ? CreateImageFromSource(store, std::move(*source), compress, name) : nullptr;
    });
}

std::int32_t TOrvenPDF::AddJpegFileAsFiled(const std::filesystem::path& file) {
    return AddImageMadeBy([&](TPDFStructure& store, bool compress, const std::string& name) {
        auto source = JpegFileImageSource(file);
        return source ? CreateImageFromSource(store, std::move(*source), compress, name) : nullptr;
    });
}

std::int32_t TOrvenPDF::AddImageFromSamples(const TPDFSampleImage& samples) {
    return AddImageMadeBy([&](TPDFStructure& store, bool compress, const std::string& name) {
        auto source = SampleImageSource(samples);
        return source ? CreateImageFromSource(store, std::move(*source), compress, name) : nullptr;
    });
}

std::int32_t TOrvenPDF::AddCcittImage(const TPDFCcittImage& ccitt) {
    return AddImageMadeBy([&](TPDFStructure& store, bool compress, const std::string& name) {
        auto source = CcittImageSource(ccitt);
        return source ? CreateImageFromSource(store, std::move(*source), compress, name) : nullptr;
    });
}

std::int32_t TOrvenPDF::AddFlateImage(TPDFFlateImage& flate) {
    return AddImageMadeBy([&](TPDFStructure& store, bool compress, const std::string& name) {
        // flate is passed as an rvalue, so FlateImageSource may take over the contents of the
        // caller's object.
        auto source = FlateImageSource(std::move(flate));
        return source ? CreateImageFromSource(store, std::move(*source), compress, name) : nullptr;
    });
}

std::int32_t TOrvenPDF::AddImageFromStream(std::istream& stream, int options) {
    try {
        // An exception from reading the stream or from adding the image gives 0.
        const auto bytes = ReadAll(stream);
        return AddImageFromBytes(bytes, options);
    } catch (const std::exception&) {
        return 0;
    }
}

std::int32_t TOrvenPDF::AddImageFromFile(const std::filesystem::path& fileName, int options) {
    try {
        std::ifstream file(fileName, std::ios::binary);
        if (!file)
            return 0;
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        // Only bad() counts as a read failure; reaching the end of the file is how the read stops.
        if (file.bad())
            return 0;
        return AddImageFromBytes(bytes, options);
    } catch (const std::exception&) {
        return 0;
    }
}

// Resolves a handle to an image the selected document still owns: the kind must be image, the
// handle's document must be the selected one, and the image must still be in FImages. Returning
// the list's own pointer gives a non-const image without a cast.
TPDFImage* TOrvenPDF::ImageOfSelected(std::int32_t handle) const {
    auto* image = static_cast<const TPDFImage*>(ObjectOf(handle, THandleKind::hkImage));
    if (!image || DocumentOfHandle(handle) != FSelDoc)
        return nullptr;
    for (auto& owned : FSelDoc->FImages)
        if (owned.get() == image)
            return owned.get();
    return nullptr;
}

int TOrvenPDF::SelectImage(std::int32_t handle) {
    TPDFImage* image = ImageOfSelected(handle);
    if (!image)
        return 0;
    FSelImage = image;
    return 1;
}

std::int32_t TOrvenPDF::SelectedImage() {
    // Gives 0 when no image is selected; otherwise it gives the handle the image already had,
    // since HandleOf reuses slots.
    return FSelImage ? HandleOf(FSelImage, THandleKind::hkImage, FSelDoc) : 0;
}

int TOrvenPDF::ImageWidth() {
    // The width and height getters clear the error code; the resolution getters below do not.
    FLastErrorCode = 0;
    return FSelImage ? FSelImage->FWidth : 0;
}

int TOrvenPDF::ImageHeight() {
    FLastErrorCode = 0;
    return FSelImage ? FSelImage->FHeight : 0;
}

int TOrvenPDF::ImageHorizontalResolution() {
    return FSelImage ? FSelImage->FHDPI : 0;
}
int TOrvenPDF::ImageVerticalResolution() {
    return FSelImage ? FSelImage->FVDPI : 0;
}
int TOrvenPDF::ImageResolutionUnits() {
    return FSelImage ? FSelImage->FDPIUnits : 0;
}

int TOrvenPDF::SetImageResolution(int horizontal, int vertical, int units) {
    if (!FSelImage)
        return 0;
    // Values are stored as given, without range checks.
    FSelImage->FHDPI = horizontal;
    FSelImage->FVDPI = vertical;
    FSelImage->FDPIUnits = units;
    return 1;
}

int TOrvenPDF::ImageType() {
    return FSelImage ? static_cast<int>(FSelImage->FImageType) : 0;
}

int TOrvenPDF::ImageCount() {
    FLastErrorCode = 0;
    return static_cast<int>(FSelDoc->FImages.size());
}

std::int32_t TOrvenPDF::GetImageID(int index) {
    // index counts from 1 within the selected document's images.
    if (index < 1 || static_cast<std::size_t>(index) > FSelDoc->FImages.size())
        return 0;
    TPDFImage* image = FSelDoc->FImages[static_cast<std::size_t>(index - 1)].get();
    return HandleOf(image, THandleKind::hkImage, FSelDoc);
}

int TOrvenPDF::ClearImage(std::int32_t handle) {
    TPDFImage* image = ImageOfSelected(handle);
    if (!image)
        return 0;
    // The image stays in the list and its handle stays valid.
    image->Clear();
    return 1;
}

int TOrvenPDF::ReleaseImage(std::int32_t handle) {
    TPDFImage* image = ImageOfSelected(handle);
    if (!image)
        return 0;
    // Releasing the selected image leaves no image selected rather than moving the selection to
    // another one.
    if (FSelImage == image)
        FSelImage = nullptr;
    // Forgetting the handle first makes old handles resolve to null, and an image later allocated
    // at the same address gets a new slot instead of this one.
    ForgetHandle(image);
    auto& images = FSelDoc->FImages;
    for (auto it = images.begin(); it != images.end(); ++it) {
        if (it->get() == image) {
            // Erasing the part pointer frees the image through its deleter.
            images.erase(it);
            break;
        }
    }
    return 1;
}

} // namespace zembrask::pdf

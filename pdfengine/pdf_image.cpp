/*
 * Turns image data into an image XObject stream and a TPDFImage record that points to it. SourceOf
 * picks a decoder from the detected type, and MakeImageXObject fills the stream and its dictionary
 * from the decoded source. CreateImageFromSource copies the source's size, type, DPI and colour
 * space into the record before the source is moved from. It then registers the stream as an
 * indirect object. The record keeps the store and the reference, so Clear can later rewrite that
 * same stream in place.
 */
#include "pdfengine/pdf_image.h"

#include "pdfengine/pdf_structure.h"

namespace zembrask::pdf {
namespace {

TPDFObject* ColourSpaceObject(TPDFStructure& store, const TPDFImageSource& s) {
    if (s.colorSpace != "Indexed")
        return store.NewName(s.colorSpace);
    // The palette holds three bytes per entry, and the highest index is entries − 1. For example,
    // 768 bytes give 255.
    const auto entries = std::int64_t(s.palette.size() / 3);
    return store.NewArray({store.NewName("Indexed"), store.NewName("DeviceRGB"),
                           store.NewNumeric(double(entries - 1)),
                           store.NewString(s.palette, TPDFStringMode::smHex)});
}

TPDFDictionary* PredictorParms(TPDFStructure& store, const TPDFImageSource& s) {
    auto* parms = store.NewDictionary();
    // Colors is written only for the device colour spaces. Columns is the width in pixels.
    parms->Add("Predictor", store.NewNumeric(15));
    if (s.colorSpace == "DeviceGray" || s.colorSpace == "DeviceRGB" || s.colorSpace == "DeviceCMYK")
        parms->Add("Colors", store.NewNumeric(s.predictorColors));
    parms->Add("BitsPerComponent", store.NewNumeric(s.bitsPerComponent));
    parms->Add("Columns", store.NewNumeric(s.width));
    return parms;
}

TPDFDictionary* CcittParms(TPDFStructure& store, const TPDFImageSource& s) {
    auto* parms = store.NewDictionary();
    parms->Add("K", store.NewNumeric(s.ccitt->k));
    parms->Add("Columns", store.NewNumeric(s.width));
    parms->Add("Rows", store.NewNumeric(s.height));
    // BlackIs1 is written only when true.
    if (s.ccitt->blackIs1)
        parms->Add("BlackIs1", store.NewBoolean(true));
    return parms;
}

std::optional<TPDFImageSource> SourceOf(std::span<const std::uint8_t> data, int options,
                                        bool compress) {
    switch (DetectImageType(data)) {
    case TPDFImageType::itJPEG:
        return JpegImageSource(data);
    case TPDFImageType::itPNG:
        return PngImageSource(data);
    case TPDFImageType::itBMP:
        return BmpImageSource(data, compress);
    case TPDFImageType::itGIF:
        return GifImageSource(data);
    case TPDFImageType::itTIFF:
        return TiffImageSource(data, options);
    // Unrecognised types give no source, and CreateImage then returns nullptr.
    default:
        // Metafiles are not converted yet.
        return std::nullopt;
    }
}

} // namespace

TPDFStream* MakeImageXObject(TPDFStructure& store, TPDFImageSource&& s, const std::string& name) {
    // The stream starts empty and takes either the source's file or its data. After this the
    // source's buffers have been moved from.
    auto* stream = store.NewStream("", false);
    if (s.file)
        stream->SetFromFile(std::move(s.file));
    else
        stream->SetStream(std::move(s.data));
    auto* d = stream->Dictionary();
    d->Add("Type", store.NewCommonName("XObject"));
    d->Add("Subtype", store.NewCommonName("Image"));
    d->Add("Width", store.NewNumeric(s.width));
    d->Add("Height", store.NewNumeric(s.height));
    if (s.withName)
        d->Add("Name", store.NewName(name));
    d->Add("ColorSpace", ColourSpaceObject(store, s));
    const bool jpeg = s.type == TPDFImageType::itJPEG;
    // The Decode values are widened to the 64-bit integers that NewIntArray takes.
    const std::vector<std::int64_t> decode(s.decode.begin(), s.decode.end());
    // A JPEG's Decode comes before BitsPerComponent, a bitmap's last.
    if (jpeg && !decode.empty())
        d->Add("Decode", store.NewIntArray(decode));
    d->Add("BitsPerComponent", store.NewNumeric(s.bitsPerComponent));
    if (!s.filter.empty())
        d->Add("Filter", store.NewCommonName(s.filter));
    // When both are present, the PNG predictor parameters win over the CCITT ones.
    if (s.pngPredictors)
        d->Add("DecodeParms", PredictorParms(store, s));
    else if (s.ccitt)
        d->Add("DecodeParms", CcittParms(store, s));
    if (!jpeg && !decode.empty())
        d->Add("Decode", store.NewIntArray(decode));
    return stream;
}

std::unique_ptr<TPDFImage> CreateImage(TPDFStructure& store, std::span<const std::uint8_t> data,
                                       int options, bool compress, const std::string& name) {
    auto source = SourceOf(data, options, compress);
    if (!source)
        return nullptr;
    return CreateImageFromSource(store, std::move(*source), compress, name);
}

std::unique_ptr<TPDFImage> CreateImageFromSource(TPDFStructure& store, TPDFImageSource&& source,
                                                 bool compress, const std::string& name) {
    // Without OnNewIndObj the stream cannot become an indirect object, so no record is made.
    if (!store.OnNewIndObj)
        return nullptr;
    auto image = std::make_unique<TPDFImage>();
    image->FStructure = &store;
    image->FName = name;
    image->FWidth = source.width;
    image->FHeight = source.height;
    image->FImageType = source.type;
    image->FCompress = compress;
    image->FHDPI = source.hdpi;
    image->FVDPI = source.vdpi;
    image->FDPIUnits = source.dpiUnits;
    image->FContains16Bit = source.contains16Bit;
    image->FColorSpace = source.colorSpace;
    // The record fields are copied above because the source is moved from here.
    auto* stream = MakeImageXObject(store, std::move(source), name);
    const auto number = store.OnNewIndObj(stream);
    image->FIndRef = store.NewIndirectRef(number.ObjNum, number.GenNum);
    image->FImageDictionary = stream->Dictionary();
    return image;
}

TPDFStream* TPDFImage::Stream() const {
    // Returns nullptr as well when the referenced object is not a stream.
    return FIndRef ? dynamic_cast<TPDFStream*>(FIndRef->Obj()) : nullptr;
}

void TPDFImage::Clear() {
    auto* stream = Stream();
    if (!stream || !FStructure)
        return;
    auto& store = *FStructure;
    // Three zero bytes are one black 8-bit RGB pixel.
    stream->SetTo(std::string(3, '\0'), false);
    auto* d = stream->Dictionary();
    d->Add("Width", store.NewNumeric(1));
    d->Add("Height", store.NewNumeric(1));
    d->Add("ColorSpace", store.NewName("DeviceRGB"));
    d->Add("BitsPerComponent", store.NewNumeric(8));
    d->Add("ImageMask", store.NewBoolean(false));
    // The colour key ranges 0 to 0 for all three components mask the single black pixel, so
    // nothing is painted.
    d->Add("Mask", store.NewIntArray({0, 0, 0, 0, 0, 0}));
    d->DeleteEntryByKeyName("Decode");
    d->DeleteEntryByKeyName("SMask");
    // Parameters of the filter just removed would describe nothing.
    d->DeleteEntryByKeyName("DecodeParms");
    FWidth = 1;
    FHeight = 1;
}

} // namespace zembrask::pdf

#pragma once
// An image of a document: the record the API addresses by handle and the image XObject it
// made when it was added. The XObject is made once; every drawing refers to it.

#include "pdfengine/pdf_image_source.h"
#include "pdfengine/pdf_objects.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zembrask::pdf {

class TPDFStructure;

class TPDFImage {
public:
    // The image XObject (a stream), or nullptr when FIndRef does not lead to one.
    TPDFStream* Stream() const;
    // Replaces the XObject by an invisible 1 x 1 image; drawings of it then show nothing.
    void Clear();

    std::string FImageData; // the source bytes, kept only with FNeedData
    TPDFStructure* FStructure = nullptr;
    std::string FName;
    TPDFIndRef* FIndRef = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    TPDFDictionary* FImageDictionary = nullptr;
    TPDFDictionary* FPageDict = nullptr;
    TPDFImageType FImageType = TPDFImageType::itUnknown;
    bool FCompress = false;
    bool FCompressFonts = false;
    bool FNeedData = false;
    int FHDPI = 0;
    int FVDPI = 0;
    int FDPIUnits = 0;
    std::uint32_t FFillColor = 0xFFFFFF;
    std::vector<TPDFIndRef*> FIncludedFonts; // resources a metafile image brings along
    std::vector<TPDFIndRef*> FIncludedBitmaps;
    std::vector<TPDFIndRef*> FIncludedGS;
    std::vector<TPDFIndRef*> FIncludedPatterns;
    bool FContains16Bit = false;
    std::string FColorSpace;
    bool FForceInline = false;
};

// Detects the type of data, makes the XObject in the store (an indirect object through its
// OnNewIndObj) and returns the record named `name`; nullptr when the data is of no type the
// engine takes or cannot be read. `compress` is the document's FCompressImages.
std::unique_ptr<TPDFImage> CreateImage(TPDFStructure& store, std::span<const std::uint8_t> data,
                                       int options, bool compress, const std::string& name);

// The same for a source already prepared.
std::unique_ptr<TPDFImage> CreateImageFromSource(TPDFStructure& store, TPDFImageSource&& source,
                                                 bool compress, const std::string& name);

// The XObject stream for a prepared source, not yet an indirect object.
TPDFStream* MakeImageXObject(TPDFStructure& store, TPDFImageSource&& source,
                             const std::string& name);

} // namespace zembrask::pdf

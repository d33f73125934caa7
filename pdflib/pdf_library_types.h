#pragma once
// The application's PDF types, passed to the engine as their ordinals.

#include "platform/spooled_bytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zembrask::pdflib {

// Page width and height in the current page unit.
struct TPageSize {
    double width = 0;
    double height = 0;
};

struct TCharSetRec {
    std::u16string Name;
    std::int32_t ID = 0;
};

enum class TPDFMeasurementUnits { pmuInches, pmuCentimeters, pmuMillimeters };
enum class TPDFPageOrientation { ppoPortrait, ppoLandscape };
enum class TPDFOriginCoord { pocBottomLeft, pocTopLeft, pocTopRight, pocBottomRight };
enum class TPDFTextUnderline { ptuNone, ptuSingle, ptuDouble, ptuStrikeout, ptuOver };
enum class TPDFTextEncoding {
    pteStandard,
    pteMacRoman,
    pteWinAnsi,
    pteDeprecated,
    pteMacExpert,
    pteDoNotSpecify
};
// pes256AES is revision 5; pes256AESAcroX (revision 6) is zembrask-convert's aes-256.
enum class TPDFEncryptStrength { pes40bit, pes128RC4, pes128AES, pes256AES, pes256AESAcroX };
// Decoded samples of an image to be stored losslessly (AddImageFromSamples).
enum class TPDFSampleColour { pscGray, pscRGB, pscCMYK, pscIndexed };
struct TPDFSamples {
    std::int32_t width = 0;
    std::int32_t height = 0;
    TPDFSampleColour colour = TPDFSampleColour::pscRGB;
    std::int32_t bitsPerComponent = 8;
    std::string palette;                // pscIndexed: RGB triples
    const std::uint8_t* rows = nullptr; // height rows, rowStride bytes apart
    std::size_t rowStride = 0;
    std::size_t size = 0;            // bytes at rows
    std::function<bool()> cancelled; // asked every few rows; true gives up the image
};

// 1-bit CCITT fax data stored as it is (AddCcittImage).
struct TPDFCcitt {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t k = -1; // below 0 Group 4, 0 Group 3 1-D, above 0 Group 3 2-D
    bool blackIs1 = false;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// 8- or 16-bit grey or RGB rows deflated already with PNG predictors, one zlib stream
// (AddFlateImage).
struct TPDFFlate {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool grey = false;
    int bitsPerComponent = 8;
    platform::TSpooledBytes data;
};

// A word of an invisible text layer (DrawTextLayer): positions are fractions of the image's
// rectangle, 0, 0 its top-left corner.
struct TPDFTextWord {
    std::u16string text;
    double left = 0, top = 0, right = 0, bottom = 0;
    double baseline = 0;
};

enum class TExecuteStatus { esNone, esFailed, esSuccess, esWorking, esBusy };

} // namespace zembrask::pdflib

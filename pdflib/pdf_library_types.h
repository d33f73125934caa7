#pragma once
// The application's PDF types, passed to the engine as their ordinals.

#include <cstdint>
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

enum class TPDFMeasurementUnits { pmuInchs, pmuCentimeters, pmuMillimeters };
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
enum class TExecuteStatus { esNone, esFailed, esSuccess, esWorking, esBusy };

} // namespace zembrask::pdflib

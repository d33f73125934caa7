#pragma once

#include <cstdint>

namespace zembrask::image {

// The values are stored and compared as plain numbers (the conversion
// checks for 1 and 2), so every value is fixed explicitly.
enum class ImageFileType : std::int32_t {
    iftUnknown = 0,
    iftTIFF = 1,
    iftGIF = 2,
    iftJPEG = 3,
    iftPCX = 4,
    iftBMP = 5,
    iftICO = 6,
    iftCUR = 7,
    iftPNG = 8,
    iftWMF = 9,
    iftEMF = 10,
    iftTGA = 11,
    iftPXM = 12,
    iftJP2 = 13,
    iftJ2K = 14,
    iftAVI = 15,
    iftWBMP = 16,
    iftPS = 17,
    iftPDF = 18,
    iftDCX = 19,
    iftRAW = 20,
    iftBMPRAW = 21,
    iftWMV = 22,
    iftMPEG = 23,
    iftPSD = 24,
    // 25..27 are reserved.
    iftDICOM = 28,
    iftHDP = 29,
    // Formats newer than the list above, read through their reference libraries.
    iftWEBP = 30,
    iftHEIF = 31,
    iftAVIF = 32,
    iftJXL = 33,
};

constexpr std::int32_t ToInt(ImageFileType type) {
    return static_cast<std::int32_t>(type);
}

} // namespace zembrask::image

#pragma once
// 1-bit pixels coded as a CCITT fax image (T.4 or T.6), as a PDF's CCITTFaxDecode takes them.

#include <cstdint>
#include <vector>

namespace zembrask::codecs {

struct CcittData {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int k = -1;                      // below 0: Group 4; 0: Group 3 one-dimensional; above 0: 2-D
    bool blackIs1 = false;           // decoded runs the code calls black are 1 bits (white in gray)
    std::vector<std::uint8_t> bytes; // most significant bit first
};

} // namespace zembrask::codecs

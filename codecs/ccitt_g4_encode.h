#pragma once
// 1-bit rows coded as CCITT Group 4 by libtiff's fax codec.

#include "codecs/ccitt_data.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace zembrask::codecs {

// `height` rows `rowStride` bytes apart, `width` pixels each, most significant bit first,
// 1 = white. False when the sizes do not hold together or libtiff fails.
bool EncodeCcittG4(std::span<const std::uint8_t> rows, std::size_t rowStride, std::uint32_t width,
                   std::uint32_t height, CcittData& out);

// The same a row at a time, so a page need never be held whole: only the coded data grows.
class CcittG4Writer {
public:
    CcittG4Writer();
    ~CcittG4Writer();
    CcittG4Writer(const CcittG4Writer&) = delete;
    CcittG4Writer& operator=(const CcittG4Writer&) = delete;

    bool Start(std::uint32_t width, std::uint32_t height);
    // The next of `height` rows, (width + 7) / 8 bytes.
    bool AddRow(const std::uint8_t* row);
    // After the last row; the writer can then start again.
    bool Finish(CcittData& out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace zembrask::codecs

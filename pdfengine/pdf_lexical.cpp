/*
 * Decodes one run of hex digits into bytes, pairing digits as high and low nibbles. It stops at
 * the first '>' or the end of the input and fails on any byte that is neither white space nor a
 * hex digit.
 */
#include "pdfengine/pdf_lexical.h"

namespace zembrask::pdf {

std::optional<THexRun> DecodeHexRun(std::string_view in, std::string& out) {
    THexRun run;
    int high = -1;
    for (; run.consumed < in.size() && !run.closed; ++run.consumed) {
        const auto c = static_cast<unsigned char>(in[run.consumed]);
        if (c == '>') {
            run.closed = true;
            continue;
        }
        if (IsPdfWhite(c))
            continue;
        const int v = HexDigitValue(c);
        if (v < 0)
            return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    // A leftover digit becomes the high nibble; e.g. a lone A gives 0xA0.
    if (high >= 0)
        out.push_back(static_cast<char>(high * 16));
    return run;
}

} // namespace zembrask::pdf

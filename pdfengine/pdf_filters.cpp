/*
 * Undoes the decoding filters a PDF stream dictionary names, and compresses data with zlib.
 * UndoStreamFilters reads the Filter and DecodeParms entries into an ordered chain of name and
 * parameter pairs. It then passes one working buffer through UndoOne once per link. UndoOne
 * dispatches by full or abbreviated name to FlateDecompress followed by Predict, or to AsciiHex,
 * Ascii85 or RunLength. Each filter's output is held to maxSize, and a failing step stops the
 * chain while leaving its partial result in the buffer.
 */
#include "pdfengine/pdf_filters.h"

#include "pdfengine/pdf_lexical.h"
#include "pdfengine/pdf_objects.h"

#include <cstdint>
#include <cstdlib>
#include <vector>
#include <zlib.h>

namespace zembrask::pdf {

namespace {

// Reverses the DecodeParms Predictor in place. Values up to 1 change nothing and 2 is TIFF
// prediction. Every other value reads PNG rows, each a filter-type byte followed by rowBytes
// bytes. Returns false on parameters out of range or an unknown PNG row type.
bool Predict(std::string& data, std::int64_t predictor, std::int64_t colors, std::int64_t bpc,
             std::int64_t columns) {
    if (predictor <= 1)
        return true;
    if (colors < 1 || colors > 32 || columns < 1 || columns > (1 << 24) ||
        (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16))
        return false;
    // bpp is whole bytes per pixel, at least 1, and rowBytes is the packed bytes per row; 3
    // colours at 8 bits over 100 columns give bpp 3 and rowBytes 300.
    std::size_t bpp = static_cast<std::size_t>((colors * bpc + 7) / 8);
    std::size_t rowBytes = static_cast<std::size_t>((colors * bpc * columns + 7) / 8);
    if (predictor == 2) {
        if (bpc != 8)
            return false; // only byte-wise TIFF prediction is met in practice
        // Each byte adds the byte one pixel to its left, working forwards so that byte is already
        // restored; a trailing partial row is left as it is.
        for (std::size_t row = 0; row + rowBytes <= data.size(); row += rowBytes)
            for (std::size_t i = bpp; i < rowBytes; ++i)
                data[row + i] = static_cast<char>(data[row + i] + data[row + i - bpp]);
        return true;
    }
    std::string out;
    // prev starts as zeros, so the first row's Up, Average and Paeth predictors see a row of zeros
    // above it.
    std::vector<std::uint8_t> prev(rowBytes, 0), cur(rowBytes);
    std::size_t pos = 0;
    while (pos < data.size()) {
        int type = static_cast<std::uint8_t>(data[pos++]);
        // A short last row takes only the bytes that remain, and the rest of cur stays zero.
        std::size_t n = std::min(rowBytes, data.size() - pos);
        std::fill(cur.begin(), cur.end(), 0);
        for (std::size_t i = 0; i < n; ++i)
            cur[i] = static_cast<std::uint8_t>(data[pos + i]);
        pos += n;
        // Left comes from cur, already decoded earlier in this row, and Up comes from the decoded
        // previous row.
        for (std::size_t i = 0; i < rowBytes; ++i) {
            int left = i >= bpp ? cur[i - bpp] : 0;
            int up = prev[i];
            int upLeft = i >= bpp ? prev[i - bpp] : 0;
            int add = 0;
            switch (type) {
            case 0:
                break;
            case 1:
                add = left;
                break;
            case 2:
                add = up;
                break;
            case 3:
                // Integer halving floors, so left 5 and up 8 add 6.
                add = (left + up) / 2;
                break;
            // Paeth picks the neighbour nearest to left + up - upLeft, with ties going to left,
            // then up; left 10, up 20 and upLeft 15 give p 15 with distances 5, 5 and 0, so upLeft
            // is added.
            case 4: {
                int p = left + up - upLeft;
                int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
                add = (pa <= pb && pa <= pc) ? left : (pb <= pc ? up : upLeft);
                break;
            }
            default:
                return false;
            }
            // The sum wraps modulo 256 through the uint8_t cast.
            cur[i] = static_cast<std::uint8_t>(cur[i] + add);
        }
        // Only the n real bytes are kept, so the output drops each row's type byte and is never
        // longer than the input.
        out.append(reinterpret_cast<const char*>(cur.data()), n);
        prev = cur;
    }
    data.swap(out);
    return true;
}

bool AsciiHex(std::string_view in, std::string& out) {
    out.clear();
    // Fails when DecodeHexRun yields no value.
    return DecodeHexRun(in, out).has_value();
}

// Folds each five characters from '!' to 'u' into a 32-bit group, written as four big-endian
// bytes. Whitespace is skipped, '~' ends the data, and 'z' at a group boundary stands for four
// zero bytes.
bool Ascii85(std::string_view in, std::string& out) {
    out.clear();
    std::uint32_t tuple = 0;
    int count = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '~')
            break;
        if (IsPdfWhite(static_cast<unsigned char>(c)))
            continue;
        if (c == 'z' && count == 0) {
            out.append(4, '\0');
            continue;
        }
        if (c < '!' || c > 'u')
            return false;
        tuple = tuple * 85 + static_cast<std::uint32_t>(c - '!');
        if (++count == 5) {
            for (int k = 3; k >= 0; --k)
                out.push_back(static_cast<char>((tuple >> (8 * k)) & 0xFF));
            tuple = 0;
            count = 0;
        }
    }
    // A lone final character carries less than one byte, so it is rejected.
    if (count == 1)
        return false;
    // A partial group is padded with 'u' (84) to five digits and yields count - 1 bytes, so three
    // leftover characters give two bytes.
    if (count > 1) {
        for (int k = count; k < 5; ++k)
            tuple = tuple * 85 + 84;
        for (int k = 0; k < count - 1; ++k)
            out.push_back(static_cast<char>((tuple >> (8 * (3 - k))) & 0xFF));
    }
    return true;
}

// Each length byte 0..127 copies the next length + 1 bytes, and 129..255 repeats the next byte 257
// - length times (254 gives three copies); 128 ends the data. The size is checked before every
// append, so out never passes maxSize.
bool RunLength(std::string_view in, std::size_t maxSize, std::string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < in.size()) {
        int len = static_cast<std::uint8_t>(in[i++]);
        if (len == 128)
            break;
        std::size_t n = len < 128 ? std::size_t(len) + 1 : std::size_t(257 - len);
        if (out.size() + n > maxSize)
            return false;
        if (len < 128) {
            if (i + n > in.size())
                return false;
            out.append(in.substr(i, n));
            i += n;
        } else {
            if (i >= in.size())
                return false;
            out.append(n, in[i++]);
        }
    }
    return true;
}

std::int64_t ParmInt(const TPDFDictionary* parms, std::string_view key, std::int64_t def) {
    return parms ? parms->IntValue(key, def) : def;
}

// Applies one filter to data in place; an unknown name fails and leaves data untouched.
bool UndoOne(std::string_view filter, const TPDFDictionary* parms, std::string& data,
             std::size_t maxSize) {
    std::string out;
    if (filter == "FlateDecode" || filter == "Fl") {
        if (!FlateDecompress(data, maxSize, out)) {
            data.swap(out); // what inflated before the error or the limit
            return false;
        }
        data.swap(out);
        // Absent DecodeParms entries default to Predictor 1, which makes Predict a no-op.
        return Predict(data, ParmInt(parms, "Predictor", 1), ParmInt(parms, "Colors", 1),
                       ParmInt(parms, "BitsPerComponent", 8), ParmInt(parms, "Columns", 1));
    }
    bool ok = false;
    if (filter == "ASCIIHexDecode" || filter == "AHx")
        ok = AsciiHex(data, out);
    else if (filter == "ASCII85Decode" || filter == "A85")
        ok = Ascii85(data, out);
    else if (filter == "RunLengthDecode" || filter == "RL")
        ok = RunLength(data, maxSize, out);
    if (ok)
        data.swap(out);
    // ASCIIHex and ASCII85 output is only checked against the limit here, after decoding.
    return ok && data.size() <= maxSize;
}

} // namespace

std::string FlateCompress(std::string_view data) {
    // compressBound gives the worst-case size, so one compress2 call fits. The buffer is then cut
    // to the real length, or an empty string is returned on error.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                       Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// Inflates in 16 KiB chunks until inflate stops returning Z_OK. A chunk that would take out past
// maxSize is not appended and makes the result false. Z_BUF_ERROR means the input ended early,
// which still counts as success with the partial output.
bool FlateDecompress(std::string_view data, std::size_t maxSize, std::string& out) {
    out.clear();
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    char buf[16384];
    int rc = Z_OK;
    bool ok = true;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        std::size_t got = sizeof buf - zs.avail_out;
        if (out.size() + got > maxSize) {
            ok = false;
            break;
        }
        out.append(buf, got);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break; // input ended before the stream did: keep what we have
    }
    inflateEnd(&zs);
    return ok && (rc == Z_STREAM_END || rc == Z_BUF_ERROR);
}

bool UndoStreamFilters(const TPDFDictionary& dict, std::string_view data, std::size_t maxSize,
                       std::string& out) {
    // out is filled before any check, so even a failure leaves the input, capped at maxSize, as
    // the result.
    out.assign(data.substr(0, std::min(data.size(), maxSize)));
    if (data.size() > maxSize)
        return false;
    // The abbreviated keys F and DP serve when the full keys are absent.
    TPDFObject* filter = dict.FindValueByKeyName("Filter", true);
    if (!filter)
        filter = dict.FindValueByKeyName("F", true);
    TPDFObject* parms = dict.FindValueByKeyName("DecodeParms", true);
    if (!parms)
        parms = dict.FindValueByKeyName("DP", true);
    if (!filter)
        return true;
    std::vector<std::pair<const TPDFName*, const TPDFDictionary*>> chain;
    // A single filter name pairs with a DecodeParms dictionary. An array pairs each name with the
    // parameter entry at the same index, and non-dictionary entries give no parameters.
    if (auto* name = dynamic_cast<TPDFName*>(filter)) {
        chain.emplace_back(name, dynamic_cast<TPDFDictionary*>(parms));
    } else if (auto* list = dynamic_cast<TPDFArray*>(filter)) {
        auto* parmList = dynamic_cast<TPDFArray*>(parms);
        for (std::size_t i = 0; i < list->GetCount(); ++i) {
            auto* n = dynamic_cast<TPDFName*>(list->ItemFollowed(i));
            if (!n)
                return false;
            chain.emplace_back(
                n, parmList ? dynamic_cast<TPDFDictionary*>(parmList->ItemFollowed(i)) : nullptr);
        }
    } else {
        // A Filter entry that is neither a name nor an array fails.
        return false;
    }
    // Filters are undone in list order, each on the previous one's output, and the first failure
    // stops the chain.
    for (auto& [name, p] : chain)
        if (!UndoOne(name->Value(), p, out, maxSize))
            return false;
    return true;
}

} // namespace zembrask::pdf

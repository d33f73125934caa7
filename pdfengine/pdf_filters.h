#pragma once
// Stream filters: zlib compression for writing, and undoing the filters a stream names.

#include <cstddef>
#include <string>
#include <string_view>

namespace zembrask::pdf {

class TPDFDictionary;

// A zlib stream (header, deflate data, Adler-32) at zlib's default level.
std::string FlateCompress(std::string_view data);

// Inflates a zlib stream into out; false when the data is broken or would exceed maxSize.
// A stream cut short still leaves what could be inflated in out.
bool FlateDecompress(std::string_view data, std::size_t maxSize, std::string& out);

// Undoes the Filter/DecodeParms chain of a stream dictionary (FlateDecode with predictors,
// ASCIIHexDecode, ASCII85Decode, RunLengthDecode). out holds what could be undone; the
// result is false when a filter is unknown, its data broken, or the size limit reached.
bool UndoStreamFilters(const TPDFDictionary& dict, std::string_view data, std::size_t maxSize,
                       std::string& out);

} // namespace zembrask::pdf

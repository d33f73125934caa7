#pragma once
// The payload of a drag of image-list rows: which list the rows belong to and their numbers,
// as text ("<list> <row> <row> ..."). Drags can come from anywhere, so reading trusts nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::app {

std::string FormatDraggedRows(std::uint64_t list, const std::vector<int>& rows);

// The rows of `payload` that exist in a list of `rowCount` rows, sorted, each once; empty when
// the payload is damaged or names another list.
std::vector<int> ParseDraggedRows(std::string_view payload, std::uint64_t list, int rowCount);

} // namespace zembrask::app

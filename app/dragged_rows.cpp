/*
 * Writes and reads the space-separated text payload of row drags. Reading is strict. Only single
 * numbers separated by spaces are accepted, and the first must equal the list id. Out-of-range
 * rows are dropped, and the result is sorted with duplicates removed.
 */
#include "app/dragged_rows.h"

#include <algorithm>
#include <charconv>

namespace zembrask::app {

namespace {

// Skips leading spaces, parses one number and consumes it. It fails on no digits, on overflow, or
// on a number followed by anything but a space or the end, such as "3x".
template <class T>
bool ReadNumber(std::string_view& text, T& value) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return text.empty() || text.front() == ' ';
}

} // namespace

std::string FormatDraggedRows(std::uint64_t list, const std::vector<int>& rows) {
    std::string text = std::to_string(list);
    for (int row : rows)
        text += ' ' + std::to_string(row);
    return text;
}

std::vector<int> ParseDraggedRows(std::string_view payload, std::uint64_t list, int rowCount) {
    std::uint64_t from = 0;
    if (!ReadNumber(payload, from) || from != list)
        return {};
    std::vector<int> rows;
    // A trailing space counts as damage: the spaces are skipped, nothing is left to parse, and the
    // whole payload is rejected.
    while (!payload.empty()) {
        int row = -1;
        if (!ReadNumber(payload, row))
            return {};
        // For list 7 with rowCount 3, the payload "7 2 5 0" drops 5 and gives [0, 2].
        if (row >= 0 && row < rowCount)
            rows.push_back(row);
        // A list holds each row once; more numbers than rows is no drag of ours.
        if (rows.size() > static_cast<std::size_t>(std::max(rowCount, 0)))
            return {};
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace zembrask::app

#pragma once
// The names that exist at most once per store and are shared by every dictionary using them.

#include <array>
#include <optional>
#include <string_view>

namespace zembrask::pdf {

inline constexpr std::array<std::string_view, 31> kCommonNames = {
    "MediaBox", "Length",          "CropBox", "Type",        "Subtype",  "Name",      "Pages",
    "Page",     "Parent",          "Font",    "Contents",    "BaseFont", "PDF",       "Text",
    "ImageB",   "ImageC",          "ImageI",  "Resources",   "ProcSet",  "ExtGState", "Type1",
    "TrueType", "WinAnsiEncoding", "Filter",  "FlateDecode", "Annot",    "URI",       "Goto",
    "XYZ",      "OrvCS",           "OrvenPDF"};

// Position of value in kCommonNames, if it is listed.
inline std::optional<std::size_t> CommonNameIndex(std::string_view value) {
    for (std::size_t i = 0; i < kCommonNames.size(); ++i)
        if (kCommonNames[i] == value)
            return i;
    return std::nullopt;
}

} // namespace zembrask::pdf

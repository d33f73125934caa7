/*
 * Builds the open dialog's filter list from the image format registry. Each readable format
 * becomes a caption with lower-case patterns, and the first pattern of each internal format also
 * goes into the combined list. Fixed entries for all files and for video types are added around
 * them.
 */
#include "imageinput/open_dialog_filter.h"

#include <string_view>

namespace zembrask::image {

namespace {

// Lowers only ASCII A to Z, so "JPG" becomes "*.jpg".
std::string LowerPattern(std::string_view extension) {
    std::string pattern = "*.";
    for (char c : extension) {
        pattern += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return pattern;
}

// Splits on ';', for example "jpg;jpeg" gives "*.jpg" and "*.jpeg". A trailing ';' adds nothing,
// while an empty piece between two separators gives "*.".
std::vector<std::string> Patterns(std::string_view extensions) {
    std::vector<std::string> patterns;
    while (!extensions.empty()) {
        const std::size_t end = extensions.find(';');
        patterns.push_back(LowerPattern(extensions.substr(0, end)));
        extensions =
            end == std::string_view::npos ? std::string_view{} : extensions.substr(end + 1);
    }
    return patterns;
}

} // namespace

std::vector<TOpenDialogFilter> OpenDialogFilters(std::span<const TImageFormatInfo> registry) {
    TOpenDialogFilter common{"Common Graphic Files", {}};
    std::vector<TOpenDialogFilter> formats;
    for (const TImageFormatInfo& record : registry) {
        // The records that pass have a non-empty extension list, which always yields at least one
        // pattern, so front() below has an element.
        if (record.Extensions.empty() || !record.ReadFunction || !record.Readable)
            continue;
        TOpenDialogFilter entry{record.FullName, Patterns(record.Extensions)};
        // The common list takes only the first extension of each format.
        if (record.InternalFormat)
            common.patterns.push_back(entry.patterns.front());
        // JPEG goes before the other formats; if several records are JPEG, the last one read ends
        // up first.
        if (record.FileType == ImageFileType::iftJPEG)
            formats.insert(formats.begin(), std::move(entry));
        else
            formats.push_back(std::move(entry));
    }
    // Video files are offered too; reading one says that videos are not read.
    const std::vector<TOpenDialogFilter> videos = {{"Video for Windows", {"*.avi"}},
                                                   {"Mpeg", {"*.mpeg", "*.mpg"}},
                                                   {"Windows Media Video", {"*.wmv"}}};
    // One pattern per video filter: "*.mpeg" appears only under its own filter.
    common.patterns.insert(common.patterns.end(), {"*.avi", "*.mpg", "*.wmv"});

    std::vector<TOpenDialogFilter> filters = {std::move(common), {"All Files", {"*.*"}}};
    filters.insert(filters.end(), formats.begin(), formats.end());
    filters.insert(filters.end(), videos.begin(), videos.end());
    return filters;
}

std::vector<TOpenDialogFilter> OpenDialogFilters() {
    return OpenDialogFilters(ImageFormatRegistry());
}

} // namespace zembrask::image

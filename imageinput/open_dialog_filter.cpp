#include "imageinput/open_dialog_filter.h"

#include <string_view>

namespace zembrask::image {

namespace {

constexpr std::string_view kVideoCaption = "Video for Windows";
constexpr std::string_view kCommonFilesCaption = "Common Graphic Files";
constexpr std::string_view kAllFilesCaption = "All Files";

std::string LowerPattern(std::string_view extension) {
    std::string pattern = "*.";
    for (char c : extension) {
        pattern += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return pattern;
}

} // namespace

std::string BuildStrFilter(std::span<const TImageFormatInfo> registry) {
    std::string allPatterns;
    std::string entries;
    for (std::size_t i = 0; i < registry.size(); ++i) {
        const TImageFormatInfo& record = registry[i];
        if (record.Extensions.empty() || !record.ReadFunction || !record.Readable) {
            continue;
        }
        std::string_view rest = record.Extensions;
        std::size_t end = rest.find(';');
        std::string pats = LowerPattern(rest.substr(0, end));
        // The "all" list takes only the first extension of each format.
        if (record.InternalFormat) {
            allPatterns += allPatterns.empty() ? pats : ";" + pats;
        }
        while (end != std::string_view::npos) {
            rest = rest.substr(end + 1);
            end = rest.find(';');
            pats += ";" + LowerPattern(rest.substr(0, end));
        }
        const std::string entry = "|" + record.FullName + " (" + pats + ")|" + pats;
        if (record.FileType == ImageFileType::iftJPEG) {
            entries.insert(0, entry);
        } else {
            entries += entry;
        }
    }
    // Video files are offered too; reading one says that videos are not read.
    allPatterns += ";*.avi";
    entries += "|" + std::string(kVideoCaption) + " (*.avi)|*.avi";
    allPatterns += ";*.mpg;*.wmv";
    entries += "|Mpeg (*.mpeg;*.mpg)|*.mpeg;*.mpg|Windows Media Video (*.wmv)|*.wmv";
    return std::string(kCommonFilesCaption) + " (" + allPatterns + ")|" + allPatterns + "|" +
           std::string(kAllFilesCaption) + " (*.*)|*.*" + entries;
}

std::string BuildStrFilter() {
    return BuildStrFilter(ImageFormatRegistry());
}

} // namespace zembrask::image

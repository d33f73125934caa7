/*
 * Turns the paths a user names into the list of images a conversion reads. ExpandInputs takes the
 * inputs in order and expands each folder through ImageFilesInFolder, which keeps files with a
 * readable image extension and sorts them naturally. Every candidate then goes through the
 * caller's whyNotImage check, and rejected or missing paths are passed to `skipped` with a reason.
 */
#include "conversion/input_files.h"

#include "conversion/natural_order.h"
#include "imageinput/image_format_registry.h"

#include <system_error>

namespace zembrask::conversion {

namespace fs = std::filesystem;

std::vector<fs::path> ImageFilesInFolder(const fs::path& folder, const std::locale& locale) {
    std::error_code ec;
    std::vector<fs::path> files;
    // With the error_code overload, a folder that cannot be read yields no entries instead of
    // throwing.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && image::HasReadableImageExtension(entry.path()))
            files.push_back(entry.path());
    SortNaturally(files, locale);
    return files;
}

std::vector<fs::path>
ExpandInputs(const std::vector<std::string>& inputs,
             const std::function<std::string(const fs::path&)>& whyNotImage,
             const std::function<void(const fs::path&, const std::string&)>& skipped) {
    // Looked up once, so every folder in one call sorts by the same locale.
    const std::locale locale = EnvironmentLocale();
    std::vector<fs::path> images;
    auto take = [&](const fs::path& file) {
        const std::string why = whyNotImage(file);
        if (why.empty())
            images.push_back(file);
        else
            skipped(file, why + "; skipped");
    };
    for (const std::string& input : inputs) {
        std::error_code ec;
        fs::path p(input);
        if (fs::is_directory(p, ec)) {
            for (const fs::path& f : ImageFilesInFolder(p, locale))
                take(f);
        } else if (fs::is_regular_file(p, ec)) {
            take(p);
        } else {
            // Anything that is neither a folder nor a regular file ends here, whether it is
            // missing or of another kind.
            skipped(p, "no such file; skipped");
        }
    }
    return images;
}

std::vector<TFileFilter> ImageFileFilters() {
    return image::OpenDialogFilters();
}

} // namespace zembrask::conversion

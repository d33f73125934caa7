/*
 * Detects a conversion whose output path is one of its own input images. InputReplacedByOutput
 * returns nothing unless the save path is an existing regular file and the file-exist mode can
 * write to it. It then tests each image in turn for being that same file.
 */
#include "conversion/output_overlap.h"

#include <system_error>

namespace zembrask::conversion {

namespace fs = std::filesystem;

std::optional<fs::path> InputReplacedByOutput(const TGeneralSettings& general,
                                              const std::vector<fs::path>& images) {
    if (general.savePath.empty() || general.fileExistMode == TFileExistMode::femDefaultName)
        return std::nullopt;
    const fs::path output(general.savePath);
    std::error_code ec;
    // Only an existing file can be an input; folders and new names get fresh files.
    if (!fs::is_regular_file(output, ec))
        return std::nullopt;
    for (const fs::path& image : images) {
        std::error_code same;
        // fs::equivalent compares the underlying files, so another path or a link to the image
        // matches. An error, such as a missing image, counts as no match.
        if (fs::equivalent(output, image, same) && !same)
            return image;
    }
    return std::nullopt;
}

std::string OutputIsInputMessage() {
    return "the output path is this input image, which the PDF would replace; "
           "choose another output";
}

} // namespace zembrask::conversion

#pragma once
// Files and folders named by the user (command arguments, the open dialog, a drop) as the
// list of images to convert.

#include "imageinput/open_dialog_filter.h"

#include <filesystem>
#include <functional>
#include <locale>
#include <string>
#include <vector>

namespace zembrask::conversion {

using TFileFilter = image::TOpenDialogFilter;

// The filters of the dialogs that open images: the formats the image list accepts.
std::vector<TFileFilter> ImageFileFilters();

// A folder's files whose extension is an image format's that can be read, in natural order
// (NaturalLess in the locale given); not recursive. Its other files are passed over.
std::vector<std::filesystem::path> ImageFilesInFolder(const std::filesystem::path& folder,
                                                      const std::locale& locale);

// Files as given; folders as ImageFilesInFolder in the environment's locale. Files that are
// no image we can read (`whyNotImage` gives the reason; empty for an image) are left out and
// reported to `skipped` (a missing file too).
std::vector<std::filesystem::path>
ExpandInputs(const std::vector<std::string>& inputs,
             const std::function<std::string(const std::filesystem::path&)>& whyNotImage,
             const std::function<void(const std::filesystem::path&, const std::string&)>& skipped);

} // namespace zembrask::conversion

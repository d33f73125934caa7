#pragma once
// Where a conversion writes: the output path rules, time-stamped names made unique, the
// default output folder, and whether a conversion can start at all.

#include "conversion/settings.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace zembrask::conversion {

// "yyyymmddhhnnss" of a local time.
std::string TimeStamp(const std::tm& localTime);
std::tm LocalTimeNow();

// The first of name, name_1, name_2 ... (the number before the extension) that no file has.
std::filesystem::path MakeUniqueFileName(const std::filesystem::path& name);

// Documents/Zembrask, created when missing; ~/Zembrask when that cannot be made.
std::filesystem::path GetDefaultOutputFolder();

// The output path names an existing file or folder, or a path whose folder exists; and
// there is at least one image.
bool CanConvert(const std::string& savePath, std::size_t imageCount);

// Single output to a path ending in ".pdf" that is no folder writes that very file.
bool NamesPdfFile(const std::string& savePath, TOutputMode mode);

// Before a conversion: makes the output path a folder when it is none (or, for a PDF file
// name in single output, makes its folder). Returns an empty text or why it cannot start;
// other failures are quiet, the output then goes to the default folder.
std::string PrepareOutputPath(const std::string& savePath, TOutputMode mode);

struct TOutputNameRequest {
    std::string savePath;
    TFileExistMode fileExistMode = TFileExistMode::femOverwrite;
    TOutputMode outputMode = TOutputMode::omSinglePDF;
    std::tm now{};
    // Asked in Confirmation mode whether an existing file may be replaced.
    std::function<bool(const std::filesystem::path&)> askOverwrite;
    // Files this conversion already wrote; never handed out again.
    const std::set<std::filesystem::path>* written = nullptr;
    // Where time-stamped names go when the path is no folder (GetDefaultOutputFolder).
    std::function<std::filesystem::path()> defaultFolder;
};

// The file the next document goes to; empty when nothing is to be written.
std::filesystem::path GetOutputFileName(const TOutputNameRequest& request);

} // namespace zembrask::conversion

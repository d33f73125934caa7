/*
 * Decides which file each PDF of a conversion goes to. GetOutputFileName resolves the save path in
 * this order: an existing file follows the file-exist mode, a folder gets a time-stamped name, a
 * single-output ".pdf" path is used as given, and anything else gets a stamped name in the default
 * folder. The `written` set sends a file already written in this conversion through
 * MakeUniqueFileName. PrepareOutputPath runs first and creates the folders these rules expect.
 */
#include "conversion/output_naming.h"

#include "platform/special_folders.h"

#include <cstdio>
#include <system_error>

namespace zembrask::conversion {

namespace fs = std::filesystem;

std::string TimeStamp(const std::tm& t) {
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. Each modulo keeps a field
    // within its printed width, so the text always fits the buffer.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", (t.tm_year + 1900) % 10000,
                  (t.tm_mon + 1) % 100, t.tm_mday % 100, t.tm_hour % 100, t.tm_min % 100,
                  t.tm_sec % 100);
    return text;
}

std::tm LocalTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

fs::path MakeUniqueFileName(const fs::path& name) {
    std::error_code ec;
    fs::path candidate = name;
    // The number goes before the extension (before ".pdf" for every name we make).
    for (int n = 1; fs::exists(candidate, ec) || fs::is_symlink(candidate, ec); ++n) {
        candidate = name.parent_path() /
                    (name.stem().string() + "_" + std::to_string(n) + name.extension().string());
    }
    return candidate;
}

fs::path GetDefaultOutputFolder() {
    std::error_code ec;
    fs::path folder = platform::DocumentsFolder() / "Zembrask";
    // Failure is not read from ec but found by the is_directory check.
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder, ec))
        return folder;
    folder = platform::HomeFolder() / "Zembrask";
    fs::create_directories(folder, ec);
    // The home fallback is returned whether or not it could be created.
    return folder;
}

bool CanConvert(const std::string& savePath, std::size_t imageCount) {
    if (imageCount == 0 || savePath.empty())
        return false;
    std::error_code ec;
    fs::path p(savePath);
    if (fs::exists(p, ec))
        return true;
    fs::path parent = p.parent_path();
    // A new bare name such as "out.pdf" has an empty parent and is refused, since no folder is
    // known for it.
    return !parent.empty() && fs::is_directory(parent, ec);
}

namespace {

bool EndsWithPdf(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return tail == ".pdf";
}

fs::path StampedName(const fs::path& folder, const std::tm& now) {
    return MakeUniqueFileName(folder / (TimeStamp(now) + ".pdf"));
}

} // namespace

bool NamesPdfFile(const std::string& savePath, TOutputMode mode) {
    std::error_code ec;
    // The extension matches in any case, and an existing folder named "x.pdf" still counts as a
    // folder.
    return mode == TOutputMode::omSinglePDF && EndsWithPdf(savePath) &&
           !fs::is_directory(savePath, ec);
}

std::string PrepareOutputPath(const std::string& savePath, TOutputMode mode) {
    if (savePath.empty())
        return "no output path given";
    std::error_code ec;
    fs::path p(savePath);
    if (fs::is_directory(p, ec))
        return {};
    if (NamesPdfFile(savePath, mode)) {
        if (!p.parent_path().empty())
            fs::create_directories(p.parent_path(), ec);
        return {};
    }
    // Any other path is made a folder, parents included; "out/scans" becomes a folder even when
    // "out" is missing.
    fs::create_directories(p, ec);
    return {};
}

fs::path GetOutputFileName(const TOutputNameRequest& r) {
    std::error_code ec;
    fs::path p(r.savePath);
    auto defaultFolder = [&] {
        return r.defaultFolder ? r.defaultFolder() : GetDefaultOutputFolder();
    };
    if (!r.savePath.empty() && fs::is_regular_file(p, ec)) {
        // One conversion never writes two documents into the same file.
        if (r.written && r.written->count(p))
            return MakeUniqueFileName(p);
        switch (r.fileExistMode) {
        case TFileExistMode::femOverwrite:
            return p;
        case TFileExistMode::femDefaultName:
            return StampedName(p.parent_path(), r.now);
        case TFileExistMode::femConfirmation:
            // With no callback, or a refusal, the path is empty and nothing is written.
            return (r.askOverwrite && r.askOverwrite(p)) ? p : fs::path();
        }
        return {};
    }
    if (!r.savePath.empty() && fs::is_directory(p, ec))
        return StampedName(p, r.now);
    if (NamesPdfFile(r.savePath, r.outputMode)) {
        if (r.written && r.written->count(p))
            return MakeUniqueFileName(p);
        return p;
    }
    // Also reached for an empty save path, and for a non-PDF name that is not a folder.
    return StampedName(defaultFolder(), r.now);
}

} // namespace zembrask::conversion

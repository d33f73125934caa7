#include "conversion/input_files.h"

#include <algorithm>
#include <system_error>

namespace zembrask::conversion {

namespace fs = std::filesystem;

std::vector<fs::path>
ExpandInputs(const std::vector<std::string>& inputs,
             const std::function<std::string(const fs::path&)>& whyNotImage,
             const std::function<void(const fs::path&, const std::string&)>& skipped) {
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
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(p, ec))
                if (entry.is_regular_file(ec))
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files)
                take(f);
        } else if (fs::is_regular_file(p, ec)) {
            take(p);
        } else {
            skipped(p, "no such file; skipped");
        }
    }
    return images;
}

} // namespace zembrask::conversion

// The shell completions offer the files the program reads: every readable extension is in
// the image patterns of the bash and zsh completion of zembrask-convert.

#include "imageinput/image_format_registry.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zembrask::image;

// The record's extensions in lower case.
std::vector<std::string> Extensions(const TImageFormatInfo& record) {
    std::vector<std::string> extensions;
    std::istringstream list(record.Extensions);
    for (std::string extension; std::getline(list, extension, ';');) {
        for (char& c : extension)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        extensions.push_back(extension);
    }
    return extensions;
}

TEST(ShellCompletion, OffersEveryReadableExtension) {
    const auto packaging = zembrask::test::DataPath().parent_path().parent_path() / "packaging";
    for (const char* file : {"completion/zembrask-convert.bash", "completion/_zembrask-convert"}) {
        const std::string text = zembrask::test::ReadText(packaging / file);
        for (const TImageFormatInfo& record : ImageFormatRegistry()) {
            if (!record.Readable)
                continue;
            for (const std::string& extension : Extensions(record)) {
                // An alternative of an (a|b|c) pattern.
                const std::regex alternative("[|'(+]" + extension + "[|')]");
                EXPECT_TRUE(std::regex_search(text, alternative)) << extension << " in " << file;
            }
        }
    }
}

} // namespace

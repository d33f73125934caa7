// The shell completions offer the files the program reads: every readable extension is in
// the image patterns of the bash and zsh completion of zembrask-convert.

#include "imageinput/image_format_registry.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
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

// Whether `word` is an alternative of an (a|b|c) pattern in `text`.
bool HasAlternative(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if (at > 0 && std::string_view("|'(").find(text[at - 1]) != std::string_view::npos &&
            end < text.size() && std::string_view("|')").find(text[end]) != std::string_view::npos)
            return true;
    }
    return false;
}

TEST(ShellCompletion, OffersEveryReadableExtension) {
    const auto packaging = zembrask::test::DataPath() / ".." / ".." / "packaging";
    for (const char* file : {"completion/zembrask-convert.bash", "completion/_zembrask-convert"}) {
        const std::string text = zembrask::test::ReadText(packaging / file);
        for (const TImageFormatInfo& record : ImageFormatRegistry()) {
            if (!record.Readable)
                continue;
            for (const std::string& extension : Extensions(record))
                EXPECT_TRUE(HasAlternative(text, extension)) << extension << " in " << file;
        }
    }
}

} // namespace

// Captions, page numbers and bookmarks as zembrask-convert writes them, read back with
// pdftotext and qpdf --json.
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::cli {
namespace {

namespace fs = std::filesystem;
using test::Quote;

class PageLabelsE2E : public ::testing::Test {
protected:
    // Each test needs all three tools, so the whole fixture skips when any of qpdf, pdftotext or
    // ImageMagick's convert is missing.
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdftotext", "convert"})
            if (!test::HaveTool(tool))
                GTEST_SKIP() << tool << " missing";
    }

    // Makes a plain grey image of the given pixel size in the temporary directory; a failed
    // convert is only recorded, and the path is still returned.
    fs::path Picture(const std::string& name, int width, int height) {
        const fs::path file = dir.path() / name;
        EXPECT_EQ(test::Run("convert -size " + std::to_string(width) + "x" +
                            std::to_string(height) + " xc:gray " + Quote(file))
                      .exitCode,
                  0);
        return file;
    }

    // Quotes each option and file separately, so names with spaces or non-ASCII letters reach the
    // converter whole; the PDF must then pass qpdf --check.
    fs::path Convert(const std::string& name, const std::vector<std::string>& options,
                     const std::vector<fs::path>& files) {
        const fs::path pdf = dir.path() / (name + ".pdf");
        std::string cmd = Quote(std::string(ZEMBRASK_CONVERT)) + " -o " + Quote(pdf);
        for (const std::string& o : options)
            cmd += " " + Quote(o);
        for (const fs::path& f : files)
            cmd += " " + Quote(f);
        const test::CommandResult r = test::Run(cmd);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // A successful run must also print nothing containing "warning", so silent degradations
        // fail the test.
        EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;
        const test::CommandResult check = test::Run("qpdf --check " + Quote(pdf));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        return pdf;
    }

    // The same number for -f and -l limits pdftotext to one page, and "-" sends its text to
    // standard output.
    static std::string PageText(const fs::path& pdf, int page) {
        const std::string n = std::to_string(page);
        return test::Run("pdftotext -f " + n + " -l " + n + " " + Quote(pdf) + " -").output;
    }

    test::TempDir dir;
};

TEST_F(PageLabelsE2E, CaptionsAndPageNumbersReadBack) {
    const fs::path holiday = Picture("holiday.png", 300, 200);
    // A Japanese file name checks that captions keep UTF-8 names intact.
    const fs::path japanese = Picture("夏休み写真.png", 200, 300);
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* page1;
        const char* page2;
    };
    // For "number", the 1x2 grid puts images 1 and 2 on page 1 and image 3 on page 2, so page 2's
    // caption reads "3".
    const Case cases[] = {
        {"name", {"--caption", "name"}, "holiday.png", "夏休み写真.png"},
        {"stem", {"--caption", "stem", "--caption-size", "14"}, "holiday", "夏休み写真"},
        {"number", {"--caption", "number", "--grid", "1x2"}, "1", "3"},
        {"pages", {"--page-numbers", "Page {n} of {N}"}, "Page 1 of 2", "Page 2 of 2"},
        {"pages-ja",
         {"--page-numbers", "{n} / {N} ページ", "--page-numbers-at", "right"},
         "1 / 2 ページ",
         "2 / 2 ページ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fs::path> files = {holiday, japanese};
        // The third file is needed because two images fill a single 1x2 page, which would leave no
        // page 2 to check.
        if (std::string(c.name) == "number")
            files = {holiday, japanese, holiday};
        const fs::path pdf = Convert(c.name, c.options, files);
        EXPECT_NE(PageText(pdf, 1).find(c.page1), std::string::npos) << PageText(pdf, 1);
        EXPECT_NE(PageText(pdf, 2).find(c.page2), std::string::npos) << PageText(pdf, 2);
    }
}

// Captions, page numbers and bookmarks with every page its own document, encrypted.
TEST_F(PageLabelsE2E, LabelsGoWithOtherSettings) {
    const fs::path a = Picture("a.png", 300, 200), b = Picture("b.png", 200, 300);
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    test::WriteText(dir.path() / "owner.txt", "owner secret\n");
    // With --individual, each image becomes its own PDF in the out directory, and the owner
    // password is read from the file written above.
    std::string cmd =
        Quote(std::string(ZEMBRASK_CONVERT)) + " --quiet --individual -o " + Quote(out) +
        " --caption stem --page-numbers '{n}/{N}' --bookmarks --orientation auto --align "
        "center --margin 1cm --encrypt aes-128 --owner-password-file " +
        Quote(dir.path() / "owner.txt") + " " + Quote(a) + " " + Quote(b);
    const test::CommandResult r = test::Run(cmd);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int documents = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        ++documents;
        const std::string text = PageText(entry.path(), 1);
        // Every document has one page, so "{n}/{N}" renders as "1/1".
        EXPECT_NE(text.find("1/1"), std::string::npos) << text;
        // The directory order is unspecified, so either stem is accepted.
        EXPECT_TRUE(text.find('a') != std::string::npos || text.find('b') != std::string::npos);
        // The outline's title is encrypted with the rest and read back.
        const std::string outline =
            test::Run("qpdf --json --json-key=outlines " + Quote(entry.path())).output;
        // The closing quote ties ".png" to the end of a JSON string, which here is the outline
        // title, the file's full name.
        EXPECT_NE(outline.find(".png\""), std::string::npos) << outline;
    }
    EXPECT_EQ(documents, 2);
}

TEST_F(PageLabelsE2E, BookmarksNameEachFileAtItsFirstPage) {
    const fs::path a = Picture("первый.png", 300, 200);
    const fs::path b = Picture("二番目.png", 200, 300);
    const fs::path c = Picture("third.png", 100, 100);
    // Four files on a 1x2 grid give pages {a, b} and {c, a}, matching the expected list below.
    const fs::path pdf = Convert("bookmarks", {"--bookmarks", "--grid", "1x2"}, {a, b, c, a});
    const std::string json = test::Run("qpdf --json --json-key=outlines " + Quote(pdf)).output;
    const std::string pages = test::Run("qpdf --json --json-key=pages " + Quote(pdf)).output;
    // In order: the first two share page 1, the third starts page 2, the fourth too.
    const std::vector<std::pair<std::string, int>> want = {
        {"первый.png", 1}, {"二番目.png", 1}, {"third.png", 2}, {"первый.png", 2}};
    // The search position only moves forward, so the titles must appear in the wanted order.
    std::size_t at = 0;
    for (const auto& [title, page] : want) {
        SCOPED_TRACE(title);
        at = json.find("\"title\": \"" + title + "\"", at);
        ASSERT_NE(at, std::string::npos) << json;
        // This looks back from the title to the nearest page key, relying on that key coming
        // before "title" in each outline entry.
        const std::size_t from = json.rfind("\"destpageposfrom1\": ", at);
        ASSERT_NE(from, std::string::npos);
        // The offset 20 is the length of "\"destpageposfrom1\": ", so atoi starts at the number
        // itself.
        EXPECT_EQ(std::atoi(json.c_str() + from + 20), page);
        // Stepping past the match lets the second "первый.png" find its own, later entry rather
        // than the first one again.
        ++at;
    }
    // QDF output with object streams disabled leaves the catalog as plain text, so /PageMode can
    // be found by a string search.
    EXPECT_NE(test::Run("qpdf --qdf --object-streams=disable " + Quote(pdf) + " -")
                  .output.find("/PageMode /UseOutlines"),
              std::string::npos);
}

} // namespace
} // namespace zembrask::cli

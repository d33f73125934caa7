/*
 * Checks how output PDF names are chosen. A fixed time becomes a stamp name, and clashing names
 * get _1, _2 suffixes. GetOutputFileName resolves a save path from the file-exist mode, the output
 * mode, the files this conversion already wrote and the overwrite answer. PrepareOutputPath and
 * CanConvert are checked for folder creation and for refusing empty paths, missing parents or zero
 * images.
 */
#include "conversion/output_naming.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteText;

// tm_year counts years from 1900 and tm_mon counts from zero, so tm_mon 2 shows as month 03 in the
// stamp.
std::tm March26() {
    std::tm t{};
    t.tm_year = 2019 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 26;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_sec = 15;
    return t;
}

// The stamp runs year to second with no separators. A free name comes back unchanged, and each
// taken name pushes the suffix one higher.
TEST(OutputNaming, TimeStampedNamesAreMadeUnique) {
    EXPECT_EQ(TimeStamp(March26()), "20190326143015");
    TempDir dir;
    fs::path name = dir / "20190326143015.pdf";
    EXPECT_EQ(MakeUniqueFileName(name), name);
    WriteText(name, "");
    EXPECT_EQ(MakeUniqueFileName(name), dir / "20190326143015_1.pdf");
    WriteText(dir / "20190326143015_1.pdf", "");
    EXPECT_EQ(MakeUniqueFileName(name), dir / "20190326143015_2.pdf");
}

class OutputFileName : public ::testing::Test {
protected:
    // Builds one request with the fixed time. askOverwrite records each path it is asked about and
    // returns the given answer, and the default folder lies inside the temp dir.
    fs::path Name(const std::string& savePath, TFileExistMode mode,
                  TOutputMode output = TOutputMode::omSinglePDF, bool answer = true) {
        TOutputNameRequest r;
        r.savePath = savePath;
        r.fileExistMode = mode;
        r.outputMode = output;
        r.now = March26();
        // answer is captured by reference, so this callback must not be used after Name returns.
        r.askOverwrite = [&](const fs::path& p) {
            asked.push_back(p);
            return answer;
        };
        // The shared set lets one conversion see the outputs it already produced.
        r.written = &written;
        r.defaultFolder = [this] { return dir / "default"; };
        return GetOutputFileName(r);
    }
    TempDir dir;
    std::set<fs::path> written;
    std::vector<fs::path> asked;
};

// Overwrite keeps the name, and default-name mode switches to the stamp in the same folder.
// Confirmation asks once and keeps the name on yes, but gives an empty path on no. Naming never
// touches the old file's content.
TEST_F(OutputFileName, ExistingFileByFileExistMode) {
    fs::path existing = dir / "report.pdf";
    WriteText(existing, "old");
    EXPECT_EQ(Name(existing, TFileExistMode::femOverwrite), existing);
    EXPECT_EQ(Name(existing, TFileExistMode::femDefaultName), dir / "20190326143015.pdf");
    EXPECT_EQ(Name(existing, TFileExistMode::femConfirmation), existing);
    EXPECT_EQ(asked, std::vector<fs::path>{existing});
    EXPECT_EQ(Name(existing, TFileExistMode::femConfirmation, TOutputMode::omSinglePDF, false),
              fs::path());
    EXPECT_EQ(test::ReadText(existing), "old");
}

// A file this conversion already wrote gets a suffixed name even in overwrite mode, and
// confirmation never asks about it.
TEST_F(OutputFileName, OneConversionNeverWritesAFileTwice) {
    fs::path existing = dir / "report.pdf";
    WriteText(existing, "");
    written.insert(existing);
    for (auto mode : {TFileExistMode::femOverwrite, TFileExistMode::femConfirmation})
        EXPECT_EQ(Name(existing, mode, TOutputMode::omMultiPDF), dir / "report_1.pdf");
    EXPECT_TRUE(asked.empty());
}

// An existing folder gets a stamp name inside it, suffixed once that name is taken. A path whose
// parent does not exist falls back to the default folder.
TEST_F(OutputFileName, FoldersGetTimeStampedNames) {
    EXPECT_EQ(Name(dir.path().string(), TFileExistMode::femOverwrite), dir / "20190326143015.pdf");
    WriteText(dir / "20190326143015.pdf", "");
    EXPECT_EQ(Name(dir.path().string(), TFileExistMode::femOverwrite),
              dir / "20190326143015_1.pdf");
    // No such file or folder: the default folder.
    EXPECT_EQ(Name((dir / "nowhere" / "out").string(), TFileExistMode::femOverwrite),
              dir / "default" / "20190326143015.pdf");
}

// In single output a name ending in .PDF, upper-case included, is the file itself: preparing
// creates its parent folder but not the file.
TEST_F(OutputFileName, PdfNameInSingleOutputIsTheFileItself) {
    std::string target = (dir / "new" / "album.PDF").string();
    EXPECT_EQ(PrepareOutputPath(target, TOutputMode::omSinglePDF), "");
    EXPECT_TRUE(fs::is_directory(dir / "new"));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(Name(target, TFileExistMode::femOverwrite), fs::path(target));

    // In individual output the same name becomes a folder for time-stamped files.
    std::string folder = (dir / "each.pdf").string();
    // In multi output the same kind of name is created as a folder, and stamped files go inside
    // it.
    EXPECT_EQ(PrepareOutputPath(folder, TOutputMode::omMultiPDF), "");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Name(folder, TFileExistMode::femOverwrite, TOutputMode::omMultiPDF),
              dir / "each.pdf" / "20190326143015.pdf");
    // An empty path yields a non-empty error text.
    EXPECT_NE(PrepareOutputPath("", TOutputMode::omSinglePDF), "");
}

TEST(OutputNaming, CanConvert) {
    TempDir dir;
    WriteText(dir / "file.pdf", "");
    struct Case {
        std::string path;
        std::size_t images;
        bool want;
    };
    // Conversion needs at least one image and a target that is an existing folder, an existing
    // file or a new file in an existing folder. An empty path or a missing parent fails.
    const Case cases[] = {
        {dir.path().string(), 1, true},        {(dir / "file.pdf").string(), 3, true},
        {(dir / "new.pdf").string(), 1, true}, {(dir / "missing" / "new.pdf").string(), 1, false},
        {dir.path().string(), 0, false},       {"", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanConvert(c.path, c.images), c.want) << c.path << " " << c.images;
}

} // namespace
} // namespace zembrask::conversion

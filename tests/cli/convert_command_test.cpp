/*
 * Tests the convert command by running RunConvertCommand in-process, with standard output and
 * error captured in string streams and standard input fed from a string. Each factory call hands
 * the command a FakeBackend that copies the fixture's reader.files, so files registered through
 * Image() or reader.files before a run are the images that run knows. Effective reads the settings
 * back by prepending --save-profile and loading the profile it writes. The last test runs the
 * built binary instead.
 */
#include "cli/convert_command.h"
#include "conversion/conversion_fakes.h"
#include "conversion/page_sizes.h"
#include "conversion/profile_file.h"
#include "support/test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace zembrask::cli {
namespace {

using namespace conversion;
using namespace conversion::test_fakes;
using test::TempDir;

// Backend whose reader, encoder and PDF writer are fakes. The test keeps a raw pointer to the last
// PDF it creates, while the command owns that PDF through the returned unique_ptr.
class FakeBackend : public TConversionBackend {
public:
    FakeReader reader;
    FakeEncoder encoder;
    FakePdf* lastPdf = nullptr;
    // A file counts as an image only if the fake reader has an entry for it and its extension is
    // not .txt. A registered notes.txt is therefore still refused as "not an image".
    bool IsImageFile(const fs::path& f) override {
        return reader.files.count(f) && f.extension() != ".txt";
    }
    TImageReaderPort& Reader() override { return reader; }
    TJpegEncoderPort& Encoder() override { return encoder; }
    std::unique_ptr<TPdfWriterPort> NewPdf() override {
        auto pdf = std::make_unique<FakePdf>();
        lastPdf = pdf.get();
        return pdf;
    }
};

struct Outcome {
    int status;
    std::string out, err;
};

class Command : public ::testing::Test {
protected:
    // stopSignal may be left null. The lambda returns the status together with everything written
    // to the two streams.
    Outcome Run(std::vector<std::string> args, const std::string& input = "",
                std::function<int()> stopSignal = nullptr) {
        std::ostringstream out, err;
        std::istringstream in(input);
        int status = RunConvertCommand(args, {out, err, in, false, stopSignal}, [this] {
            auto b = std::make_unique<FakeBackend>();
            // The files table is copied when the factory runs, so an entry changed later, such as
            // a JPEG error, takes effect only in later runs.
            b->reader.files = reader.files;
            backend = b.get();
            return b;
        });
        return {status, out.str(), err.str()};
    }
    // The settings the command would convert with, read back from --save-profile.
    TConversionSettings Effective(std::vector<std::string> args) {
        // The profile path comes first so the test's options follow it. Every call overwrites the
        // same effective.xml, and a later test reads the copy left by the call before it.
        args.insert(args.begin(), {"--save-profile", (dir / "effective.xml").string()});
        Outcome o = Run(args);
        EXPECT_EQ(o.status, 0) << o.err;
        TSettingsModel m;
        EXPECT_EQ(LoadProfile(dir / "effective.xml", m).status, TProfileStatus::psLoaded);
        return m.Settings();
    }
    // Gives the file the one-byte content "x" so tests can check afterwards that an input kept its
    // bytes.
    fs::path Image(const std::string& name) {
        fs::path p = dir / name;
        test::WriteText(p, "x");
        reader.files[p] = {{}, {{40, 30}}, "", ""};
        return p;
    }
    TempDir dir;
    FakeReader reader;
    FakeBackend* backend = nullptr;
};

// Each case must exit with 2, print a message prefixed with the program name, and write nothing to
// standard output. The cases cover grids of 0x3, 11x1 and a bare "2", out-of-range or non-numeric
// values, a size without a unit, a missing option value, no arguments, and a missing profile.
TEST_F(Command, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--grid", "0x3", "a.jpg"},
        {"--grid", "11x1", "a.jpg"},
        {"--grid", "2", "a.jpg"},
        {"--space", "101", "a.jpg"},
        {"--scale", "150", "a.jpg"},
        {"--scale", "x", "a.jpg"},
        {"--if-exists", "never", "a"},
        {"--page-size", "50x50in", "a"},
        {"--page-size", "Foolscap", "a"},
        {"--page-size", "21x29.7", "a"},
        {"--bogus", "a.jpg"},
        {"--title"},
        {},
        {"-p", (dir / "missing.xml").string(), "a.jpg"},
    };
    for (const auto& args : cases) {
        Outcome o = Run(args);
        EXPECT_EQ(o.status, 2) << testing::PrintToString(args);
        EXPECT_NE(o.err.find("zembrask-convert: "), std::string::npos);
        EXPECT_EQ(o.out, "");
    }
    // --help is not an error: it exits with 0 and prints the usage text on standard output.
    EXPECT_EQ(Run({"--help"}).status, 0);
    EXPECT_NE(Run({"--help"}).out.find("--if-exists MODE"), std::string::npos);
}

// Options change the model in the order given, so its own rules hold.
TEST_F(Command, OptionsApplyInOrderThroughTheModel) {
    // A4 (8.27 x 11.69 in) turned landscape swaps to 11.69 wide and 8.27 high.
    TConversionSettings s = Effective({"--page-size", "A4", "--landscape"});
    EXPECT_DOUBLE_EQ(s.page.width, 11.69);
    EXPECT_DOUBLE_EQ(s.page.height, 8.27);

    // --landscape given before the size still applies, so ledger, entry 20, comes out 11 wide.
    s = Effective({"--landscape", "--page-size", "ledger"}); // turned: 11 x 17
    EXPECT_EQ(s.page.predefinedIndex, 20);
    EXPECT_DOUBLE_EQ(s.page.width, 11);

    // The later size replaces the earlier one, and the "cm" suffix makes the size custom in
    // centimetres.
    s = Effective({"--page-size", "letter PAPER", "--page-size", "21x29.7cm"});
    EXPECT_EQ(s.page.sizeMode, TPageSizeMode::psmCustom);
    EXPECT_EQ(s.page.unit, TUnit::unCentimeters);
    EXPECT_DOUBLE_EQ(s.page.width, 21);
    EXPECT_DOUBLE_EQ(s.page.height, 29.7);

    s = Effective({"--individual", "--if-exists", "timestamp", "--grid", "2x3", "--space", "10",
                   "--scale", "50", "--no-split", "--no-rotate", "--author", "Ann", "-o",
                   "/tmp/out"});
    // "timestamp" maps to femDefaultName. --scale turns autoFit off, and --author turns addInfo on
    // while the title stays empty.
    EXPECT_EQ(s.general.outputMode, TOutputMode::omMultiPDF);
    EXPECT_EQ(s.general.fileExistMode, TFileExistMode::femDefaultName);
    EXPECT_EQ(s.general.savePath, "/tmp/out");
    EXPECT_EQ(s.layout.rows, 2);
    EXPECT_EQ(s.layout.columns, 3);
    EXPECT_EQ(s.layout.aroundSpace, 10);
    EXPECT_FALSE(s.layout.autoFit);
    EXPECT_EQ(s.page.scale, 50);
    EXPECT_FALSE(s.layout.splitFrames);
    EXPECT_FALSE(s.layout.autoRotate);
    EXPECT_FALSE(s.layout.fullResolution);
    EXPECT_TRUE(s.general.addInfo);
    EXPECT_EQ(s.general.author, "Ann");
    EXPECT_EQ(s.general.title, "");

    // A profile first, then the options over it.
    s = Effective({"-p", (dir / "effective.xml").string(), "--fit"});
    EXPECT_EQ(s.layout.rows, 2);
    EXPECT_TRUE(s.layout.autoFit);

    EXPECT_TRUE(Effective({"--full-resolution"}).layout.fullResolution);
}

// The short names people type for the common sizes pick their list entry; --help lists them.
TEST_F(Command, PageSizeShortNames) {
    // index is the entry's position in the predefined list; widths and heights are in inches.
    const struct {
        const char* typed;
        int index;
        double width, height;
    } cases[] = {
        {"letter", 35, 8.5, 11}, {"LEGAL", 36, 8.5, 14},  {"Tabloid", 27, 11, 17},
        {"a3", 8, 11.69, 16.54}, {"b5", 13, 7.91, 10.87}, {"executive", 18, 7.25, 10.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const TConversionSettings s = Effective({"--page-size", c.typed});
        EXPECT_EQ(s.page.sizeMode, TPageSizeMode::psmPredefined);
        EXPECT_EQ(s.page.predefinedIndex, c.index);
        EXPECT_DOUBLE_EQ(s.page.width, c.width);
        EXPECT_DOUBLE_EQ(s.page.height, c.height);
    }
    const std::string help = Run({"--help"}).out;
    // Each short name must appear in the help preceded by a space and followed by a comma, except
    // "executive", which is followed by a space.
    for (const TPageSizeShortName& n : PageSizeShortNames())
        EXPECT_NE(help.find(" " + std::string(n.name) + (n.name == "executive" ? " " : ",")),
                  std::string::npos)
            << n.name;
}

// A folder gives its image files in natural order and passes over its other files without a
// word; a non-image named on its own is still named.
TEST_F(Command, FolderGivesItsImagesInNaturalOrder) {
    const fs::path folder = dir / "photos";
    fs::create_directory(folder);
    // Each image warns as it is read, so standard error tells the order of conversion.
    for (const char* name : {"img10.jpg", "img2.jpg", "IMG1.jpg", "img20.jpg"}) {
        test::WriteText(folder / name, "x");
        reader.files[folder / name] = {{}, {{40, 30}}, "", "read"};
    }
    for (const char* name : {"README.md", "MANIFEST.txt"})
        test::WriteText(folder / name, "text");
    Outcome o = Run({"-o", (dir / "out.pdf").string(), folder.string()});
    ASSERT_EQ(o.status, 0) << o.err;
    // Natural order compares without case and compares digit runs by value. So IMG1 < img2 < img10
    // < img20, although "10" sorts before "2" as text; each warning must appear at or after the
    // previous one.
    std::size_t last = 0;
    for (const char* name : {"IMG1.jpg", "img2.jpg", "img10.jpg", "img20.jpg"}) {
        const std::size_t at = o.err.find("warning: " + (folder / name).string() + ": read");
        ASSERT_NE(at, std::string::npos) << name << " in " << o.err;
        EXPECT_GE(at, last) << name << " in " << o.err;
        last = at;
    }
    // Neither file is registered with the fake reader, so the folder passes over both without a
    // warning.
    EXPECT_EQ(o.err.find("README.md"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("MANIFEST.txt"), std::string::npos) << o.err;

    // README.md named on its own draws a warning, and the run still succeeds on the folder's
    // images.
    o = Run({"-o", (dir / "out.pdf").string(), folder.string(), (folder / "README.md").string()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("warning: " + (folder / "README.md").string() + ": not an image"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(o.err.find("MANIFEST.txt"), std::string::npos) << o.err;
}

// With --individual, each written PDF is printed on its own line and must exist in the output
// folder. Only a.jpg and b.png count, so two lines are expected; the text file and the missing
// file are warned about.
TEST_F(Command, PrintsEveryPdfAndSkipsWhatIsNoImage) {
    fs::path a = Image("a.jpg"), b = Image("b.png");
    fs::path text = dir / "notes.txt";
    test::WriteText(text, "hello");
    reader.files[text] = {{}, {{1, 1}}, "", ""};
    fs::path out = dir / "out";
    Outcome o = Run({"-o", out.string(), "--individual", a.string(), text.string(), b.string(),
                     (dir / "gone.jpg").string()});
    EXPECT_EQ(o.status, 0) << o.err;
    std::istringstream lines(o.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(fs::path(line).parent_path(), out);
        EXPECT_TRUE(fs::exists(line));
        ++count;
    }
    EXPECT_EQ(count, 2);
    EXPECT_NE(o.err.find("warning: " + text.string() + ": not an image"), std::string::npos);
    EXPECT_NE(o.err.find("gone.jpg: no such file"), std::string::npos);

    // Nothing left to convert is a usage error.
    o = Run({"-o", out.string(), text.string()});
    EXPECT_EQ(o.status, 2);
}

TEST_F(Command, FailuresExitWithOneAndNameTheFile) {
    // One bad file fails the whole run with 1, and no PDF is written even though a.jpg read fine.
    fs::path bad = Image("bad.jpg");
    reader.files[bad].error = "premature end of JPEG header";
    fs::path out = dir / "out.pdf";
    Outcome o = Run({"-o", out.string(), Image("a.jpg").string(), bad.string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("error: " + bad.string() + ": premature end of JPEG header"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(out));

    // Asked and answered No: nothing written, status 1.
    test::WriteText(out, "old");
    // The answer "n" is read from the string given as standard input, so the old content is kept.
    o = Run({"-o", out.string(), "--if-exists", "ask", Image("a.jpg").string()}, "n\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("already exists. Do you want to overwrite this file?"), std::string::npos);
    EXPECT_EQ(test::ReadText(out), "old");
    // Answering "y" overwrites the file and prints its path as the only output line.
    o = Run({"-o", out.string(), "--if-exists", "ask", Image("a.jpg").string()}, "y\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, out.string() + "\n");
}

// --quiet hides warnings, but not the reasons nothing was left to convert.
TEST_F(Command, QuietStillSaysWhyNoImageRemains) {
    fs::path text = dir / "notes.txt";
    test::WriteText(text, "hello");
    reader.files[text] = {{}, {{1, 1}}, "", ""};
    const std::string gone = (dir / "gone.jpg").string();
    // Every input is skipped, so --quiet still reports each reason together with "no input image",
    // and the run exits with 2.
    Outcome o = Run({"--quiet", "-o", (dir / "o.pdf").string(), text.string(), gone});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(text.string() + ": not an image"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(gone + ": no such file"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("no input image"), std::string::npos) << o.err;

    // With an image left, the skipped ones stay unmentioned.
    o = Run({"--quiet", "-o", (dir / "o.pdf").string(), text.string(), Image("a.jpg").string()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
}

// An output that is one of the inputs is a usage error, and the input keeps its bytes.
TEST_F(Command, OutputThatIsAnInputIsRefused) {
    fs::path a = Image("a.jpg"), b = Image("b.jpg");
    // The cases cover the only input, the second of two inputs, individual mode, and ask mode with
    // "y" on standard input. All are refused with 2, and both inputs still hold "x".
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"-o", a.string(), a.string()},
             {"-o", b.string(), a.string(), b.string()},
             {"--individual", "-o", b.string(), a.string(), b.string()},
             {"--if-exists", "ask", "-o", a.string(), a.string()}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        Outcome o = Run(args, "y\n");
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find("the output path is this input image"), std::string::npos) << o.err;
        EXPECT_EQ(test::ReadText(a), "x");
        EXPECT_EQ(test::ReadText(b), "x");
    }
}

// A stop signal ends the run with 128 + its number and writes nothing more, whether it came
// before the conversion started or while it ran.
TEST_F(Command, StopSignalCancelsWith128PlusTheSignal) {
    const fs::path out = dir / "out.pdf";
    // The callback returns 0 for its first quietCalls calls and the signal after that. With 0, the
    // signal is already set before any work starts. The expected status is 130 for signal 2 and
    // 143 for signal 15.
    for (int signal : {2, 15}) {
        for (int quietCalls : {0, 1, 3}) {
            SCOPED_TRACE(testing::Message() << signal << " after " << quietCalls);
            int calls = 0;
            Outcome o = Run({"-o", out.string(), Image("a.jpg").string(), Image("b.jpg").string()},
                            "", [&] { return calls++ < quietCalls ? 0 : signal; });
            EXPECT_EQ(o.status, 128 + signal);
            EXPECT_EQ(o.out, "");
            EXPECT_NE(o.err.find("cancelled"), std::string::npos);
            EXPECT_FALSE(fs::exists(out));
        }
    }
    // No signal: the same run completes.
    Outcome o = Run({"-o", out.string(), Image("a.jpg").string()}, "", [] { return 0; });
    EXPECT_EQ(o.status, 0) << o.err;
}

// The command itself: profile written without inputs, usage errors.
TEST(ConvertBinary, SavesAProfileWithoutInputs) {
    // Runs the real executable at ZEMBRASK_CONVERT, so the profile is written by the whole program
    // with no input images at all.
    TempDir dir;
    auto r = test::Run(std::string(ZEMBRASK_CONVERT) + " --save-profile " +
                       test::Quote(dir / "p.xml") + " --grid 3x2 --landscape");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    TSettingsModel m;
    ASSERT_EQ(LoadProfile(dir / "p.xml", m).status, TProfileStatus::psLoaded);
    EXPECT_EQ(m.Settings().layout.rows, 3);
    EXPECT_EQ(m.Settings().page.orientation, TOrientation::orLandscape);
    // A 0x0 grid is a usage error before the input x.jpg is ever looked at, so the exit code is 2.
    EXPECT_EQ(test::Run(std::string(ZEMBRASK_CONVERT) + " --grid 0x0 x.jpg").exitCode, 2);
}

} // namespace
} // namespace zembrask::cli

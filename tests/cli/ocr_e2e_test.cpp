// Searchable PDFs: pages of known text typeset by ImageMagick at 300 dpi (clean, 1-bit, grey
// with noise, slightly turned), converted with --ocr, and read back with poppler's pdftotext:
// the words, their places on the page, and the PDF checked by qpdf.
#include "support/shared_fixture.h"
#include "support/test_support.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

namespace zembrask::cli {
namespace {

namespace fs = std::filesystem;
using test::Quote;

const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kWidth = 2400, kHeight = 1000; // 8 x 3.33 inches at 300 dpi
constexpr double kPointsPerPixel = 72.0 / 300.0;

const std::vector<std::string> kLines = {
    "Searchable documents keep every word of the scanned page,",
    "so that people can find their invoices, letters and receipts",
    "again years later, copy a sentence into an answer, or read",
    "the page aloud. The text layer stays invisible under the",
    "image, placed word by word where the printed words stand.",
};
// The words of the first line are also typeset one by one at these left edges.
const std::vector<std::string> kPlacedWords = {"Invisible", "words", "follow", "their", "ink"};
constexpr int kPlacedBaseline = 900;
constexpr int kPlacedStep = 420;

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) {
        w.erase(std::remove_if(w.begin(), w.end(), [](char c) { return c == ',' || c == '.'; }),
                w.end());
        if (!w.empty())
            words.push_back(w);
    }
    return words;
}

// The share of the expected words found in order (longest common subsequence).
double WordAccuracy(const std::vector<std::string>& expected, const std::vector<std::string>& got) {
    std::vector<std::vector<int>> lcs(expected.size() + 1, std::vector<int>(got.size() + 1, 0));
    for (std::size_t i = 1; i <= expected.size(); ++i)
        for (std::size_t j = 1; j <= got.size(); ++j)
            lcs[i][j] = expected[i - 1] == got[j - 1] ? lcs[i - 1][j - 1] + 1
                                                      : std::max(lcs[i - 1][j], lcs[i][j - 1]);
    return double(lcs[expected.size()][got.size()]) / double(expected.size());
}

// The share of the expected words found anywhere, each once: for pages whose lines a reader
// may take in another order.
double WordsFound(const std::vector<std::string>& expected, std::vector<std::string> got) {
    std::size_t found = 0;
    for (const std::string& w : expected)
        if (auto it = std::find(got.begin(), got.end(), w); it != got.end()) {
            ++found;
            got.erase(it);
        }
    return double(found) / double(expected.size());
}

std::vector<std::string> ExpectedWords(std::size_t lines = kLines.size(), bool placed = true) {
    std::string all;
    for (std::size_t i = 0; i < lines; ++i)
        all += kLines[i] + " ";
    for (const std::string& w : kPlacedWords)
        all += placed ? w + " " : "";
    return Words(all);
}

struct Box {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// pdftotext's word boxes of one page, in points from the page's top-left corner.
std::vector<std::pair<std::string, Box>> WordBoxes(const fs::path& pdf, int page) {
    const std::string xml = test::Run("pdftotext -bbox-layout -f " + std::to_string(page) + " -l " +
                                      std::to_string(page) + " " + Quote(pdf) + " -")
                                .output;
    std::vector<std::pair<std::string, Box>> out;
    auto number = [&](std::size_t at, const char* name) {
        const std::size_t start = xml.find(std::string(name) + "=\"", at) + std::strlen(name) + 2;
        return std::stod(xml.substr(start, xml.find('"', start) - start));
    };
    for (std::size_t at = xml.find("<word "); at != std::string::npos;
         at = xml.find("<word ", at + 1)) {
        const std::size_t text = xml.find('>', at) + 1;
        out.push_back(
            {xml.substr(text, xml.find('<', text) - text),
             {number(at, "xMin"), number(at, "yMin"), number(at, "xMax"), number(at, "yMax")}});
    }
    return out;
}

// Generated pages and their conversion, made once for every test process.
class OcrE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"qpdf", "pdftotext", "pdfimages", "convert"})
            if (!test::HaveTool(tool))
                return;
        if (!fs::exists(kFont))
            return;
        dir_ = new test::TempDir;
        const fs::path program(ZEMBRASK_CONVERT);
        pages_ = test::SharedFixture("ocr-pages",
                                     {program, program.parent_path().parent_path() / "lib" /
                                                   "zembrask" / "ocr-tesseract.so"},
                                     MakePages);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (pages_.empty())
            GTEST_SKIP() << "qpdf, poppler, ImageMagick or DejaVu Sans missing";
    }

    // The text, each line on its baseline, and the placed words, in four kinds of scan, and
    // kinds.pdf of the four.
    static bool MakePages(const fs::path& folder) {
        std::string cmd = "convert -size " + std::to_string(kWidth) + "x" +
                          std::to_string(kHeight) +
                          " xc:white -units PixelsPerInch -density 300 -font " + Quote(kFont) +
                          " -pointsize 12 -fill black";
        for (std::size_t i = 0; i < kLines.size(); ++i)
            cmd += " -annotate +100+" + std::to_string(150 + 130 * int(i)) + " " + Quote(kLines[i]);
        for (std::size_t i = 0; i < kPlacedWords.size(); ++i)
            cmd += " -annotate +" + std::to_string(100 + kPlacedStep * int(i)) + "+" +
                   std::to_string(kPlacedBaseline) + " " + Quote(kPlacedWords[i]);
        const std::string clean = Quote(folder / "clean.png");
        const bool made =
            test::Run(cmd + " -colorspace Gray " + clean).exitCode == 0 &&
            test::Run("convert " + clean + " -threshold 50% -type bilevel -compress Group4 " +
                      Quote(folder / "bilevel.tif"))
                    .exitCode == 0 &&
            test::Run("convert " + clean +
                      " -blur 0x0.6 -attenuate 0.6 +noise Gaussian -colorspace Gray "
                      "-quality 80 " +
                      Quote(folder / "grey.jpg"))
                    .exitCode == 0 &&
            test::Run("convert " + clean +
                      " -background white -rotate 1.2 -gravity center "
                      "-extent " +
                      std::to_string(kWidth) + "x" + std::to_string(kHeight) + " " +
                      Quote(folder / "turned.png"))
                    .exitCode == 0;
        return made && Run({folder / "clean.png", folder / "bilevel.tif", folder / "grey.jpg",
                            folder / "turned.png"},
                           folder / "kinds.pdf", "--ocr eng --page-size 8x3.3333in")
                               .exitCode == 0;
    }

    static const fs::path& Dir() { return dir_->path(); }
    // The generated scans: clean.png, bilevel.tif, grey.jpg, turned.png.
    static const fs::path& Pages() { return pages_; }
    // The four kinds of scan, one per page: clean, 1-bit, grey, turned.
    static fs::path Kinds() { return Pages() / "kinds.pdf"; }

    static test::CommandResult Run(const std::vector<fs::path>& files, const fs::path& pdf,
                                   const std::string& options,
                                   const std::string& environment = "") {
        std::string cmd = environment + Quote(std::string(ZEMBRASK_CONVERT)) + " --quiet " +
                          options + " -o " + Quote(pdf);
        for (const fs::path& f : files)
            cmd += " " + Quote(f);
        return test::Run(cmd + " 2>&1");
    }

    // Passes qpdf's check.
    static void ExpectClean(const fs::path& pdf, const std::string& password = "") {
        const test::CommandResult check =
            test::Run("qpdf --check " + (password.empty() ? "" : "--password=" + password + " ") +
                      Quote(pdf));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    }

    // Converts with the options; the PDF passes qpdf's check.
    static void Convert(const std::vector<fs::path>& files, const fs::path& pdf,
                        const std::string& options, const std::string& environment = "") {
        const test::CommandResult r = Run(files, pdf, options, environment);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ExpectClean(pdf, environment.empty() ? ""
                                             : environment.substr(environment.find('=') + 1,
                                                                  environment.find(' ') -
                                                                      environment.find('=') - 1));
    }

    static std::string PageText(const fs::path& pdf, int page) {
        return test::Run("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                         " " + Quote(pdf) + " -")
            .output;
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline fs::path pages_;
};

TEST_F(OcrE2E, WordsOfEveryKindOfScanComeBack) {
    ASSERT_TRUE(fs::exists(Kinds()));
    ExpectClean(Kinds());
    struct Row {
        int page;
        const char* kind;
        double least;
        bool inOrder;
    };
    for (const Row& row : {Row{1, "clean", 0.97, true}, Row{2, "1-bit", 0.95, true},
                           Row{3, "grey", 0.97, true}, Row{4, "turned", 0.95, false}}) {
        const std::vector<std::string> words = Words(PageText(Kinds(), row.page));
        const double accuracy =
            row.inOrder ? WordAccuracy(ExpectedWords(), words) : WordsFound(ExpectedWords(), words);
        EXPECT_GE(accuracy, row.least) << row.kind << ":\n" << PageText(Kinds(), row.page);
        std::cout << row.kind << " word accuracy " << accuracy << "\n";
    }
}

// The text layer's font is our own glyphless one, embedded, with a Unicode map, and readers
// other than poppler take it.
TEST_F(OcrE2E, TextLayerFontIsEmbeddedAndReadable) {
    ASSERT_TRUE(fs::exists(Kinds()));
    const std::string fonts = test::Run("pdffonts " + Quote(Kinds())).output;
    std::istringstream lines(fonts);
    std::string line;
    std::getline(lines, line), std::getline(lines, line);
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_NE(line.find("ZembraskGlyphless"), std::string::npos) << fonts;
        EXPECT_NE(line.find("CID TrueType"), std::string::npos) << fonts;
        EXPECT_NE(line.find("Identity-H"), std::string::npos) << fonts;
        EXPECT_NE(line.find("yes no  yes"), std::string::npos) << fonts; // embedded, whole, Unicode
    }
    EXPECT_EQ(count, 1) << fonts; // one font object shared by every page
    if (test::HaveTool("mutool")) {
        const test::CommandResult mu =
            test::Run("mutool draw -q -o /dev/null " + Quote(Kinds()) + " 2>&1");
        EXPECT_EQ(mu.exitCode, 0) << mu.output;
        EXPECT_EQ(mu.output.find("error"), std::string::npos) << mu.output;
        const std::string text =
            test::Run("mutool draw -q -F txt -o - " + Quote(Kinds()) + " 1").output;
        EXPECT_GE(WordAccuracy(ExpectedWords(), Words(text)), 0.97) << text;
    }
}

// Two scans side by side in a grid, kept at full resolution, in an encrypted PDF: each
// image's words stay over it.
TEST_F(OcrE2E, TextFollowsTheImageIntoAGridAndThroughEncryption) {
    const fs::path pdf = Dir() / "grid.pdf";
    ASSERT_NO_FATAL_FAILURE(Convert({Pages() / "clean.png", Pages() / "grey.jpg"}, pdf,
                                    "--ocr eng --grid 1x2 --landscape --full-resolution "
                                    "--encrypt aes-256",
                                    "ZEMBRASK_USER_PASSWORD=grid "));
    const std::string text = test::Run("pdftotext -upw grid -layout " + Quote(pdf) + " -").output;
    std::vector<std::string> twice = ExpectedWords();
    const std::vector<std::string> once = ExpectedWords();
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_GE(WordsFound(twice, Words(text)), 0.97) << text;
    // The left image's placed words lie in the left half of the page, the right one's in the
    // right half, in the same order.
    const std::string xml = test::Run("pdftotext -upw grid -bbox " + Quote(pdf) + " -").output;
    std::vector<double> ink;
    for (std::size_t at = xml.find(">ink<"); at != std::string::npos;
         at = xml.find(">ink<", at + 1)) {
        const std::size_t x = xml.rfind("xMin=\"", at) + 6;
        ink.push_back(std::stod(xml.substr(x, xml.find('"', x) - x)));
    }
    ASSERT_EQ(ink.size(), 2u) << xml;
    const double pageWidth = 11.69 * 72;
    EXPECT_LT(ink[0], pageWidth / 2);
    EXPECT_GT(ink[1], pageWidth / 2);
}

TEST_F(OcrE2E, WordsLieWhereTheyWereTypeset) {
    ASSERT_TRUE(fs::exists(Kinds()));
    const auto boxes = WordBoxes(Kinds(), 1);
    for (std::size_t i = 0; i < kPlacedWords.size(); ++i) {
        // The ink of the word alone, as ImageMagick typesets it: WxH+X+Y in pixels.
        const std::string geometry =
            test::Run("convert -size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                      " xc:white -units PixelsPerInch -density 300 -font " + Quote(kFont) +
                      " -pointsize 12 -annotate +" + std::to_string(100 + kPlacedStep * int(i)) +
                      "+" + std::to_string(kPlacedBaseline) + " " + Quote(kPlacedWords[i]) +
                      " -format %@ info:")
                .output;
        int w = 0, h = 0, x = 0, y = 0;
        ASSERT_EQ(std::sscanf(geometry.c_str(), "%dx%d+%d+%d", &w, &h, &x, &y), 4) << geometry;
        // The placed words are the last of the page.
        auto found = std::find_if(boxes.rbegin(), boxes.rend(),
                                  [&](const auto& b) { return b.first == kPlacedWords[i]; });
        ASSERT_NE(found, boxes.rend()) << kPlacedWords[i];
        const Box& b = found->second;
        EXPECT_NEAR(b.xMin, x * kPointsPerPixel, 2.0) << kPlacedWords[i];
        EXPECT_NEAR(b.xMax, (x + w) * kPointsPerPixel, 2.0) << kPlacedWords[i];
        EXPECT_NEAR(b.yMin, y * kPointsPerPixel, 2.0) << kPlacedWords[i];
        // The box reaches a little below the baseline, as a font's descent does.
        const double baseline = kPlacedBaseline * kPointsPerPixel;
        EXPECT_LE(b.yMax, baseline + 3.0) << kPlacedWords[i];
        EXPECT_GE(b.yMax, baseline) << kPlacedWords[i];
    }
}

// The words of the first line found on no other, each with a letter of full height.
const std::vector<std::string> kFirstLineTallWords = {"Searchable", "documents", "scanned"};

// The tops of the first line's words: how far apart they lie, in points.
double FirstLineSpread(const fs::path& pdf, int page,
                       const std::vector<std::string>& words = kFirstLineTallWords) {
    double least = 1e9, most = -1e9;
    for (const auto& [word, box] : WordBoxes(pdf, page))
        if (std::find(words.begin(), words.end(), word) != words.end()) {
            least = std::min(least, box.yMin);
            most = std::max(most, box.yMin);
        }
    return most - least;
}

// A line's words are set in one size, the short ones ("every") as high as the tall: a reader
// takes words of different sizes for separate lines and reads part of a line out of order.
TEST_F(OcrE2E, WordsOfALineAreSetInOneSize) {
    for (int page : {1, 2, 3}) {
        SCOPED_TRACE(page);
        std::vector<std::string> words = kFirstLineTallWords;
        words.push_back("every");
        EXPECT_LT(FirstLineSpread(Kinds(), page, words), 0.5);
    }
}

TEST_F(OcrE2E, StraighteningLevelsSlightlyTurnedPages) {
    const fs::path straight = Dir() / "straight.pdf";
    ASSERT_NO_FATAL_FAILURE(Convert({Pages() / "turned.png"}, straight, "--ocr eng --ocr-deskew"));
    // Over some 1000 pixels, 1.2 degrees lift a line's end by about 21 pixels (5 points).
    EXPECT_GT(FirstLineSpread(Kinds(), 4), 3.5);
    EXPECT_LT(FirstLineSpread(straight, 1), 1.5);
    EXPECT_GE(WordAccuracy(ExpectedWords(), Words(PageText(straight, 1))), 0.97)
        << PageText(straight, 1);
}

TEST_F(OcrE2E, GermanUmlautsComeBackAsTyped) {
    const fs::path png = Dir() / "umlauts.png";
    ASSERT_EQ(test::Run("convert -size 2000x400 xc:white -units PixelsPerInch -density 300 -font " +
                        Quote(kFont) +
                        " -pointsize 14 -annotate +100+200 'Größere Übungen schöner Äpfel "
                        "auf der Straße' " +
                        Quote(png))
                  .exitCode,
              0);
    const fs::path pdf = Dir() / "umlauts.pdf";
    ASSERT_NO_FATAL_FAILURE(Convert({png}, pdf, "--ocr deu"));
    const std::string text = PageText(pdf, 1);
    for (const char* word : {"Größere", "Übungen", "schöner", "Äpfel", "Straße"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
}

TEST_F(OcrE2E, PagesScannedUpsideDownOrSidewaysAreTurnedUpright) {
    const fs::path down = Dir() / "down.png", side = Dir() / "side.png";
    ASSERT_EQ(test::Run("convert " + Quote(Pages() / "clean.png") + " -rotate 180 " + Quote(down))
                  .exitCode,
              0);
    ASSERT_EQ(test::Run("convert " + Quote(Pages() / "clean.png") + " -rotate 90 " + Quote(side))
                  .exitCode,
              0);
    const fs::path pdf = Dir() / "upright.pdf", text = Dir() / "upright.txt";
    ASSERT_NO_FATAL_FAILURE(
        Convert({down, side}, pdf, "--ocr eng --ocr-rotate --ocr-text " + Quote(text)));
    for (int page : {1, 2}) {
        const double accuracy = WordAccuracy(ExpectedWords(3, false), Words(PageText(pdf, page)));
        EXPECT_GE(accuracy, 0.97) << "page " << page << ":\n" << PageText(pdf, page);
    }
    // The sideways scan is placed landscape, as its text reads.
    std::istringstream list(test::Run("pdfimages -list " + Quote(pdf)).output);
    std::string line;
    std::getline(list, line), std::getline(list, line);
    int images = 0;
    for (int page, num, width, height; list >> page >> num >> line >> width >> height;) {
        EXPECT_GT(width, 2 * height) << "page " << page;
        ++images;
        std::getline(list, line);
    }
    EXPECT_EQ(images, 2);
    // The sidecar holds both pages, a form feed between them.
    const std::string sidecar = test::ReadText(text);
    ASSERT_EQ(std::count(sidecar.begin(), sidecar.end(), '\f'), 1) << sidecar;
    EXPECT_NE(sidecar.find("Searchable documents"), std::string::npos) << sidecar;
    EXPECT_NE(sidecar.find("Searchable documents", sidecar.find('\f')), std::string::npos);
}

// --progress says which image's text is being waited for, image by image.
TEST_F(OcrE2E, ProgressShowsRecognitionImageByImage) {
    const fs::path pdf = Dir() / "progress.pdf";
    const test::CommandResult r = test::Run(
        Quote(std::string(ZEMBRASK_CONVERT)) + " --progress --ocr eng -o " + Quote(pdf) + " " +
        Quote(Pages() / "clean.png") + " " + Quote(Pages() / "clean.png") + " 2>&1 >/dev/null");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[1/2] recognising text on image 1 of 2\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("[2/2] recognising text on image 2 of 2\n"), std::string::npos)
        << r.output;
}

// Ctrl-C as soon as recognition starts, while Tesseract is in the layout analysis or the
// orientation detection it cannot be asked to leave: the command stops as cancelled, with
// nothing written.
TEST_F(OcrE2E, StopSignalDuringRecognitionLeavesNothing) {
    for (const char* options : {"--ocr eng", "--ocr eng --ocr-rotate --ocr-deskew"}) {
        SCOPED_TRACE(options);
        const fs::path out = Dir() / "stopped";
        fs::remove_all(out);
        fs::create_directories(out);
        const fs::path err = Dir() / "stopped.err";
        const std::string page = Quote(Pages() / "clean.png");
        const test::CommandResult r =
            test::Run(Quote(std::string(ZEMBRASK_CONVERT)) + " --progress " + options + " -o " +
                      Quote(out / "stopped.pdf") + " " + page + " " + page + " " + page + " 2>" +
                      Quote(err) + " >/dev/null & pid=$!; n=0; until grep -q 'recognising text' " +
                      Quote(err) + " || [ $n -gt 2000 ]; do sleep 0.01; n=$((n+1)); done; " +
                      "kill -INT $pid; wait $pid; echo \"exit $?\"");
        const std::string said = test::ReadText(err);
        ASSERT_NE(said.find("recognising text"), std::string::npos) << said;
        EXPECT_NE(r.output.find("exit 130"), std::string::npos) << r.output << said;
        EXPECT_NE(said.find("cancelled"), std::string::npos) << said;
        EXPECT_TRUE(fs::is_empty(out));
    }
}

TEST_F(OcrE2E, LanguageNotInstalledIsRefusedBeforeAnythingIsWritten) {
    const fs::path pdf = Dir() / "refused.pdf";
    const test::CommandResult r =
        test::Run(Quote(std::string(ZEMBRASK_CONVERT)) + " --ocr eng+xyz -o " + Quote(pdf) + " " +
                  Quote(Pages() / "clean.png") + " 2>&1");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("\"xyz\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("tesseract-ocr-xyz"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(OcrE2E, InstalledLanguagesAreListedByName) {
    const test::CommandResult r =
        test::Run(Quote(std::string(ZEMBRASK_CONVERT)) + " --list-ocr-languages");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("eng (English)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("deu (German)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("osd"), std::string::npos) << r.output;
}

} // namespace
} // namespace zembrask::cli

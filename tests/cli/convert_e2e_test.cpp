// zembrask-convert run on real images; its PDFs checked with qpdf, pdfinfo and pdftoppm.
#include "support/test_support.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace zembrask::cli {
namespace {

namespace fs = std::filesystem;
using test::DataPath;
using test::Quote;
using test::TempDir;

struct Converted {
    int status;
    std::vector<std::string> pdfs; // standard output, one path a line
    std::string err;
};

struct Box {
    int left = -1, top = -1, right = -1, bottom = -1; // inclusive; -1 when nothing
    int Width() const { return left < 0 ? 0 : right - left + 1; }
    int Height() const { return top < 0 ? 0 : bottom - top + 1; }
};

// The bounding box of what is not white within a region of a rendered page.
Box InkBox(const test::RgbImage& img, int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            const std::uint8_t* p = img.at(x, y);
            if (p[0] > 235 && p[1] > 235 && p[2] > 235)
                continue;
            if (b.left < 0 || x < b.left)
                b.left = x;
            if (x > b.right)
                b.right = x;
            if (b.top < 0)
                b.top = y;
            b.bottom = y;
        }
    return b;
}

class ConvertE2E : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdfinfo", "pdftoppm", "pdfimages"})
            if (!test::HaveTool(tool))
                GTEST_SKIP() << tool << " missing";
        Converted probe =
            Convert({"-o", (dir / "probe.pdf").string(), Image("pillow__hopper.jpg")});
        if (probe.err.find("this build cannot read images") != std::string::npos)
            GTEST_SKIP() << "no image input or PDF facade in this build";
        fs::remove(dir / "probe.pdf");
    }

    static std::string Image(const std::string& name) {
        for (const char* folder : {"jpeg", "png", "gif"})
            if (fs::exists(DataPath(folder) / name))
                return (DataPath(folder) / name).string();
        return name;
    }

    // environment: NAME=value assignments for the command, shell-quoted by the caller.
    Converted Convert(const std::vector<std::string>& args, const std::string& input = "",
                      const std::string& environment = "") {
        std::string cmd = environment + Quote(std::string(ZEMBRASK_CONVERT));
        for (const std::string& a : args)
            cmd += " " + Quote(a);
        test::WriteText(dir / "stdin.txt", input);
        cmd += " <" + Quote(dir / "stdin.txt") + " 2>" + Quote(dir / "stderr.txt");
        test::CommandResult r = test::Run(cmd);
        Converted c{r.exitCode, {}, test::ReadText(dir / "stderr.txt")};
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                c.pdfs.push_back(line);
        return c;
    }

    // qpdf finds nothing to complain about.
    static void ExpectClean(const fs::path& pdf) {
        test::CommandResult r = test::Run("qpdf --check " + Quote(pdf));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("WARNING"), std::string::npos) << r.output;
    }

    static std::string Info(const fs::path& pdf, const std::string& key) {
        std::istringstream lines(test::Run("pdfinfo " + Quote(pdf)).output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(key + ":", 0) == 0) {
                std::string v = line.substr(key.size() + 1);
                return v.substr(v.find_first_not_of(' '));
            }
        return {};
    }

    // Width and height of every embedded image, as pdfimages lists them.
    static std::vector<std::pair<int, int>> ImageSizes(const fs::path& pdf) {
        std::istringstream lines(test::Run("pdfimages -list " + Quote(pdf)).output);
        std::vector<std::pair<int, int>> sizes;
        std::string line;
        std::getline(lines, line), std::getline(lines, line); // the two header lines
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string page, num, type;
            int width = 0, height = 0;
            if (fields >> page >> num >> type >> width >> height)
                sizes.emplace_back(width, height);
        }
        return sizes;
    }

    // The "cm" operators of the page content as qpdf writes it out uncompressed.
    std::vector<std::string> ImagePlacements(const fs::path& pdf) const {
        return test::PlacementLines(pdf, dir.path());
    }

    // pdfinfo's page size without the paper name it may add ("(A4)").
    static std::string PageSize(const fs::path& pdf) {
        std::string size = Info(pdf, "Page size");
        return size.substr(0, size.find(" pts") + 4);
    }

    TempDir dir;
};

// The worked example: a photograph in a 1 x 1 A4 grid with Around Space 10, rendered at
// 96 dpi, sits at (10, 10) with its resampled size.
TEST_F(ConvertE2E, OnePhotoOnA4) {
    fs::path out = dir / "one.pdf";
    Converted c = Convert(
        {"-o", out.string(), "--space", "10", "--title", "Cat & co", Image("image-rs__cat.jpg")});
    ASSERT_EQ(c.status, 0) << c.err;
    ASSERT_EQ(c.pdfs, std::vector<std::string>{out.string()});
    ExpectClean(out);
    EXPECT_EQ(Info(out, "Pages"), "1");
    EXPECT_EQ(PageSize(out), "595.44 x 841.68 pts");
    EXPECT_EQ(Info(out, "Title"), "Cat & co");
    test::RgbImage page = test::RenderPage(out, 1, 96);
    Box b = InkBox(page, 0, 0, page.width, page.height);
    EXPECT_NEAR(b.left, 10, 1);
    EXPECT_NEAR(b.top, 10, 1);
    EXPECT_NEAR(b.Width(), 320, 2); // smaller than the cell: kept
    EXPECT_NEAR(b.Height(), 240, 2);
}

// 2 x 3: images fill the first row left to right, then the second.
TEST_F(ConvertE2E, GridFillsRowsLeftToRight) {
    fs::path out = dir / "grid.pdf";
    std::vector<std::string> args = {"-o", out.string(), "--grid", "2x3", "--space", "5"};
    for (int i = 0; i < 5; ++i)
        args.push_back(Image("pillow__hopper.jpg"));
    Converted c = Convert(args);
    ASSERT_EQ(c.status, 0) << c.err;
    ExpectClean(out);
    test::RgbImage page = test::RenderPage(out, 1, 96);
    const double cellW = 793.92 / 3, cellH = 1122.24 / 2;
    for (int i = 0; i < 6; ++i) {
        int r = i / 3, col = i % 3;
        int x = int(col * cellW), y = int(r * cellH);
        Box b = InkBox(page, x, y, int(x + cellW), int(y + cellH));
        if (i == 5) {
            EXPECT_EQ(b.Width(), 0) << "the sixth cell stays empty";
            continue;
        }
        EXPECT_NEAR(b.left, col * cellW + 5, 1.5) << i;
        EXPECT_NEAR(b.top, r * cellH + 5, 1.5) << i;
        EXPECT_NEAR(b.Width(), 128, 2) << i;
        EXPECT_NEAR(b.Height(), 128, 2) << i;
    }
}

// Auto Fit keeps the image inside its cell on both sides; Scale ignores the cell; landscape
// turns A4.
TEST_F(ConvertE2E, FitScaleAndOrientation) {
    struct Case {
        std::vector<std::string> options;
        const char* pageSize;
        int width, height; // of the image on the page rendered at 96 dpi
    };
    const Case cases[] = {
        {{"--page-size", "2x2in"}, "144 x 144 pts", 192, 144}, // width limited
        {{"--page-size", "4x1in"}, "288 x 72 pts", 128, 96},   // height limited
        {{"--scale", "50"}, "595.44 x 841.68 pts", 160, 120},
        {{"--landscape", "--scale", "100"}, "841.68 x 595.44 pts", 320, 240},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.options));
        fs::path out = dir / "fit.pdf";
        std::vector<std::string> args = {"-o", out.string(), "--if-exists", "overwrite"};
        args.insert(args.end(), k.options.begin(), k.options.end());
        args.push_back(Image("image-rs__cat.jpg"));
        Converted c = Convert(args);
        ASSERT_EQ(c.status, 0) << c.err;
        ExpectClean(out);
        EXPECT_EQ(PageSize(out), k.pageSize);
        test::RgbImage page = test::RenderPage(out, 1, 96);
        Box b = InkBox(page, 0, 0, page.width, page.height);
        EXPECT_NEAR(b.left, 0, 1);
        EXPECT_NEAR(b.Width(), k.width, 2);
        EXPECT_NEAR(b.Height(), k.height, 2);
    }
}

// A page in centimetres or millimetres lays out like the same page in inches.
TEST_F(ConvertE2E, MetricPagesMatchInches) {
    std::vector<Box> boxes;
    for (const char* size : {"A4", "21x29.68cm", "210x296.8mm"}) {
        fs::path out = dir / (std::string(size) + ".pdf");
        Converted c = Convert({"-o", out.string(), "--page-size", size, "--grid", "2x2", "--space",
                               "20", Image("pillow__hopper.jpg"), Image("pillow__hopper.jpg"),
                               Image("image-rs__cat.jpg")});
        ASSERT_EQ(c.status, 0) << c.err;
        ExpectClean(out);
        test::RgbImage page = test::RenderPage(out, 1, 96);
        boxes.push_back(InkBox(page, page.width / 2, page.height / 2, page.width, page.height));
        boxes.push_back(InkBox(page, 0, page.height / 2, page.width / 2, page.height));
    }
    for (std::size_t i = 2; i < boxes.size(); ++i) {
        EXPECT_NEAR(boxes[i].left, boxes[i % 2].left, 1) << i;
        EXPECT_NEAR(boxes[i].top, boxes[i % 2].top, 1) << i;
        EXPECT_NEAR(boxes[i].Width(), boxes[i % 2].Width(), 1) << i;
    }
    EXPECT_EQ(boxes[0].Width(), 0);        // the fourth cell is empty
    EXPECT_NEAR(boxes[1].Width(), 320, 2); // cat.jpg, narrower than the cell: kept
}

// A portrait photograph in a 1 x 2 grid on a portrait page stays inside its own half.
TEST_F(ConvertE2E, PortraitPhotosStayInTheirCells) {
    fs::path out = dir / "halves.pdf";
    const std::string photo =
        DataPath("jpeg/twelvemonkeys__Landscape_5.jpg").string(); // 1200 x 1800
    Converted c = Convert({"-o", out.string(), "--no-rotate", "--grid", "1x2", photo, photo});
    ASSERT_EQ(c.status, 0) << c.err;
    ExpectClean(out);
    test::RgbImage page = test::RenderPage(out, 1, 96);
    const double cellW = 793.92 / 2;
    for (int col = 0; col < 2; ++col) {
        SCOPED_TRACE(col);
        Box inCell = InkBox(page, int(col * cellW), 0, int((col + 1) * cellW), page.height);
        EXPECT_NEAR(inCell.left, col * cellW, 1);
        EXPECT_NEAR(inCell.Width(), 396, 2);
        EXPECT_NEAR(inCell.Height(), 594, 2);
    }
    // Nothing of the first image reaches into the second cell: it starts where the cell does.
    Box second = InkBox(page, int(cellW), 0, page.width, page.height);
    EXPECT_NEAR(second.left, cellW, 1);
    // The embedded images as poppler lists them, and where they are drawn: each ends before
    // the next cell (297.72 pt) or the page edge (595.44 pt).
    EXPECT_EQ(ImageSizes(out), (std::vector<std::pair<int, int>>{{396, 594}, {396, 594}}));
    EXPECT_EQ(ImagePlacements(out), (std::vector<std::string>{"297 0 0 445.5 0 396.18 cm",
                                                              "297 0 0 445.5 297.72 396.18 cm"}));
}

// A fax page at 204 x 98 dpi keeps the proportions of its paper (8.47 x 11.69 inches).
TEST_F(ConvertE2E, FaxPageKeepsItsProportions) {
    fs::path out = dir / "fax.pdf";
    Converted c = Convert({"-o", out.string(), "--page-size", "Letter paper",
                           DataPath("tiff/commons-imaging__1pagefax.tif").string()});
    ASSERT_EQ(c.status, 0) << c.err;
    ExpectClean(out);
    // 1728 x 1146 made square is 1728 x 2386, fitted to the 816 x 1056 page: 764 x 1056. The
    // 1-bit page keeps its own pixels, stretched into that rectangle.
    auto sizes = ImageSizes(out);
    ASSERT_EQ(sizes, (std::vector<std::pair<int, int>>{{1728, 1146}}));
    EXPECT_NEAR(764.0 / 1056, 1728.0 / 204 / (1146.0 / 98), 0.002);
    // Drawn at 96 pixels per inch from the top-left corner of the 612 x 792 pt page.
    EXPECT_EQ(ImagePlacements(out), std::vector<std::string>{"573 0 0 792 0 0 cm"});
}

// Output and input the same file, by name or through another path: exit 2, the photograph
// untouched, no PDF anywhere.
TEST_F(ConvertE2E, OutputThatIsAnInputIsRefused) {
    const fs::path a = dir / "a.jpg", b = dir / "b.jpg";
    fs::copy_file(Image("image-rs__cat.jpg"), a);
    fs::copy_file(Image("pillow__hopper.jpg"), b);
    const std::vector<std::uint8_t> aBytes = test::ReadBytes(a), bBytes = test::ReadBytes(b);
    fs::create_symlink(a, dir / "alias.jpg");
    const std::vector<std::vector<std::string>> cases = {
        {"-o", a.string(), a.string()},
        {"-o", b.string(), a.string(), b.string()},
        {"-o", (dir / "alias.jpg").string(), a.string()},
        {"-o", (dir / "." / "a.jpg").string(), "--individual", a.string()},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        Converted c = Convert(args);
        EXPECT_EQ(c.status, 2);
        EXPECT_TRUE(c.pdfs.empty());
        EXPECT_NE(c.err.find("the output path is this input image"), std::string::npos) << c.err;
        EXPECT_EQ(test::ReadBytes(a), aBytes);
        EXPECT_EQ(test::ReadBytes(b), bBytes);
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".pdf") << e.path();
}

// The command started in the background, its standard error going to a file.
pid_t StartConvert(const std::vector<std::string>& args, const fs::path& errFile) {
    std::vector<std::string> argv = {ZEMBRASK_CONVERT};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string() + " " +
                     std::to_string(e.is_regular_file() ? e.file_size() : 0));
    return names;
}

// SIGINT or SIGTERM in the middle of a 40-photo conversion: exit 130 or 143, and the output
// folder exactly as it was, with no PDF and no temporary file.
TEST_F(ConvertE2E, StopSignalLeavesTheOutputFolderAsItWas) {
    const fs::path photos = dir / "photos", outDir = dir / "out";
    fs::create_directories(photos);
    fs::create_directories(outDir);
    const fs::path photo = DataPath("jpeg/twelvemonkeys__Landscape_5.jpg");
    for (int i = 0; i < 40; ++i)
        fs::create_symlink(photo, photos / ("p" + std::to_string(100 + i) + ".jpg"));
    test::WriteText(outDir / "album.pdf", "an older album");
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const std::set<std::string> before = Listing(outDir);
        const fs::path errFile = dir / "progress.txt";
        pid_t pid = StartConvert({"--progress", "--if-exists", "overwrite", "--grid", "2x2", "-o",
                                  (outDir / "album.pdf").string(), photos.string()},
                                 errFile);
        ASSERT_GT(pid, 0);
        // Signalled once the third photograph is being read.
        int status = 0;
        bool exited = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!exited && test::ReadText(errFile).find("[3/40]") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            exited = waitpid(pid, &status, WNOHANG) == pid;
        }
        ASSERT_FALSE(exited) << "ended before the signal: " << test::ReadText(errFile);
        kill(pid, signal);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << test::ReadText(errFile);
        EXPECT_NE(test::ReadText(errFile).find("cancelled"), std::string::npos);
        EXPECT_EQ(Listing(outDir), before);
        EXPECT_EQ(test::ReadText(outDir / "album.pdf"), "an older album");
    }
}

// The decoder processes whose parent is `parent` (their name as /proc gives it).
std::vector<pid_t> DecodersOf(pid_t parent) {
    std::vector<pid_t> found;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream in(e.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat))
            continue; // not a process, or gone
        const auto close = stat.rfind(')');
        if (close == std::string::npos || stat.find("(zembrask-decode)") == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent)
            found.push_back(pid_t(std::stoi(e.path().filename().string())));
    }
    return found;
}

// Ctrl-C while GDCM is stuck on a damaged file ends its decoder process at once (not at the
// decoder's time limit), the command stops as cancelled, and no decoder outlives it.
TEST_F(ConvertE2E, StopSignalEndsADecoderInProgress) {
    const fs::path errFile = dir / "progress.txt";
    const pid_t pid = StartConvert(
        {"-o", (dir / "stuck.pdf").string(), DataPath("dicom/damaged/hang-j2k.dcm").string()},
        errFile);
    ASSERT_GT(pid, 0);
    std::vector<pid_t> decoders;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (decoders.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        decoders = DecodersOf(pid);
    }
    ASSERT_FALSE(decoders.empty()) << test::ReadText(errFile);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto signalled = std::chrono::steady_clock::now();
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The decoder's own limit is 30 s; the stop comes from the cancel, well before it.
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(15));
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 130) << test::ReadText(errFile);
    for (pid_t decoder : decoders)
        EXPECT_FALSE(fs::exists("/proc/" + std::to_string(decoder) + "/exe")) << decoder;
    EXPECT_FALSE(fs::exists(dir / "stuck.pdf"));
}

TEST_F(ConvertE2E, AnimatedGifSplitsIntoPages) {
    fs::path out = dir / "gif.pdf";
    Converted c = Convert({"-o", out.string(), Image("image-rs__any-disposal.gif")});
    ASSERT_EQ(c.status, 0) << c.err;
    ExpectClean(out);
    EXPECT_EQ(Info(out, "Pages"), "5");
    c = Convert({"-o", out.string(), "--no-split", Image("image-rs__any-disposal.gif")});
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(Info(out, "Pages"), "1");
}

TEST_F(ConvertE2E, IndividualOutputWithTimeStampedNames) {
    fs::path folder = dir / "each";
    Converted c = Convert({"-o", folder.string(), "--individual", Image("pillow__hopper.jpg"),
                           Image("image-rs__cat.jpg"), Image("pillow__200x32_rgba.png")});
    ASSERT_EQ(c.status, 0) << c.err;
    ASSERT_EQ(c.pdfs.size(), 3u);
    // yyyymmddhhnnss.pdf, or with _1, _2 for more documents of the same second.
    auto stamp = [](const std::string& pdf) {
        std::string n = fs::path(pdf).filename().string();
        bool digits = n.size() >= 18 && n.find_first_not_of("0123456789") == 14;
        EXPECT_TRUE(digits && (n.substr(14) == ".pdf" || n[14] == '_')) << n;
        return n.substr(0, 14);
    };
    if (stamp(c.pdfs[0]) == stamp(c.pdfs[1])) {
        EXPECT_EQ(fs::path(c.pdfs[1]).filename().string(), stamp(c.pdfs[0]) + "_1.pdf");
    }
    for (const std::string& pdf : c.pdfs) {
        EXPECT_EQ(fs::path(pdf).parent_path(), folder);
        ExpectClean(pdf);
        EXPECT_EQ(Info(pdf, "Pages"), "1");
    }
    // The transparent PNG prints on white paper.
    test::RgbImage page = test::RenderPage(c.pdfs[2], 1, 96);
    Box b = InkBox(page, 0, 0, page.width, page.height);
    EXPECT_LE(b.Width(), 202);
}

TEST_F(ConvertE2E, FileExistModes) {
    fs::path target = dir / "album.pdf";
    const std::string img = Image("pillow__hopper.jpg");
    test::WriteText(target, "old");

    Converted c = Convert({"-o", target.string(), "--if-exists", "ask", img}, "n\n");
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find(target.string()), std::string::npos);
    EXPECT_EQ(test::ReadText(target), "old");

    c = Convert({"-o", target.string(), "--if-exists", "timestamp", img});
    ASSERT_EQ(c.status, 0) << c.err;
    ASSERT_EQ(c.pdfs.size(), 1u);
    EXPECT_EQ(fs::path(c.pdfs[0]).parent_path(), dir.path());
    EXPECT_NE(fs::path(c.pdfs[0]), target);
    EXPECT_EQ(test::ReadText(target), "old");

    c = Convert({"-o", target.string(), "--if-exists", "ask", img}, "y\n");
    EXPECT_EQ(c.status, 0) << c.err;
    ExpectClean(target);

    test::WriteText(target, "old");
    c = Convert({"-o", target.string(), "--if-exists", "overwrite", img});
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.pdfs, std::vector<std::string>{target.string()});
    ExpectClean(target);
}

// Cut inside its headers a JPEG fails the conversion and leaves no PDF; cut inside its image
// data it is converted with a warning. Both messages name the file.
TEST_F(ConvertE2E, TruncatedJpegs) {
    std::vector<std::uint8_t> jpeg = test::ReadBytes(Image("pillow__hopper.jpg"));
    fs::path header = dir / "cut_header.jpg", data = dir / "cut_data.jpg";
    test::WriteBytes(header, jpeg.data(), 120);
    test::WriteBytes(data, jpeg.data(), jpeg.size() * 2 / 3);

    fs::path out = dir / "cut.pdf";
    Converted c = Convert({"-o", out.string(), Image("image-rs__cat.jpg"), header.string()});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("error: " + header.string()), std::string::npos) << c.err;
    EXPECT_TRUE(c.pdfs.empty());
    EXPECT_FALSE(fs::exists(out));
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().extension() == ".pdf", false) << e.path();

    c = Convert({"-o", out.string(), data.string()});
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_NE(c.err.find("warning: " + data.string()), std::string::npos) << c.err;
    ExpectClean(out);
}

// Files as common tools write them: each converts into the pages it holds, damage a decoder
// recovers from is reported with the file's name, and a folder scan leaves out what nothing
// reads instead of failing on it: silently a file of no image extension, with a warning one
// whose content is not the image its extension names.
TEST_F(ConvertE2E, FilesAsCommonToolsWriteThem) {
    const auto jpeg = test::ReadBytes(Image("pillow__hopper.jpg"));
    std::vector<std::uint8_t> wrapped(149, 'x');
    wrapped.insert(wrapped.end(), jpeg.begin(), jpeg.end());
    const fs::path prefixed = dir / "wrapped.jpg";
    test::WriteBytes(prefixed, wrapped.data(), wrapped.size());
    const fs::path folder = dir / "mixed";
    fs::create_directory(folder);
    fs::copy_file(Image("pillow__200x32_rgba.png"), folder / "a.png");
    fs::copy_file(DataPath("detect/made-by-hand__header-only.avi"), folder / "b.avi");
    fs::copy_file(Image("pillow__200x32_rgba.png"), folder / "c.png");
    fs::copy_file(DataPath("detect/made-by-hand__header-only.avi"), folder / "d.png");
    const std::string damaged =
        DataPath("tiff/pillow__crash-74d2a78403a5a59db1fb0a2b8735ac068a75f6e3.tif").string();
    struct Case {
        std::string input;
        const char* pages;
        std::vector<std::string> said; // on standard error
    } const cases[] = {
        // ImageMagick puts the graphic control block before the looping block.
        {Image("pillow__dispose_none.gif"), "5", {}},
        {DataPath("tiff/imagecodecs__gray.bigtiff.u1.tif").string(), "2", {}},
        {DataPath("tiff/commons-imaging__USGS_13_n38w077_dir5.tiff").string(), "1", {}},
        {prefixed.string(), "1", {}},
        {damaged, "1", {"warning: " + damaged, "Bad code word"}},
        {folder.string(),
         "2",
         {"warning: " + (folder / "d.png").string(),
          "not an image, or its content does not match its extension; skipped"}},
    };
    for (const Case& c : cases) {
        const fs::path out = dir / "out.pdf";
        Converted r = Convert({"-o", out.string(), c.input});
        ASSERT_EQ(r.status, 0) << c.input << ": " << r.err;
        ExpectClean(out);
        EXPECT_EQ(Info(out, "Pages"), c.pages) << c.input;
        for (const std::string& text : c.said) {
            EXPECT_NE(r.err.find(text), std::string::npos) << c.input << ": " << r.err;
        }
        if (c.said.empty()) {
            EXPECT_EQ(r.err.find("warning"), std::string::npos) << c.input << ": " << r.err;
        }
        EXPECT_EQ(r.err.find("b.avi"), std::string::npos) << c.input << ": " << r.err;
        fs::remove(out);
    }
}

// Each strength: the user and the owner password open the file in qpdf and poppler, a wrong
// one is refused, and qpdf reports the revision the strength stands for.
TEST_F(ConvertE2E, EncryptedOutputOpensWithEitherPassword) {
    const struct {
        const char* strength;
        const char* revision;
    } cases[] = {
        {"rc4-40", "R = 2"}, {"rc4-128", "R = 3"}, {"aes-128", "R = 4"}, {"aes-256", "R = 6"}};
    test::WriteText(dir / "user.txt", "open sesame\n");
    test::WriteText(dir / "owner.txt", "the owner\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        fs::path out = dir / (std::string(c.strength) + ".pdf");
        Converted r =
            Convert({"-o", out.string(), "--encrypt", c.strength, "--allow-print",
                     "--user-password-file", (dir / "user.txt").string(), "--owner-password-file",
                     (dir / "owner.txt").string(), Image("image-rs__cat.jpg")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("sesame"), std::string::npos) << r.err;
        for (const char* password : {"open sesame", "the owner"}) {
            test::CommandResult q = test::Run(
                "qpdf --check --password=" + Quote(std::string(password)) + " " + Quote(out));
            EXPECT_EQ(q.exitCode, 0) << q.output;
        }
        EXPECT_NE(test::Run("qpdf --show-encryption --password='open sesame' " + Quote(out))
                      .output.find(c.revision),
                  std::string::npos);
        EXPECT_NE(test::Run("qpdf --check --password=wrong " + Quote(out)).exitCode, 0);
        EXPECT_EQ(
            test::Run("pdftoppm -r 10 -upw 'open sesame' " + Quote(out) + " " + Quote(dir / "page"))
                .exitCode,
            0);
        EXPECT_NE(test::Run("pdftoppm -r 10 -upw wrong " + Quote(out) + " " + Quote(dir / "bad"))
                      .exitCode,
                  0);
    }
}

// A ticked pair with only one of its two fields filled stops the conversion: no PDF, and the
// message names the pair, not the password.
TEST_F(ConvertE2E, HalfFilledPasswordPairWritesNothing) {
    fs::path profile = dir / "half.xml";
    ASSERT_EQ(Convert({"--save-profile", profile.string()}).status, 0);
    std::string xml = test::ReadText(profile);
    auto set = [&xml](const std::string& from, const std::string& to) {
        std::size_t at = xml.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        xml.replace(at, from.size(), to);
    };
    set("<EnabledPassword>false</EnabledPassword>", "<EnabledPassword>true</EnabledPassword>");
    set("<RequirePassword>false</RequirePassword>", "<RequirePassword>true</RequirePassword>");
    set("<OpenPassword />", "<OpenPassword>only-once</OpenPassword>");
    test::WriteText(profile, xml);

    fs::path out = dir / "half.pdf";
    Converted c = Convert({"-p", profile.string(), "-o", out.string(), Image("image-rs__cat.jpg")});
    EXPECT_EQ(c.status, 1);
    EXPECT_FALSE(c.err.empty());
    EXPECT_EQ(c.err.find("only-once"), std::string::npos) << c.err;
    EXPECT_TRUE(c.pdfs.empty());
    EXPECT_FALSE(fs::exists(out));
}

// A user password alone protects every strength: no reader opens the file without it. A
// password a strength would change is refused before anything is written, and 256-bit AES
// takes it as typed.
TEST_F(ConvertE2E, UserPasswordAloneProtectsAndNonLatinNeedsAes256) {
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    const struct {
        const char* strength;
        const char* revision;
    } cases[] = {
        {"rc4-40", "R = 2"}, {"rc4-128", "R = 3"}, {"aes-128", "R = 4"}, {"aes-256", "R = 6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        const fs::path out = dir / (std::string(c.strength) + ".pdf");
        Converted r =
            Convert({"-o", out.string(), "--encrypt", c.strength, Image("image-rs__cat.jpg")}, "",
                    "ZEMBRASK_USER_PASSWORD=" + Quote(std::string("only user")) + " ");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(test::Run("qpdf --check " + Quote(out)).exitCode, 0);
        EXPECT_NE(test::Run("pdfinfo " + Quote(out)).exitCode, 0);
        test::CommandResult q = test::Run("qpdf --check --password='only user' " + Quote(out));
        EXPECT_EQ(q.exitCode, 0) << q.output;
        EXPECT_NE(test::Run("qpdf --show-encryption --password='only user' " + Quote(out))
                      .output.find(c.revision),
                  std::string::npos);

        const fs::path nihongo = dir / (std::string(c.strength) + "-ja.pdf");
        Converted j =
            Convert({"-o", nihongo.string(), "--encrypt", c.strength, Image("image-rs__cat.jpg")},
                    "", "ZEMBRASK_USER_PASSWORD=" + Quote(japanese) + " ");
        EXPECT_EQ(j.err.find(japanese), std::string::npos) << j.err;
        if (std::string(c.strength) == "aes-256") {
            ASSERT_EQ(j.status, 0) << j.err;
            EXPECT_EQ(test::Run("qpdf --check --password=" + Quote(japanese) + " " + Quote(nihongo))
                          .exitCode,
                      0);
            EXPECT_NE(test::Run("qpdf --check --password=??? " + Quote(nihongo)).exitCode, 0);
        } else {
            EXPECT_EQ(j.status, 1);
            EXPECT_NE(j.err.find("256-bit AES takes any Unicode password"), std::string::npos)
                << j.err;
            EXPECT_TRUE(j.pdfs.empty());
            EXPECT_FALSE(fs::exists(nihongo));
        }
    }
}

// A profile saved with 256-bit AES converts with 256-bit AES again, and the document's XMP
// packet is read by an RDF reader (pikepdf) and a strict XML parser.
TEST_F(ConvertE2E, ProfileKeepsAes256AndMetadataReadsInRdfReaders) {
    const fs::path profile = dir / "aes256.xml";
    ASSERT_EQ(Convert({"--save-profile", profile.string(), "--encrypt", "aes-256"}, "",
                      "ZEMBRASK_USER_PASSWORD=secret ")
                  .status,
              0);
    EXPECT_NE(test::ReadText(profile).find("<EncryptAlogrithm>3</EncryptAlogrithm>"),
              std::string::npos);
    EXPECT_EQ(test::ReadText(profile).find("secret"), std::string::npos);
    const fs::path out = dir / "from-profile.pdf";
    Converted r = Convert({"-p", profile.string(), "-o", out.string(), Image("image-rs__cat.jpg")},
                          "", "ZEMBRASK_USER_PASSWORD=secret ");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string shown =
        test::Run("qpdf --show-encryption --password=secret " + Quote(out)).output;
    EXPECT_NE(shown.find("R = 6"), std::string::npos) << shown;

    if (test::Run("/usr/bin/python3 -c 'import pikepdf' 2>/dev/null").exitCode != 0)
        GTEST_SKIP() << "pikepdf missing";
    const fs::path plain = dir / "titled.pdf";
    ASSERT_EQ(Convert({"-o", plain.string(), "--title", "Scan\x01 of the cat", "--author",
                       "R\xC3\xA9my", Image("image-rs__cat.jpg")})
                  .status,
              0);
    const std::string script = "import sys, pikepdf, xml.dom.minidom\n"
                               "with pikepdf.open(sys.argv[1]) as pdf:\n"
                               "    xml.dom.minidom.parseString(pdf.Root.Metadata.read_bytes())\n"
                               "    meta = pdf.open_metadata()\n"
                               "    print(meta.get('dc:title', ''))\n"
                               "    print(','.join(meta.get('dc:creator', [])))\n";
    test::CommandResult py =
        test::Run("/usr/bin/python3 -c " + Quote(script) + " " + Quote(plain) + " 2>&1");
    EXPECT_EQ(py.exitCode, 0) << py.output;
    EXPECT_EQ(py.output, "Scan of the cat\nR\xC3\xA9my\n");
}

// A 230-byte name, a private file behind a symbolic link and a write-protected file: each
// replaced, or refused and named, as a careful tool does; never a temporary file left.
TEST_F(ConvertE2E, ReplacingKeepsWhatTheUserSet) {
    const std::string img = Image("pillow__hopper.jpg");
    fs::path longName = dir / (std::string(226, 'l') + ".pdf");
    test::WriteText(longName, "old");
    Converted c = Convert({"-o", longName.string(), "--if-exists", "overwrite", img});
    ASSERT_EQ(c.status, 0) << c.err;
    ExpectClean(longName);

    fs::create_directory(dir / "real");
    fs::path target = dir / "real" / "album.pdf";
    test::WriteText(target, "old");
    fs::permissions(target, fs::perms(0600));
    fs::create_symlink(target, dir / "album.pdf");
    c = Convert({"-o", (dir / "album.pdf").string(), "--if-exists", "overwrite", img});
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_TRUE(fs::is_symlink(dir / "album.pdf"));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600));
    ExpectClean(target);

    fs::path locked = dir / "locked.pdf";
    test::WriteText(locked, "old");
    fs::permissions(locked, fs::perms(0444));
    c = Convert({"-o", locked.string(), "--if-exists", "overwrite", img});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("\"" + locked.string() + "\": the file is write-protected"),
              std::string::npos)
        << c.err;
    EXPECT_EQ(test::ReadText(locked), "old");

    for (const fs::path& folder : {dir.path(), dir / "real"})
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_NE(e.path().filename().string().rfind(".zembrask-", 0), 0u) << e.path();
}

} // namespace
} // namespace zembrask::cli

namespace zembrask::cli {
namespace {

// Own readers of the rarer formats: a folder with one file of each gives one PDF, one page per
// image, the pages of a DCX file split.
class ConvertRarerFormats : public ConvertE2E {};

TEST_F(ConvertRarerFormats, FolderOfEachFormatGivesOnePagePerImage) {
    const fs::path in = dir / "in";
    fs::create_directories(in);
    const std::pair<const char*, const char*> files[] = {
        {"pcx/twelvemonkeys__rose.pcx", "a.pcx"},
        {"dcx/pillow__hopper.dcx", "b.dcx"},
        {"tga/image-rs__bottom_left.tga", "c.tga"},
        {"pnm/pillow__hopper_8bit.ppm", "d.ppm"},
        {"pnm/twelvemonkeys__feep.pgm", "e.pgm"},
        {"pnm/twelvemonkeys__j.pbm", "f.pbm"},
        {"ico/pillow__python.ico", "g.ico"},
        {"cur/pillow__deerstalker.cur", "h.cur"},
        {"detect/derived-wbmp__basn0g01_netpbm.wbmp", "i.wbmp"},
        {"psd/pillow__hopper.psd", "j.psd"},
        {"psd/twelvemonkeys__rgb-multichannel-no-transparency.psb", "k.psb"},
    };
    for (const auto& [from, to] : files)
        fs::copy_file(DataPath(from), in / to);
    // Two PCX pictures as the two pages of l.dcx.
    std::vector<std::uint8_t> dcx = {0xB1, 0x68, 0xDE, 0x3A};
    const auto rose = test::ReadBytes(DataPath("pcx/twelvemonkeys__rose.pcx"));
    const auto small = test::ReadBytes(DataPath("pcx/commons-imaging__3plane8bppCompressed.pcx"));
    for (std::uint32_t at : {16u, 16u + std::uint32_t(rose.size()), 0u})
        for (int i = 0; i < 4; ++i)
            dcx.push_back(std::uint8_t(at >> (8 * i)));
    dcx.insert(dcx.end(), rose.begin(), rose.end());
    dcx.insert(dcx.end(), small.begin(), small.end());
    test::WriteBytes(in / "l.dcx", dcx.data(), dcx.size());

    const fs::path out = dir / "rare.pdf";
    Converted c = Convert({"-o", out.string(), in.string()});
    ASSERT_EQ(c.status, 0) << c.err;
    ExpectClean(out);
    EXPECT_EQ(Info(out, "Pages"), "13");
    const auto sizes = ImageSizes(out);
    ASSERT_EQ(sizes.size(), 13u);
    EXPECT_EQ(sizes[11], std::make_pair(38, 48));
    EXPECT_EQ(sizes[12], std::make_pair(10, 10));
}

// The six operands of a "cm" line and the rectangle they fill.
struct Placement {
    double m[6] = {};
    double left = 0, bottom = 0, right = 0, top = 0;
};

Placement Parse(const std::string& line) {
    Placement p;
    std::istringstream in(line);
    for (double& v : p.m)
        in >> v;
    const double xs[] = {p.m[4], p.m[4] + p.m[0], p.m[4] + p.m[2], p.m[4] + p.m[0] + p.m[2]};
    const double ys[] = {p.m[5], p.m[5] + p.m[1], p.m[5] + p.m[3], p.m[5] + p.m[1] + p.m[3]};
    p.left = *std::min_element(xs, xs + 4), p.right = *std::max_element(xs, xs + 4);
    p.bottom = *std::min_element(ys, ys + 4), p.top = *std::max_element(ys, ys + 4);
    return p;
}

// Full resolution: every image at its own pixel size, JPEG files copied byte for byte, the
// rest lossless, and every image in the rectangle the default mode gives it.
TEST_F(ConvertE2E, FullResolutionKeepsEveryPixel) {
    struct Input {
        std::string file;
        int width, height;
        bool jpeg;
    };
    const std::vector<Input> inputs = {
        {"jpeg/pillow__hopper.jpg", 128, 128, true},
        {"jpeg/pillow__hopper_gray.jpg", 128, 128, true},
        {"jpeg/pillow__pil_sample_cmyk.jpg", 100, 100, true},
        {"jpeg/pillow__hopper_orientation_6.jpg", 128, 128, true}, // turned by the drawing
        {"jpeg/image-rs__cat.jpg", 320, 240, true},
        {"png/pngsuite__z06n2c08.png", 32, 32, false},
        {"png/pngsuite__s05n3p02.png", 5, 5, false},   // palette
        {"png/pngsuite__basi0g01.png", 32, 32, false}, // interlaced, 1-bit
        {"png/pillow__200x32_rgba.png", 200, 32, false},
        {"bmp/image-rs__Core_1_Bit.bmp", 435, 353, false},
    };
    std::vector<std::string> files;
    for (const Input& i : inputs)
        files.push_back(DataPath(i.file).string());
    auto run = [&](const fs::path& out, std::vector<std::string> extra) {
        std::vector<std::string> args = {"-o", out.string(), "--space", "10"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), files.begin(), files.end());
        Converted c = Convert(args);
        ASSERT_EQ(c.status, 0) << c.err;
        ExpectClean(out);
    };
    const fs::path full = dir / "full.pdf", resampled = dir / "resampled.pdf";
    run(full, {"--full-resolution"});
    run(resampled, {});

    std::vector<std::pair<int, int>> own;
    for (const Input& i : inputs)
        own.emplace_back(i.width, i.height);
    EXPECT_EQ(ImageSizes(full), own);

    // The same rectangles; untouched images with the very same operands.
    const auto fullCm = ImagePlacements(full), resampledCm = ImagePlacements(resampled);
    ASSERT_EQ(fullCm.size(), inputs.size());
    ASSERT_EQ(resampledCm.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i].file);
        const Placement a = Parse(fullCm[i]), b = Parse(resampledCm[i]);
        EXPECT_NEAR(a.left, b.left, 0.01);
        EXPECT_NEAR(a.right, b.right, 0.01);
        EXPECT_NEAR(a.bottom, b.bottom, 0.01);
        EXPECT_NEAR(a.top, b.top, 0.01);
        if (i != 3) {
            EXPECT_EQ(fullCm[i], resampledCm[i]);
        }
    }

    // pdfimages gives back the JPEG files themselves.
    ASSERT_EQ(test::Run("cd " + Quote(dir.path()) + " && pdfimages -j full.pdf x").exitCode, 0);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (!inputs[i].jpeg)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "x-%03zu.jpg", i);
        EXPECT_EQ(test::ReadBytes(dir / name), test::ReadBytes(files[i])) << inputs[i].file;
    }
    const std::string list = test::Run("pdfimages -list " + Quote(full)).output;
    EXPECT_NE(list.find("index"), std::string::npos) << list; // the palette kept

    // A screenshot's samples come back exactly, and render where and as large as they should:
    // at 96 dpi one image pixel is one rendered pixel at the cell's corner (10, 10). pdftoppm
    // smooths every image drawn at less than four times its size, so the rendering is compared
    // within a few levels (the exact comparison is FullResolutionRender's).
    if (!test::HaveTool("gm"))
        GTEST_SKIP() << "gm missing";
    auto ppmOf = [&](const std::string& file, const char* name) {
        EXPECT_EQ(test::Run("gm convert " + Quote(file) + " " + Quote(dir / name)).exitCode, 0);
        return test::ReadPPM(dir / name);
    };
    const test::RgbImage source = ppmOf(files[5], "screenshot.ppm");
    ASSERT_EQ(
        test::Run("cd " + Quote(dir.path()) + " && pdfimages -png -f 6 -l 6 full.pdf s").exitCode,
        0);
    const test::RgbImage extracted = ppmOf((dir / "s-000.png").string(), "extracted.ppm");
    ASSERT_EQ(source.width, 32);
    EXPECT_EQ(extracted.pixels, source.pixels);
    const test::RgbImage page = test::RenderPage(full, 6, 96);
    int worst = 0;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(
                    worst, std::abs(int(source.at(x, y)[c]) - int(page.at(10 + x, 10 + y)[c])));
    EXPECT_LE(worst, 24);
    EXPECT_EQ(InkBox(page, 0, 0, page.width, page.height).left, 10);
}

// A broken JPEG in a folder: left out and named when asked, else the conversion stops.
TEST_F(ConvertE2E, SkipUnreadableConvertsTheRest) {
    const fs::path folder = dir / "in";
    fs::create_directories(folder);
    fs::copy_file(Image("pillow__hopper.jpg"), folder / "a.jpg");
    const auto jpeg = test::ReadBytes(Image("image-rs__cat.jpg"));
    test::WriteBytes(folder / "b.jpg", jpeg.data(), 120);
    fs::copy_file(DataPath("png/pngsuite__z06n2c08.png"), folder / "c.png");
    const fs::path out = dir / "rest.pdf";

    Converted c = Convert({"-o", out.string(), folder.string()});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("error: " + (folder / "b.jpg").string() + ": "), std::string::npos)
        << c.err;
    EXPECT_FALSE(fs::exists(out));

    for (const char* mode : {"", "--full-resolution"}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> args = {"--skip-unreadable", "--quiet", "-o", out.string()};
        if (*mode)
            args.push_back(mode);
        args.push_back(folder.string());
        c = Convert(args);
        EXPECT_EQ(c.status, 0) << c.err;
        EXPECT_NE(c.err.find((folder / "b.jpg").string() + ": skipped: "), std::string::npos)
            << c.err;
        EXPECT_EQ(c.pdfs, std::vector<std::string>{out.string()});
        ExpectClean(out);
        EXPECT_EQ(Info(out, "Pages"), "2");
    }

    // Nothing readable: nothing written, and the user is told.
    fs::remove(folder / "a.jpg"), fs::remove(folder / "c.png"), fs::remove(out);
    c = Convert({"--skip-unreadable", "-o", out.string(), folder.string()});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("none of the images could be read"), std::string::npos) << c.err;
    EXPECT_FALSE(fs::exists(out));
}

// A DICOM file on which GDCM itself aborts, between two good images: the run goes on, the
// two are converted, and the third is named with its reason.
TEST_F(ConvertE2E, DicomThatAbortsItsLibraryIsSkippedWithAReason) {
    const fs::path folder = dir / "in";
    fs::create_directories(folder);
    fs::copy_file(Image("pillow__hopper.jpg"), folder / "a.jpg");
    fs::copy_file(DataPath("dicom/damaged/abort-gdcmFileMetaInformation-436.dcm"),
                  folder / "b.dcm");
    fs::copy_file(DataPath("dicom/pydicom__image_dfl.dcm"), folder / "c.dcm");
    const fs::path out = dir / "rest.pdf";
    const Converted c = Convert({"--skip-unreadable", "-o", out.string(), folder.string()});
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_NE(c.err.find((folder / "b.dcm").string() +
                         ": skipped: damaged DICOM file: the decoder stopped (Aborted)"),
              std::string::npos)
        << c.err;
    EXPECT_EQ(c.pdfs, std::vector<std::string>{out.string()});
    ExpectClean(out);
    EXPECT_EQ(Info(out, "Pages"), "2");
}

// The libraries of the rarer formats are loaded only for a file that needs one.
TEST_F(ConvertE2E, RarerCodecLibrariesAreLoadedOnlyForAFileThatNeedsThem) {
    const char* const rarer[] = {"libheif", "libjxl", "libgdcm", "libraw", "libwmf", "libjpegxr"};
    const fs::path out = dir / "out.pdf";
    Converted c = Convert({"--quiet", "-o", out.string(), Image("pillow__hopper.jpg")}, "",
                          "LD_DEBUG=files ");
    EXPECT_EQ(c.status, 0) << c.err;
    for (const char* library : rarer)
        EXPECT_EQ(c.err.find(library), std::string::npos) << library;

    c = Convert({"--quiet", "-o", out.string(),
                 DataPath("avif/python-pillow__Tests_images_avif_hopper.avif").string()},
                "", "LD_DEBUG=files ");
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_NE(c.err.find("codec-heif.so"), std::string::npos);
    EXPECT_NE(c.err.find("libheif"), std::string::npos);
    EXPECT_EQ(c.err.find("libjxl"), std::string::npos);
    ExpectClean(out);
    EXPECT_EQ(Info(out, "Pages"), "1");
}

} // namespace
} // namespace zembrask::cli

// 1-bit images keep their own pixels as CCITT fax images in every mode, and grey images go in
// with one component: zembrask-convert's PDFs checked with qpdf, pdfimages and ImageMagick.
#include "support/blank_fax_page.h"
#include "support/test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace zembrask::cli {
namespace {

namespace fs = std::filesystem;
using test::DataPath;
using test::Quote;

// One row of `pdfimages -list`.
struct ListedImage {
    int width = 0, height = 0;
    std::string color, enc;
    int comp = 0, bpc = 0;
};

std::vector<ListedImage> ListImages(const fs::path& pdf, const std::string& options = "") {
    std::istringstream lines(test::Run("pdfimages -list " + options + Quote(pdf)).output);
    std::vector<ListedImage> out;
    std::string line;
    std::getline(lines, line), std::getline(lines, line); // the two header lines
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, num, type, interp;
        ListedImage i;
        if (fields >> page >> num >> type >> i.width >> i.height >> i.color >> i.comp >> i.bpc >>
            i.enc)
            out.push_back(i);
    }
    return out;
}

class BilevelE2E : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdfimages", "pdftoppm", "compare", "convert"})
            if (!test::HaveTool(tool))
                GTEST_SKIP() << tool << " missing";
    }

    // Converts the files into `pdf` with the options; the PDF passes qpdf's check.
    void Convert(const std::vector<fs::path>& files, const fs::path& pdf,
                 const std::string& options = "") {
        std::string cmd =
            Quote(std::string(ZEMBRASK_CONVERT)) + " --quiet " + options + " -o " + Quote(pdf);
        for (const fs::path& f : files)
            cmd += " " + Quote(f);
        const test::CommandResult r = test::Run(cmd + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const test::CommandResult check =
            test::Run("qpdf --check " + PasswordOption() + Quote(pdf));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    }

    std::string PasswordOption() const {
        return password.empty() ? "" : "--password=" + password + " ";
    }

    // The PDF's one image extracted by poppler, compared with `source` by ImageMagick: the
    // number of pixels that differ.
    std::string DifferingPixels(const fs::path& pdf, const fs::path& source) {
        const std::string upw = password.empty() ? "" : "-upw " + password + " ";
        const fs::path prefix = dir / "extracted";
        fs::remove(dir / "extracted-000.png");
        EXPECT_EQ(test::Run("pdfimages -png " + upw + Quote(pdf) + " " + Quote(prefix)).exitCode,
                  0);
        const test::CommandResult r = test::Run("compare -metric AE " + Quote(source) + " " +
                                                Quote(dir / "extracted-000.png") + " null: 2>&1");
        return r.output.substr(0, r.output.find(' '));
    }

    // The same with MuPDF's decoder, when it is there.
    std::string MupdfDifferingPixels(const fs::path& pdf, const fs::path& source) {
        if (!test::HaveTool("mutool"))
            return "0";
        const fs::path out = dir / "mupdf";
        fs::remove_all(out);
        fs::create_directories(out);
        EXPECT_EQ(test::Run("cd " + Quote(out) + " && mutool extract " + Quote(pdf)).exitCode, 0);
        fs::path image;
        for (const auto& e : fs::directory_iterator(out))
            image = e.path();
        const test::CommandResult r =
            test::Run("compare -metric AE " + Quote(source) + " " + Quote(image) + " null: 2>&1");
        return r.output.substr(0, r.output.find(' '));
    }

    test::TempDir dir;
    std::string password;
};

TEST_F(BilevelE2E, FaxPageGoesInByteForByteInEveryMode) {
    const fs::path tiff = DataPath("tiff/zembrask__fax_a4_g4.tif");
    const auto file = test::ReadBytes(tiff);
    for (const char* mode : {"", "--full-resolution"}) {
        SCOPED_TRACE(mode);
        const fs::path pdf = dir / "fax.pdf";
        Convert({tiff}, pdf, mode);
        const auto images = ListImages(pdf);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].enc, "ccitt");
        EXPECT_EQ(images[0].width, 2480);
        EXPECT_EQ(images[0].height, 3508);
        EXPECT_EQ(images[0].color, "gray");
        EXPECT_EQ(images[0].comp, 1);
        EXPECT_EQ(images[0].bpc, 1);
        EXPECT_LE(fs::file_size(pdf), file.size() * 11 / 10 + 4096);
        EXPECT_EQ(DifferingPixels(pdf, tiff), "0");
        EXPECT_EQ(MupdfDifferingPixels(pdf, tiff), "0");
        // The page drawn at the file's resolution shows its pixels.
        ASSERT_EQ(test::Run("pdftoppm -mono -r 300 -x 0 -y 0 -W 2480 -H 3508 -singlefile " +
                            Quote(pdf) + " " + Quote(dir / "page"))
                      .exitCode,
                  0);
        const test::CommandResult page = test::Run("compare -metric AE " + Quote(tiff) + " " +
                                                   Quote(dir / "page.pbm") + " null: 2>&1");
        EXPECT_EQ(page.output.substr(0, page.output.find(' ')), "0");
        // The coded data poppler finds is the strip of the file.
        ASSERT_EQ(test::Run("cd " + Quote(dir.path()) + " && pdfimages -ccitt fax.pdf c").exitCode,
                  0);
        const auto coded = test::ReadBytes(dir / "c-000.ccitt");
        ASSERT_GT(coded.size(), 100u);
        EXPECT_NE(std::search(file.begin(), file.end(), coded.begin(), coded.end()), file.end());
        EXPECT_NE(test::ReadText(dir / "c-000.params").find("-4 "), std::string::npos);
    }
}

// A page too large to decode whole (an A0 sheet at 600 dpi has 560 megapixels) goes in as its
// own fax data all the same, in both modes, its strip unchanged.
TEST_F(BilevelE2E, FaxPagesOverTheBitmapLimitKeepTheirCodedData) {
    const fs::path tiff = dir / "a0.tif";
    ASSERT_TRUE(test::WriteBlankFaxPage(tiff, 20000, 28000));
    const auto file = test::ReadBytes(tiff);
    for (const char* mode : {"", "--full-resolution"}) {
        SCOPED_TRACE(mode);
        const fs::path pdf = dir / "a0.pdf";
        Convert({tiff}, pdf, mode);
        const auto images = ListImages(pdf);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].enc, "ccitt");
        EXPECT_EQ(images[0].width, 20000);
        EXPECT_EQ(images[0].height, 28000);
        ASSERT_EQ(test::Run("cd " + Quote(dir.path()) + " && pdfimages -ccitt a0.pdf c").exitCode,
                  0);
        const auto coded = test::ReadBytes(dir / "c-000.ccitt");
        ASSERT_GT(coded.size(), 100u);
        EXPECT_NE(std::search(file.begin(), file.end(), coded.begin(), coded.end()), file.end());
    }
}

// Every kind of 1-bit file: its stored pixels come back from the PDF's fax image.
TEST_F(BilevelE2E, BilevelFilesKeepTheirPixelsAsFaxImages) {
    const char* files[] = {
        "tiff/zembrask__fax_g3_1d.tif",       "tiff/zembrask__fax_g3_2d.tif",
        "tiff/zembrask__fax_g3_2d_fill.tif",  "tiff/zembrask__fax_g4_lsb.tif",
        "tiff/zembrask__fax_g4_orient6.tif",  "tiff/zembrask__fax_g4_strips.tif",
        "tiff/image-rs__fax4.tiff",           "tiff/commons-imaging__oregon-ccitt-t4-1d-fill.tiff",
        "tiff/commons-imaging__1pagefax.tif", "png/pngsuite__basi0g01.png",
        "pnm/twelvemonkeys__j.pbm",           "pnm/pillow__hopper_1bit.pbm",
    };
    for (const char* name : files) {
        for (const char* mode : {"", "--full-resolution"}) {
            SCOPED_TRACE(std::string(name) + " " + mode);
            const fs::path pdf = dir / "one.pdf";
            Convert({DataPath(name)}, pdf, mode);
            const auto images = ListImages(pdf);
            ASSERT_EQ(images.size(), 1u);
            EXPECT_EQ(images[0].enc, "ccitt");
            EXPECT_EQ(images[0].bpc, 1);
            EXPECT_EQ(DifferingPixels(pdf, DataPath(name)), "0");
            EXPECT_EQ(MupdfDifferingPixels(pdf, DataPath(name)), "0");
        }
    }
}

// A 1-bit PNG and a PBM of the fax page are coded as Group 4, as small as the fax file.
TEST_F(BilevelE2E, OneBitPngAndPbmOfAPageAreCodedAsGroup4) {
    const fs::path tiff = DataPath("tiff/zembrask__fax_a4_g4.tif");
    const fs::path png = dir / "page.png", pbm = dir / "page.pbm";
    ASSERT_EQ(test::Run("convert " + Quote(tiff) + " -type bilevel " + Quote(png)).exitCode, 0);
    ASSERT_EQ(test::Run("convert " + Quote(tiff) + " " + Quote(pbm)).exitCode, 0);
    ASSERT_NE(test::Run("identify -verbose " + Quote(png)).output.find("bit_depth: 1"),
              std::string::npos);
    for (const fs::path& source : {png, pbm}) {
        SCOPED_TRACE(source.filename().string());
        const fs::path pdf = dir / "page.pdf";
        Convert({source}, pdf);
        const auto images = ListImages(pdf);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].enc, "ccitt");
        EXPECT_EQ(images[0].width, 2480);
        EXPECT_EQ(images[0].height, 3508);
        EXPECT_LE(fs::file_size(pdf), fs::file_size(tiff) * 11 / 10 + 4096);
        EXPECT_EQ(DifferingPixels(pdf, tiff), "0");
    }
}

// Protection and a watermark leave the fax image as it is.
TEST_F(BilevelE2E, EncryptedAndWatermarkedFaxPagesStayFaxImages) {
    const fs::path tiff = DataPath("tiff/zembrask__fax_g3_2d.tif");
    const fs::path pdf = dir / "locked.pdf";
    test::WriteText(dir / "password.txt", "secret\n");
    for (const char* strength : {"rc4-128", "aes-128", "aes-256"}) {
        SCOPED_TRACE(strength);
        password = "secret";
        Convert({tiff}, pdf,
                std::string("--encrypt ") + strength + " --user-password-file " +
                    Quote(dir / "password.txt") + " --watermark-text DRAFT");
        const auto images = ListImages(pdf, "-upw secret ");
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].enc, "ccitt");
        EXPECT_EQ(DifferingPixels(pdf, tiff), "0");
        EXPECT_EQ(
            test::Run("pdftoppm -r 30 -upw secret " + Quote(pdf) + " " + Quote(dir / "p")).exitCode,
            0);
    }
}

// Grey JPEGs and PNGs, and colour files whose pixels are all grey, are stored as one
// component in both modes; colour stays colour.
TEST_F(BilevelE2E, GreyImagesAreStoredWithOneComponent) {
    const fs::path rgbOfGrey = dir / "rgb_of_grey.png";
    ASSERT_EQ(test::Run("convert " + Quote(DataPath("jpeg/pillow__hopper_gray.jpg")) +
                        " -type TrueColor PNG24:" + Quote(rgbOfGrey))
                  .exitCode,
              0);
    struct Case {
        fs::path file;
        const char* color;
        int comp;
    };
    const Case cases[] = {
        {DataPath("jpeg/pillow__hopper_gray.jpg"), "gray", 1},
        {DataPath("png/pngsuite__basi0g08.png"), "gray", 1},
        {rgbOfGrey, "gray", 1},
        {DataPath("jpeg/pillow__hopper.jpg"), "rgb", 3},
        {DataPath("png/pngsuite__basi2c08.png"), "rgb", 3},
    };
    for (const Case& c : cases) {
        for (const char* mode : {"", "--full-resolution"}) {
            SCOPED_TRACE(c.file.filename().string() + " " + mode);
            const fs::path pdf = dir / "grey.pdf";
            Convert({c.file}, pdf, mode);
            const auto images = ListImages(pdf);
            ASSERT_EQ(images.size(), 1u);
            EXPECT_EQ(images[0].color, c.color);
            EXPECT_EQ(images[0].comp, c.comp);
        }
    }
    // Losslessly, the grey pixels are the file's own.
    const fs::path pdf = dir / "lossless.pdf";
    Convert({rgbOfGrey}, pdf, "--full-resolution");
    EXPECT_EQ(DifferingPixels(pdf, rgbOfGrey), "0");
}

} // namespace
} // namespace zembrask::cli

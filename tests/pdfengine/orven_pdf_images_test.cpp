/*
 * Exercises TOrvenPDF's image and drawing calls by reading back the text each call appends to the
 * selected document's page content stream. The fixture owns one TOrvenPDF per test. Add loads a
 * fixture image through AddImageFromFile and returns its handle, with 0 meaning failure. NameIn
 * recovers the generated resource names the content refers to, so the expected text can be built
 * around them. The last test adds a JPEG by file name, checks with qpdf and pdfimages that its
 * bytes reach the PDF unchanged, and checks that changing the file before saving makes the save
 * fail.
 */
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_page_tree.h"
#include "support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

using namespace zembrask::pdf;
using zembrask::test::DataPath;
using zembrask::test::ReadBytes;
using zembrask::test::ReadText;
using zembrask::test::TempDir;

namespace {

struct ApiFixture : ::testing::Test {
    TOrvenPDF api;
    // Raw data of the page content stream. Calls append to it, so text from earlier calls stays in
    // the same string.
    std::string Content() { return api.SelectedDoc().PageTree().ContentStream()->Data(); }
    std::int32_t Add(const char* file) { return api.AddImageFromFile(DataPath(file), 0); }
    // The first resource name with this prefix in the content: prefix and 8 hex digits.
    std::string NameIn(const std::string& prefix) {
        const std::string text = Content();
        const auto at = text.find("/" + prefix);
        // The name needs the prefix plus 8 characters after the slash, that is at + 1 +
        // prefix.size() + 8 bytes of text; otherwise the result is empty.
        if (at == std::string::npos || text.size() < at + 1 + prefix.size() + 8)
            return "";
        const std::string name = text.substr(at + 1, prefix.size() + 8);
        const auto hex = name.substr(prefix.size());
        // Only lowercase hex counts: "/OrvenPDFIm0a1b2c3d" gives the 18-character
        // "OrvenPDFIm0a1b2c3d", while any uppercase digit gives an empty string.
        return hex.find_first_not_of("0123456789abcdef") == std::string::npos ? name : "";
    }
};

TEST_F(ApiFixture, ImageExampleInInchesFromTheTopLeft) {
    api.SetMeasurementUnits(2);
    api.SetOrigin(1);
    ASSERT_NE(Add("jpeg/pillow__hopper.jpg"), 0);
    ASSERT_EQ(api.DrawImage(1, 1, 3, 2), 1);
    const std::string name = NameIn("OrvenPDFIm");
    EXPECT_EQ(name.size(), 18u);
    // The numbers show 72 points per unit: width 3 × 72 = 216, height 2 × 72 = 144 and x 1 × 72 =
    // 72. Measured from the top of a 792-point page, y = 792 - 72 - 144 = 576.
    EXPECT_EQ(Content(), "q\n216 0 0 144 72 576 cm\n/" + name + " Do\nQ\n");
}

TEST_F(ApiFixture, BoxExampleWithTheBottomLeftOrigin) {
    ASSERT_EQ(api.DrawBox(0, 100, 50, 20, 0), 1);
    // y names the box's top edge measured upward, so its lower side sits at 100 - 20 = 80.
    EXPECT_EQ(Content(), "0 0 0 RG\n1 1 1 rg\n1 w\n[] 0 d\n0 80 50 20 re\nS\n");
}

TEST_F(ApiFixture, TransparencyExample) {
    ASSERT_NE(Add("jpeg/pillow__hopper.jpg"), 0);
    ASSERT_EQ(api.SetTransparency(30), 1);
    ASSERT_EQ(api.DrawImage(0, 144, 144, 144), 1);
    const std::string gs = NameIn("OrvenPDFGS"), image = NameIn("OrvenPDFIm");
    ASSERT_FALSE(gs.empty());
    ASSERT_FALSE(image.empty());
    // The graphics state is set outside the q/Q pair, so it stays in force after the image.
    EXPECT_EQ(Content(), "/" + gs + " gs\nq\n144 0 0 144 0 0 cm\n/" + image + " Do\nQ\n");
    // 101 is out of range, so the call returns 0.
    EXPECT_EQ(api.SetTransparency(101), 0);
}

TEST_F(ApiFixture, BoxCornerForEveryOrigin) {
    // A 10 x 10 point box 20 points from the chosen corner of a Letter page.
    const std::pair<int, const char*> cases[] = {{0, "20 10 10 10 re"},
                                                 {1, "20 762 10 10 re"},
                                                 {2, "592 762 10 10 re"},
                                                 {3, "592 10 10 10 re"},
                                                 {7, "20 10 10 10 re"}};
    // For origins 2 and 3, x counts from the right edge and still names the box's left side: 612 -
    // 20 = 592. y names the top side: 792 - 20 - 10 = 762 from the top, or 20 - 10 = 10 from the
    // bottom. Origin 7 gives the bottom-left result. Content accumulates across cases, which is
    // why the check uses find.
    for (auto [origin, rect] : cases) {
        api.SetOrigin(origin);
        api.DrawBox(20, 20, 10, 10, 0);
        EXPECT_NE(Content().find(rect), std::string::npos) << origin << "\n" << Content();
    }
}

TEST_F(ApiFixture, DrawingWithoutAnImageWritesNothing) {
    // No image has been added, so both draw calls return 0 and append nothing.
    EXPECT_EQ(api.DrawImage(0, 0, 10, 10), 0);
    EXPECT_EQ(api.DrawImageMatrix(1, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(api.ImageWidth(), 0);
    EXPECT_EQ(Content(), "");
}

TEST_F(ApiFixture, ImageHandlesBelongToTheirDocument) {
    const auto first = Add("jpeg/pillow__hopper.jpg");
    const auto second = Add("png/pngsuite__basn0g02.png");
    ASSERT_NE(first, 0);
    ASSERT_NE(second, first);
    EXPECT_EQ(api.SelectedImage(), second);
    EXPECT_EQ(api.ImageCount(), 2);
    // GetImageID counts from 1 in the document's list, and an index past the count gives 0.
    EXPECT_EQ(api.GetImageID(1), first);
    EXPECT_EQ(api.GetImageID(3), 0);
    ASSERT_EQ(api.SelectImage(first), 1);
    EXPECT_EQ(api.ImageWidth(), 128);
    EXPECT_EQ(api.ImageHorizontalResolution(), 96);
    EXPECT_EQ(api.ImageResolutionUnits(), 2);
    EXPECT_EQ(api.ImageType(), 1);

    const auto doc = api.SelectedDocument();
    // The new document becomes the selected one, so handles from the first document no longer
    // resolve.
    ASSERT_NE(api.NewDocument(), 0);
    EXPECT_EQ(api.SelectImage(first), 0); // an image of another document
    EXPECT_EQ(api.ClearImage(first), 0);
    EXPECT_EQ(api.SelectImage(doc), 0); // a document is not an image
    ASSERT_EQ(api.SelectDocument(doc), 1);

    // Releasing shifts the list, so the second image becomes number 1. A second release of the
    // same handle fails.
    ASSERT_EQ(api.ReleaseImage(first), 1);
    EXPECT_EQ(api.SelectImage(first), 0);
    EXPECT_EQ(api.ReleaseImage(first), 0);
    EXPECT_EQ(api.ImageCount(), 1);
    EXPECT_EQ(api.GetImageID(1), second);
}

TEST_F(ApiFixture, UnknownDataAddsNothing) {
    // Neither unrecognised bytes nor a missing file adds an image.
    std::istringstream text("just some text, not an image");
    EXPECT_EQ(api.AddImageFromStream(text, 0), 0);
    EXPECT_EQ(api.AddImageFromFile(DataPath("no/such/file.jpg"), 0), 0);
    EXPECT_EQ(api.ImageCount(), 0);
}

TEST_F(ApiFixture, StreamIsReadFromItsStart) {
    const auto bytes = ReadBytes(DataPath("jpeg/pillow__hopper.jpg"));
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    // Reading starts at the stream's beginning whatever its position, and the position is left at
    // 0 afterwards.
    stream.seekg(100);
    EXPECT_NE(api.AddImageFromStream(stream, 0), 0);
    EXPECT_EQ(stream.tellg(), 0);
}

TEST_F(ApiFixture, SixteenBitSamplesRaiseTheVersion) {
    ASSERT_NE(Add("png/pngsuite__basn0g02.png"), 0);
    // GetInformation(0) reports the version, and adding the 16-bit PNG raises it from 1.4 to 1.5.
    EXPECT_EQ(api.GetInformation(0), u"1.4");
    ASSERT_NE(Add("png/image-rs__basn2c16.png"), 0);
    EXPECT_EQ(api.GetInformation(0), u"1.5");
}

TEST_F(ApiFixture, ImageNotDrawnIsStillSaved) {
    TempDir dir;
    // The image is never drawn, yet it is still written on save as a gray image XObject.
    ASSERT_NE(Add("jpeg/pillow__hopper_gray.jpg"), 0);
    ASSERT_EQ(api.SaveToFile(dir / "a.pdf"), 1);
    const std::string file = ReadText(dir / "a.pdf");
    EXPECT_NE(file.find("/Subtype /Image\n/Width 128\n/Height 128\n/ColorSpace /DeviceGray"),
              std::string::npos);
}

TEST_F(ApiFixture, LineStyleLengthsInTheDocumentUnits) {
    api.SetMeasurementUnits(2);
    api.SetLineWidth(-0.5);
    api.SetLineDash(0.001, 1); // 0.072 point: too short for a dash
    api.SetLineColor(2, 0.5, -1);
    api.DrawLine(0, 0, 1, 1);
    // Lengths scale by 72, so a width of -0.5 still yields 36 w. The 0.072-point dash turns into
    // the solid [] 0 d. Color components are clamped, 2 to 1 and -1 to 0.
    EXPECT_EQ(Content(), "1 0.5 0 RG\n10 M 36 w 0 J 0 j\n[] 0 d\n0 0 m 72 72 l S\n");
}

} // namespace

namespace {

// A JPEG file added by name: its bytes reach the PDF as they are (also encrypted), read only
// when saving; a file gone or changed by then fails the save, naming it, and writes nothing.
TEST_F(ApiFixture, JpegFileIsReadWhenSaved) {
    // Both tools inspect the result from outside, and without either one the test is skipped.
    for (const char* tool : {"qpdf", "pdfimages"})
        if (!zembrask::test::HaveTool(tool))
            GTEST_SKIP() << tool << " missing";
    using zembrask::test::Quote;
    using zembrask::test::Run;
    TempDir dir;
    const auto original = ReadBytes(DataPath("jpeg/image-rs__cat.jpg"));
    const auto jpeg = dir / "cat.jpg";
    auto write = [&](const std::vector<std::uint8_t>& bytes) {
        zembrask::test::WriteBytes(jpeg, bytes.data(), bytes.size());
    };

    // pdfimages -j writes the JPEG stream out as stored, so byte equality with the file shows it
    // passed through unchanged. In the encrypted pass it is read with the user password u.
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        TOrvenPDF doc;
        write(original);
        ASSERT_NE(doc.AddJpegFileAsFiled(jpeg), 0);
        EXPECT_EQ(doc.ImageWidth(), 320);
        ASSERT_EQ(doc.DrawImage(0, 0, 320, 240), 1);
        if (encrypted) {
            ASSERT_EQ(doc.Encrypt(u"o", u"u", 3, doc.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1)), 1);
        }
        const auto pdf = dir / "out.pdf";
        ASSERT_EQ(doc.SaveToFile(pdf), 1) << doc.LastSaveResult().reason;
        const std::string password = encrypted ? " --password=u" : "";
        const auto check = Run("qpdf --check" + password + " " + Quote(pdf));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        // Runs inside the folder so the output lands as x-000.jpg next to out.pdf.
        ASSERT_EQ(Run("cd " + Quote(dir.path()) + " && pdfimages -j" +
                      (encrypted ? " -upw u" : "") + " out.pdf x")
                      .exitCode,
                  0);
        EXPECT_EQ(ReadBytes(dir / "x-000.jpg"), original);
    }

    // tallerFrame keeps the file's size but changes one byte of the progressive frame header, six
    // bytes past the start of its FF C2 marker.
    auto tallerFrame = original;                     // the same bytes but for the frame's height
    const std::uint8_t frameMarker[] = {0xFF, 0xC2}; // the file is progressive
    const auto sof = std::search(tallerFrame.begin(), tallerFrame.end(), std::begin(frameMarker),
                                 std::end(frameMarker));
    ASSERT_NE(sof, tallerFrame.end());
    ++sof[6]; // height, high byte
    // cutShort also keeps the size, with its last 10 bytes zeroed, while longer adds one byte.
    auto cutShort = original;
    std::fill(cutShort.end() - 10, cutShort.end(), 0);
    auto longer = original;
    longer.push_back(0);
    const struct {
        const char* name;
        std::optional<std::vector<std::uint8_t>> now; // nothing: the file is removed
        const char* reason;
    } cases[] = {
        {"removed", std::nullopt, "can no longer be read"},
        {"grown", longer, "bytes instead of"},
        {"another frame", tallerFrame, "no longer the same JPEG image"},
        {"end overwritten", cutShort, "last bytes differ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOrvenPDF doc;
        // Each case starts from the original file, because the previous case changed or removed
        // it.
        write(original);
        ASSERT_NE(doc.AddJpegFileAsFiled(jpeg), 0);
        ASSERT_EQ(doc.DrawImage(0, 0, 320, 240), 1);
        // The change comes after drawing and before saving, so only the save can notice it.
        if (c.now)
            write(*c.now);
        else
            std::filesystem::remove(jpeg);
        const auto pdf = dir / (std::string(c.name) + ".pdf");
        EXPECT_EQ(doc.SaveToFile(pdf), 0);
        const std::string reason = doc.LastSaveResult().reason;
        // The reason must name the file in double quotes and give the case's cause. The failed
        // save must also leave no PDF behind.
        EXPECT_NE(reason.find("\"" + jpeg.string() + "\""), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}

} // namespace

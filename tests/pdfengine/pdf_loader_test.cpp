/*
 * Tests loading PDF files through the TOrvenPDF facade: files it saved itself, the same file
 * rewritten by qpdf, files from Ghostscript and ImageMagick, damaged bytes, files with wrong
 * offsets or a cut tail, encrypted files and a std::istream source. MakeSource writes a three-page
 * document with a title, and ExpectLoadsAndResaves loads a file, checks its pages, selected page
 * and title, then saves it again and has qpdf and pdfinfo inspect the copy. Tests needing outside
 * tools skip when HaveTool reports them missing. A successful load is expected to raise
 * DocumentCount from 1 to 2, and the failures shown leave it at 1 and set LastErrorCode to 401 or
 * 404.
 */
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_page_tree.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace zembrask::pdf;
using namespace zembrask::test;

namespace {

// Views the string's bytes as unsigned without copying, so the span is only valid while the string
// lives; every caller passes a string that outlasts the load.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A three-page document of ours with a title, written to dir/name.
std::filesystem::path MakeSource(const TempDir& dir, const std::string& name) {
    TOrvenPDF api;
    api.SetInformation(2, u"Loaded \u4e2d");
    // A fresh facade has one page (StreamInput below loads such a file as one page), so two more
    // give the three pages the callers expect.
    api.NewPages(2);
    api.SelectPage(2);
    api.SelectedDoc().PageTree().StoreContent("0 0 m 100 100 l S\n");
    auto file = dir / name;
    // EXPECT is used because gtest's ASSERT can only appear in functions returning void; a failed
    // save still returns the path and the later load reports it.
    EXPECT_EQ(api.SaveToFile(file), 1);
    return file;
}

// Loads, checks what was read, saves again and has qpdf check the result.
void ExpectLoadsAndResaves(const std::filesystem::path& file, int pages, bool checkTitle) {
    TOrvenPDF api;
    ASSERT_EQ(api.LoadFromFile(file), 1) << file << " error " << api.LastErrorCode();
    // Loading adds a document next to the one the facade starts with, and PageCount is expected to
    // read the loaded file, so the loaded document ends up selected.
    EXPECT_EQ(api.DocumentCount(), 2);
    EXPECT_EQ(api.PageCount(), pages);
    EXPECT_EQ(api.SelectedPage(), 1);
    // Only files derived from MakeSource through qpdf are checked for the title; the Ghostscript
    // and ImageMagick cases pass false.
    if (checkTitle) {
        EXPECT_EQ(api.GetInformation(2), u"Loaded \u4e2d");
    }
    TempDir out;
    ASSERT_EQ(api.SaveToFile(out / "again.pdf"), 1);
    // The copy must pass both ways: qpdf exits with 0 and prints no line containing WARNING.
    auto check = zembrask::test::Run("qpdf --check " + Quote(out / "again.pdf"));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    auto info = zembrask::test::Run("pdfinfo " + Quote(out / "again.pdf"));
    // The search text keeps pdfinfo's padding after the label, so for 3 pages it looks for
    // "Pages:" followed by the same blanks and then 3.
    EXPECT_NE(info.output.find("Pages:           " + std::to_string(pages)), std::string::npos)
        << info.output;
}

} // namespace

TEST(PDFLoader, OwnFilesAndProducerVariants) {
    if (!HaveTool("qpdf") || !HaveTool("pdfinfo"))
        GTEST_SKIP() << "qpdf or pdfinfo missing";
    TempDir dir;
    auto source = MakeSource(dir, "ours.pdf");
    ExpectLoadsAndResaves(source, 3, true);
    // Cross-reference streams with object streams, QDF form, and a linearized file.
    struct Variant {
        const char* name;
        const char* options;
    } variants[] = {
        {"objstm.pdf", "--object-streams=generate"},
        {"qdf.pdf", "--qdf"},
        {"linear.pdf", "--linearize"},
        {"compressed.pdf", "--object-streams=generate --compress-streams=y --recompress-flate"},
    };
    for (const auto& v : variants) {
        // Every variant is made from the original source, not from the previous variant, so one
        // failing conversion cannot spoil the next.
        auto made = zembrask::test::Run("qpdf " + std::string(v.options) + " " + Quote(source) +
                                        " " + Quote(dir / v.name));
        ASSERT_EQ(made.exitCode, 0) << made.output;
        // An ASSERT failing inside ExpectLoadsAndResaves only returns from that helper, so the
        // loop goes on and the trace names the variant in each failure.
        SCOPED_TRACE(v.name);
        ExpectLoadsAndResaves(dir / v.name, 3, true);
    }
}

TEST(PDFLoader, GhostscriptAndImageMagickFiles) {
    if (!HaveTool("qpdf") || !HaveTool("pdfinfo"))
        GTEST_SKIP() << "qpdf or pdfinfo missing";
    TempDir dir;
    // Each tool block runs only when that tool is present, so the test passes with neither
    // installed.
    if (HaveTool("gs")) {
        auto source = MakeSource(dir, "ours.pdf");
        auto gs = zembrask::test::Run("gs -q -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -o " +
                                      Quote(dir / "gs.pdf") + " " + Quote(source));
        ASSERT_EQ(gs.exitCode, 0) << gs.output;
        ExpectLoadsAndResaves(dir / "gs.pdf", 3, false);
    }
    if (HaveTool("convert")) {
        // Two canvases make a two-page PDF, which is why 2 pages are expected below.
        auto im = zembrask::test::Run("convert -size 40x30 xc:red -size 20x20 xc:blue " +
                                      Quote(dir / "im.pdf"));
        // Debian's ImageMagick policy may forbid writing PDF; then there is nothing to read.
        if (im.output.find("security policy") == std::string::npos) {
            ASSERT_EQ(im.exitCode, 0) << im.output;
            ExpectLoadsAndResaves(dir / "im.pdf", 2, false);
        }
    }
}

TEST(PDFLoader, DamagedFilesFailWith401) {
    TOrvenPDF api;
    std::string good;
    {
        TOrvenPDF maker;
        maker.SetInformation(2, u"x");
        good = maker.SelectedDoc().SaveToString();
    }
    // Empty input, non-PDF text, a bare header, a catalog with no Pages entry and no
    // cross-reference table, and the first 40 bytes of a good file.
    const std::string cases[] = {
        "",
        "not a pdf at all",
        "%PDF-1.4\n",
        "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n",
        good.substr(0, 40),
    };
    for (const auto& bytes : cases) {
        EXPECT_EQ(api.LoadFromBytes(Bytes(bytes)), 0) << bytes.substr(0, 20);
        EXPECT_EQ(api.LastErrorCode(), 401);
    }
    // None of the failed loads added a document.
    EXPECT_EQ(api.DocumentCount(), 1);
    // A missing file gives the same code 401 as damaged bytes.
    EXPECT_EQ(api.LoadFromFile("/nonexistent/file.pdf"), 0);
    EXPECT_EQ(api.LastErrorCode(), 401);
}

TEST(PDFLoader, WrongOffsetsAndCutTailAreRepairedByScanning) {
    std::string pdf;
    {
        TOrvenPDF maker;
        maker.SetInformation(2, u"Scanned");
        maker.NewPage();
        pdf = maker.SelectedDoc().SaveToString();
    }
    // Shift every object by inserting bytes after the header: all offsets are now wrong.
    std::string shifted = pdf;
    // The inserted text is 18 bytes long, so every object after the insertion point now sits 18
    // bytes past the offset the table gives for it.
    shifted.insert(15, "% padding comment\n");
    // Cut off the cross-reference section and trailer completely but keep a trailer word.
    std::string cut =
        pdf.substr(0, pdf.find("xref\n")) + "trailer\n<< /Root 3 0 R /Info 4 0 R >>\n";
    // Both files must be repaired to the 2 pages (the starting page plus NewPage) and the title,
    // with the trailer's Root and Info as the only guide in the cut file.
    for (const std::string* bytes : {&shifted, &cut}) {
        TOrvenPDF api;
        ASSERT_EQ(api.LoadFromBytes(Bytes(*bytes)), 1) << api.LastErrorCode();
        EXPECT_EQ(api.PageCount(), 2);
        EXPECT_EQ(api.GetInformation(2), u"Scanned");
    }
}

TEST(PDFLoader, EncryptedFilesNeedTheSecurityOpener) {
    if (!HaveTool("qpdf"))
        GTEST_SKIP() << "qpdf missing";
    TempDir dir;
    auto source = MakeSource(dir, "plain.pdf");
    auto enc = zembrask::test::Run("qpdf --encrypt user owner 256 -- " + Quote(source) + " " +
                                   Quote(dir / "enc.pdf"));
    ASSERT_EQ(enc.exitCode, 0) << enc.output;
    TOrvenPDF api;
    // Without an opener an encrypted file fails with 401 like damaged bytes, even when the right
    // user password is given.
    api.SetEncryptedOpener(nullptr); // as if no security handler were installed
    EXPECT_EQ(api.LoadFromFile(dir / "enc.pdf", "user"), 0);
    EXPECT_EQ(api.LastErrorCode(), 401);
    std::string seen;
    // The opener receives the document with its trailer already read, so the Encrypt dictionary
    // can be found, and the password exactly as passed to LoadFromFile.
    api.SetEncryptedOpener([&](TPDFDocument& doc, std::string_view password) {
        seen = std::string(password);
        EXPECT_NE(doc.FTrailer->Find<TPDFDictionary>("Encrypt"), nullptr);
        // Returning lsPasswordRefused makes LoadFromFile fail with 404, a code distinct from the
        // 401 used for damaged input.
        return TPDFLoadStatus::lsPasswordRefused;
    });
    EXPECT_EQ(api.LoadFromFile(dir / "enc.pdf", "wrong"), 0);
    EXPECT_EQ(api.LastErrorCode(), 404);
    EXPECT_EQ(seen, "wrong");
    EXPECT_EQ(api.DocumentCount(), 1);
}

TEST(PDFLoader, StreamInput) {
    std::string pdf;
    {
        TOrvenPDF maker;
        pdf = maker.SelectedDoc().SaveToString();
    }
    std::istringstream in(pdf);
    TOrvenPDF api;
    EXPECT_EQ(api.LoadFromStream(in), 1);
    EXPECT_EQ(api.PageCount(), 1);
    // Saving a loaded document keeps object numbers and adds after the highest one.
    TPDFDocument& doc = api.SelectedDoc();
    std::int32_t before = doc.MaxObjNum();
    // The first object added gets the number one past MaxObjNum, so it cannot collide with a
    // number read from the file.
    EXPECT_EQ(doc.NewObjRef(doc.FStructure->NewNull())->ObjNum, before + 1);
}

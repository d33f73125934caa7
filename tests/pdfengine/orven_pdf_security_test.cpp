// Opening encrypted files through the API: qpdf's at every revision, and our own.

#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_objects.h"
#include "pdfengine/pdf_page_tree.h"
#include "support/test_support.h"

#include <fstream>
#include <gtest/gtest.h>

namespace zembrask::pdf {
namespace {

// The page's content stream, decoded, of the selected document.
std::string FirstContent(TOrvenPDF& api) {
    TPDFDocument& doc = api.SelectedDoc();
    auto* page = doc.Catalog()->Find<TPDFDictionary>("Pages");
    auto* kids = page ? page->Find<TPDFArray>("Kids") : nullptr;
    auto* first = kids ? dynamic_cast<TPDFDictionary*>(kids->ItemFollowed(0)) : nullptr;
    if (!first)
        return {};
    // The page tree may have turned a single stream into an array.
    if (auto* one = first->Find<TPDFStream>("Contents"))
        return one->GetDecodedStream();
    auto* many = first->Find<TPDFArray>("Contents");
    auto* stream = many ? dynamic_cast<TPDFStream*>(many->ItemFollowed(0)) : nullptr;
    return stream ? stream->GetDecodedStream() : std::string();
}

TEST(OrvenPDFSecurity, OpensQpdfFilesOfEveryRevisionWithEitherPassword) {
    struct Case {
        const char* file;
        const char* user;
    } cases[] = {{"qpdf_r2.pdf", "user"}, {"qpdf_r3.pdf", "user"}, {"qpdf_r4.pdf", "user"},
                 {"qpdf_r5.pdf", "user"}, {"qpdf_r6.pdf", "user"}, {"qpdf_r6_blank_user.pdf", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = test::DataPath("security") / c.file;
        for (const char* password : {c.user, "owner"}) {
            TOrvenPDF api;
            ASSERT_EQ(api.LoadFromFile(path, password), 1) << password;
            EXPECT_EQ(api.LastErrorCode(), 0);
            EXPECT_EQ(api.GetInformation(2 /* Title */), u"Fixture title");
            EXPECT_NE(FirstContent(api).find("(Plain text.) Tj"), std::string::npos);
            EXPECT_EQ(api.EncryptionStatus(), 1);
        }
        TOrvenPDF api;
        EXPECT_EQ(api.LoadFromFile(path, "wrong"), 0);
        EXPECT_EQ(api.LastErrorCode(), 404);
        if (*c.user) {
            EXPECT_EQ(api.LoadFromFile(path), 0);
            EXPECT_EQ(api.LastErrorCode(), 404);
        }
    }
}

TEST(OrvenPDFSecurity, OwnFilesOpenAgainAtEveryStrength) {
    test::TempDir dir;
    for (int strength = 0; strength <= 4; ++strength) {
        SCOPED_TRACE(strength);
        const auto file = dir / "own.pdf";
        {
            TOrvenPDF api;
            api.SetInformation(2, u"Round trip \u00E9");
            ASSERT_EQ(api.Encrypt(u"Owner", u"User", strength,
                                  api.EncodePermissions(1, 0, 1, 1, 1, 1, 1, 1)),
                      1);
            EXPECT_EQ(api.EncryptionStrength(), strength == 0 ? 40 : strength < 3 ? 128 : 256);
            ASSERT_EQ(api.SaveToFile(file), 1);
        }
        for (const char* password : {"User", "Owner"}) {
            TOrvenPDF api;
            ASSERT_EQ(api.LoadFromFile(file, password), 1) << password;
            EXPECT_EQ(api.GetInformation(2), u"Round trip \u00E9");
            EXPECT_EQ(api.EncryptionStatus(), 1);
            // Loaded and opened: a second Encrypt is refused.
            EXPECT_EQ(api.Encrypt(u"o", u"u", 0, api.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1)), 0);
            EXPECT_EQ(api.LastErrorCode(), 103);
        }
        TOrvenPDF api;
        EXPECT_EQ(api.LoadFromFile(file, "user"), 0);
        EXPECT_EQ(api.LastErrorCode(), 404);
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(api.LoadFromStream(in, "Owner"), 1);
    }
}

} // namespace
} // namespace zembrask::pdf

namespace zembrask::pdf {
namespace {

TEST(OrvenPDFSecurity, EncryptFileAndDecryptFileKeepTheSelection) {
    if (!test::HaveTool("qpdf") || !test::HaveTool("pdfinfo"))
        GTEST_SKIP() << "qpdf or pdfinfo missing";
    test::TempDir dir;
    TOrvenPDF api;
    const std::int32_t selected = api.SelectedDocument();
    const auto plain = dir / "plain.pdf";
    const auto source = test::DataPath("security/qpdf_r4.pdf");

    // A wrong password writes nothing.
    EXPECT_EQ(api.DecryptFile(source, plain, u"wrong"), 0);
    EXPECT_EQ(api.LastErrorCode(), 404);
    EXPECT_FALSE(std::filesystem::exists(plain));

    ASSERT_EQ(api.DecryptFile(source, plain, u"user"), 1);
    auto shown = test::Run("qpdf --show-encryption " + test::Quote(plain));
    EXPECT_NE(shown.output.find("File is not encrypted"), std::string::npos) << shown.output;
    EXPECT_EQ(test::Run("qpdf --check " + test::Quote(plain)).exitCode, 0);
    EXPECT_NE(test::Run("pdfinfo " + test::Quote(plain)).output.find("Fixture title"),
              std::string::npos);

    const auto again = dir / "again.pdf";
    ASSERT_EQ(api.EncryptFile(plain, again, u"own", u"use", 3,
                              api.EncodePermissions(0, 0, 1, 1, 1, 1, 1, 1)),
              1);
    shown = test::Run("qpdf --show-encryption --password=use " + test::Quote(again));
    EXPECT_NE(shown.output.find("R = 5\n"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("P = -24\n"), std::string::npos) << shown.output;

    // An encrypted source is not encrypted again.
    EXPECT_EQ(api.EncryptFile(again, dir / "twice.pdf", u"o", u"", 0,
                              api.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1)),
              0);
    EXPECT_FALSE(std::filesystem::exists(dir / "twice.pdf"));

    EXPECT_EQ(api.SelectedDocument(), selected);
    EXPECT_EQ(api.DocumentCount(), 1);
}

} // namespace
} // namespace zembrask::pdf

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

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
    // Follows Catalog, then Pages, then the first of its Kids, then that page's Contents. Anything
    // missing along the way gives an empty string, and only the first kid of the root Pages is
    // examined.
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
    // With an array, only its first stream is decoded.
    auto* stream = many ? dynamic_cast<TPDFStream*>(many->ItemFollowed(0)) : nullptr;
    return stream ? stream->GetDecodedStream() : std::string();
}

TEST(OrvenPDFSecurity, OpensQpdfFilesOfEveryRevisionWithEitherPassword) {
    struct Case {
        const char* file;
        const char* user;
    } cases[] = {{"qpdf_r2.pdf", "user"}, {"qpdf_r3.pdf", "user"}, {"qpdf_r4.pdf", "user"},
                 {"qpdf_r5.pdf", "user"}, {"qpdf_r6.pdf", "user"}, {"qpdf_r6_blank_user.pdf", ""}};
    // Revisions 2 to 6 as written by qpdf. Each must open with its user password and with owner,
    // then report the Title entry (information index 2), the decoded page text and
    // EncryptionStatus 1.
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
        // A wrong password fails with 404.
        EXPECT_EQ(api.LoadFromFile(path, "wrong"), 0);
        EXPECT_EQ(api.LastErrorCode(), 404);
        // Loading without a password also gives 404, unless the user password is empty, as in the
        // blank-user fixture.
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
            // The writer lives in its own scope, so it is gone before the file is loaded again.
            TOrvenPDF api;
            // The é checks that non-ASCII text survives encryption and decryption of the string.
            api.SetInformation(2, u"Round trip \u00E9");
            ASSERT_EQ(api.Encrypt(u"Owner", u"User", strength,
                                  api.EncodePermissions(1, 0, 1, 1, 1, 1, 1, 1)),
                      1);
            // Strength 0 gives 40 bits, 1 and 2 give 128, and 3 and 4 give 256.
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
            // The refusal reports error code 103.
            EXPECT_EQ(api.LastErrorCode(), 103);
        }
        TOrvenPDF api;
        // Passwords compare exactly, so "user" does not open a file whose user password is "User".
        EXPECT_EQ(api.LoadFromFile(file, "user"), 0);
        EXPECT_EQ(api.LastErrorCode(), 404);
        std::ifstream in(file, std::ios::binary);
        // A stream opens the same way a file does, here with the owner password.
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
    // DecryptFile and EncryptFile work from file to file. The checks at the end show that neither
    // adds a document nor changes which one is selected.
    const std::int32_t selected = api.SelectedDocument();
    const auto plain = dir / "plain.pdf";
    const auto source = test::DataPath("security/qpdf_r4.pdf");

    // A wrong password writes nothing.
    EXPECT_EQ(api.DecryptFile(source, plain, u"wrong"), 0);
    EXPECT_EQ(api.LastErrorCode(), 404);
    EXPECT_FALSE(std::filesystem::exists(plain));

    // The decrypted copy must report no encryption, pass qpdf --check and keep the fixture's title
    // as pdfinfo reads it.
    ASSERT_EQ(api.DecryptFile(source, plain, u"user"), 1);
    auto shown = test::Run("qpdf --show-encryption " + test::Quote(plain));
    EXPECT_NE(shown.output.find("File is not encrypted"), std::string::npos) << shown.output;
    EXPECT_EQ(test::Run("qpdf --check " + test::Quote(plain)).exitCode, 0);
    EXPECT_NE(test::Run("pdfinfo " + test::Quote(plain)).output.find("Fixture title"),
              std::string::npos);

    const auto again = dir / "again.pdf";
    // Strength 3 with these permissions must come out as R = 5 and P = -24 in qpdf's report.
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

    // After these calls, the selection and the count of one document are unchanged.
    EXPECT_EQ(api.SelectedDocument(), selected);
    EXPECT_EQ(api.DocumentCount(), 1);
}

} // namespace
} // namespace zembrask::pdf

namespace zembrask::pdf {
namespace {

// With only a user password, no strength lets a reader in without one: the empty owner
// password must not open the file either.
TEST(OrvenPDFSecurity, UserPasswordAloneProtectsEveryStrength) {
    if (!test::HaveTool("qpdf"))
        GTEST_SKIP() << "qpdf missing";
    test::TempDir dir;
    for (int strength = 0; strength <= 4; ++strength) {
        SCOPED_TRACE(strength);
        const auto file = dir / ("user_only_" + std::to_string(strength) + ".pdf");
        {
            TOrvenPDF api;
            ASSERT_EQ(
                api.Encrypt(u"", u"User", strength, api.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1)),
                1);
            ASSERT_EQ(api.SaveToFile(file), 1);
        }
        // A failing qpdf --check without a password shows that the empty owner password does not
        // open the file.
        EXPECT_NE(test::Run("qpdf --check " + test::Quote(file)).exitCode, 0);
        EXPECT_EQ(test::Run("qpdf --check --password=User " + test::Quote(file)).exitCode, 0);
        TOrvenPDF api;
        // The same holds in the API: an empty password gives 404, while User opens the file.
        EXPECT_EQ(api.LoadFromFile(file, ""), 0);
        EXPECT_EQ(api.LastErrorCode(), 404);
        EXPECT_EQ(api.LoadFromFile(file, "User"), 1);
    }
}

// Passwords a strength would change are refused before the document is touched; 256-bit AES
// takes any well-formed Unicode text.
TEST(OrvenPDFSecurity, PasswordsEachStrengthCannotKeepAreRefused) {
    // Strengths 0 to 2 refuse the Japanese, Cyrillic and emoji text, while 3 and 4 accept the
    // Japanese. Characters that all lie in windows-1252, and the plain ?, pass at 0 to 2. A lone
    // surrogate is refused at 4 and at 0.
    const struct {
        std::u16string owner, user;
        int strength;
        int code; // 0: accepted
    } cases[] = {
        {u"", u"\u65E5\u672C\u8A9E", 0, 105},
        {u"", u"\u65E5\u672C\u8A9E", 1, 105},
        {u"", u"\u65E5\u672C\u8A9E", 2, 105},
        {u"", u"\u65E5\u672C\u8A9E", 3, 0},
        {u"", u"\u65E5\u672C\u8A9E", 4, 0},
        {u"\u041F\u0430\u0440\u043E\u043B\u044C", u"user", 1, 105}, // Cyrillic owner
        {u"", u"caf\u00E9 \u20AC\u2122", 0, 0},                     // all in windows-1252
        {u"", u"caf\u00E9 \u20AC\u2122", 2, 0},
        {u"", u"?", 1, 0},
        {u"", u"\U0001F600", 4, 0},
        {u"", u"\U0001F600", 2, 105},
        {u"", std::u16string(1, char16_t(0xD800)), 4, 105}, // lone surrogate
        {u"", std::u16string(1, char16_t(0xDC00)), 0, 105},
    };
    for (const auto& c : cases) {
        // The case index is its distance from the start of the array.
        SCOPED_TRACE(testing::Message() << "strength " << c.strength << " case " << (&c - cases));
        TOrvenPDF api;
        // The version is read first, so a refused call can be shown to leave it as it was.
        const std::u16string version = api.GetInformation(0);
        const int result =
            api.Encrypt(c.owner, c.user, c.strength, api.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1));
        EXPECT_EQ(result, c.code == 0 ? 1 : 0);
        EXPECT_EQ(api.LastErrorCode(), c.code);
        // A refused call leaves the document unencrypted and its version untouched.
        if (c.code != 0) {
            EXPECT_EQ(api.EncryptionStatus(), 0);
            EXPECT_EQ(api.GetInformation(0), version);
        }
    }
}

TEST(OrvenPDFSecurity, JapanesePasswordOpensAes256InQpdf) {
    if (!test::HaveTool("qpdf"))
        GTEST_SKIP() << "qpdf missing";
    test::TempDir dir;
    const auto file = dir / "nihongo.pdf";
    {
        TOrvenPDF api;
        ASSERT_EQ(api.Encrypt(u"", u"\u65E5\u672C\u8A9E", 4,
                              api.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1)),
                  1);
        ASSERT_EQ(api.SaveToFile(file), 1);
    }
    // qpdf takes the password as UTF-8 bytes, and the test expects these bytes to open the file.
    EXPECT_EQ(test::Run("qpdf --check --password=\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E " +
                        test::Quote(file))
                  .exitCode,
              0);
    // Question marks in place of the characters must not open the file.
    EXPECT_NE(test::Run("qpdf --check --password=??? " + test::Quote(file)).exitCode, 0);
}

// An Encrypt entry that no password could satisfy is an unreadable file (401), not a wrong
// password (404): the user must not be sent looking for one.
TEST(OrvenPDFSecurity, UnsupportedOrMalformedEncryptionIsUnreadable) {
    // Six fixtures whose Encrypt entry no password can satisfy, each tried with an empty and with
    // a non-empty password.
    for (const char* name :
         {"encrypt_pubsec.pdf", "encrypt_v3.pdf", "encrypt_v0.pdf", "encrypt_short_o.pdf",
          "encrypt_r6_no_ue.pdf", "encrypt_not_dictionary.pdf"}) {
        SCOPED_TRACE(name);
        const auto path = test::DataPath("security") / name;
        ASSERT_TRUE(std::filesystem::exists(path));
        for (const char* password : {"", "user"}) {
            TOrvenPDF api;
            EXPECT_EQ(api.LoadFromFile(path, password), 0);
            EXPECT_EQ(api.LastErrorCode(), 401);
            // The failed load leaves the document count at 1.
            EXPECT_EQ(api.DocumentCount(), 1);
        }
        TOrvenPDF api;
        test::TempDir dir;
        // DecryptFile reports the same 401 and writes no output.
        EXPECT_EQ(api.DecryptFile(path, dir / "plain.pdf", u"user"), 0);
        EXPECT_EQ(api.LastErrorCode(), 401);
        EXPECT_FALSE(std::filesystem::exists(dir / "plain.pdf"));
    }
}

} // namespace
} // namespace zembrask::pdf

namespace zembrask::pdf {
namespace {

// dc:title and dc:creator of a file's XMP packet as pikepdf (an RDF reader) sees them, one a
// line; empty when pikepdf is missing or reads nothing.
std::string PikepdfTitleAndCreator(const std::filesystem::path& pdf,
                                   const std::string& password = "") {
    // Prints the title, then the creators joined by commas, each on its own line.
    const std::string script = "import sys, pikepdf\n"
                               "with pikepdf.open(sys.argv[1], password=sys.argv[2]) as pdf:\n"
                               "    meta = pdf.open_metadata()\n"
                               "    print(meta.get('dc:title', ''))\n"
                               "    print(','.join(meta.get('dc:creator', [])))\n";
    // 2>&1 puts Python's errors into the output, so a failure shows up in the comparison.
    return test::Run("/usr/bin/python3 -c " + test::Quote(script) + " " + test::Quote(pdf) + " " +
                     test::Quote(password) + " 2>&1")
        .output;
}

bool HavePikepdf() {
    // Succeeds only when python3 can import pikepdf.
    return test::Run("/usr/bin/python3 -c 'import pikepdf' 2>/dev/null").exitCode == 0;
}

// Decrypting a file keeps its XMP packet as encrypting does: the properties only the packet
// and the information dictionary share must not fall back to empty ones.
TEST(OrvenPDFSecurity, EncryptAndDecryptFileKeepTheMetadataPacket) {
    if (!test::HaveTool("qpdf") || !HavePikepdf())
        GTEST_SKIP() << "qpdf or pikepdf missing";
    test::TempDir dir;
    // A single api runs every EncryptFile and DecryptFile call, each call naming its own files.
    TOrvenPDF api;
    const auto plain = dir / "plain.pdf";
    {
        TOrvenPDF maker;
        maker.SetInformation(2, u"Kept title \u00E9");
        maker.SetInformation(1, u"Kept author");
        ASSERT_EQ(maker.SaveToFile(plain), 1);
    }
    // The plain file must already show both values through pikepdf before it is encrypted.
    EXPECT_EQ(PikepdfTitleAndCreator(plain), "Kept title \u00E9\nKept author\n");
    // Strengths 0, 2 and 4 cover 40, 128 and 256 bits, and enc.pdf and dec.pdf are overwritten
    // each round.
    for (int strength : {0, 2, 4}) {
        SCOPED_TRACE(strength);
        const auto enc = dir / "enc.pdf";
        const auto dec = dir / "dec.pdf";
        ASSERT_EQ(api.EncryptFile(plain, enc, u"owner", u"user", strength,
                                  api.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1)),
                  1);
        // The encrypted file must show both values when opened with the user password.
        EXPECT_EQ(PikepdfTitleAndCreator(enc, "user"), "Kept title \u00E9\nKept author\n");
        ASSERT_EQ(api.DecryptFile(enc, dec, u"user"), 1);
        EXPECT_EQ(test::Run("qpdf --check " + test::Quote(dec)).exitCode, 0);
        // The decrypted file must show them with no password at all.
        EXPECT_EQ(PikepdfTitleAndCreator(dec), "Kept title \u00E9\nKept author\n");
    }
}

} // namespace
} // namespace zembrask::pdf

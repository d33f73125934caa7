// Encrypted documents written by the engine, checked by qpdf, poppler and MuPDF.

#include "pdfengine/pdf_crypt_random.h"
#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_document_security.h"
#include "pdfengine/pdf_security_permissions.h"
#include "pdfengine/pdf_security_state.h"
#include "pdfengine/security_test_util.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <regex>

namespace zembrask::pdf {
namespace {

using test::Quote;

// Each row holds a strength argument, the header version the saved file must declare, the revision
// R that qpdf reports, and qpdf's name for the stream method, which is checked only from strength
// 2 up.
struct StrengthCase {
    int strength;
    const char* version;
    int R;
    const char* method; // as qpdf names it
};
const StrengthCase kStrengths[] = {
    {0, "1.4", 2, "RC4"},   {1, "1.4", 3, "RC4"},   {2, "1.6", 4, "AESv2"},
    {3, "1.7", 5, "AESv3"}, {4, "1.7", 6, "AESv3"},
};

// This is a blank document with a known title, so that a test can tell from the saved bytes
// whether strings were encrypted.
std::unique_ptr<TPDFDocument> NewDocument() {
    auto doc = std::make_unique<TPDFDocument>();
    doc->CreateBlank();
    doc->SetInfo("Title", u"Secret title");
    return doc;
}

// The full round trip needs qpdf, poppler's pdftoppm and pdfinfo, and mutool, and the test skips
// when any of them is missing.
bool HaveReaders() {
    return test::HaveTool("qpdf") && test::HaveTool("pdftoppm") && test::HaveTool("mutool") &&
           test::HaveTool("pdfinfo");
}

TEST(DocumentSecurity, EveryStrengthOpensInRealReadersWithTheRightPasswordOnly) {
    if (!HaveReaders())
        GTEST_SKIP() << "qpdf, poppler or mutool missing";
    test::TempDir dir;
    // Printing denied, everything else allowed.
    const std::int32_t perms = EncodePermissions(0, 1, 1, 1, 1, 1, 1, 1);
    for (const auto& c : kStrengths) {
        SCOPED_TRACE(c.strength);
        auto doc = NewDocument();
        int error = -1;
        // On success EncryptForApi returns 1 and writes 0 into the error out-parameter, which
        // starts at -1 to prove it is written.
        ASSERT_EQ(EncryptForApi(*doc, u"owner pw", u"user pw", c.strength, perms, error), 1);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(GetEncrypted(*doc), 1);
        // Key length follows strength: 0 gives 40 bits, 1 and 2 give 128, and 3 and 4 give 256.
        EXPECT_EQ(EncryptionStrengthBits(*doc), c.strength == 0 ? 40 : c.strength < 3 ? 128 : 256);
        const auto file = dir / ("s" + std::to_string(c.strength) + ".pdf");
        ASSERT_TRUE(doc->SaveToFile(file));
        const std::string bytes = test::ReadText(file);
        EXPECT_EQ(bytes.substr(0, 8), std::string("%PDF-") + c.version);
        EXPECT_EQ(bytes.find("Secret title"), std::string::npos) << "strings are encrypted";
        EXPECT_EQ(bytes.find("/Metadata"), std::string::npos);
        // Only strength 4 adds /ExtensionLevel 8 to the file.
        EXPECT_EQ(bytes.find("/ExtensionLevel 8") != std::string::npos, c.strength == 4);

        for (const char* pw : {"user pw", "owner pw"}) {
            const auto shown = test::Run(
                "qpdf --show-encryption --password=" + Quote(std::string(pw)) + " " + Quote(file));
            EXPECT_EQ(shown.exitCode, 0) << shown.output;
            EXPECT_NE(shown.output.find("R = " + std::to_string(c.R) + "\n"), std::string::npos)
                << shown.output;
            // With only printing denied, qpdf must show P = -8 at every strength.
            EXPECT_NE(shown.output.find("P = -8\n"), std::string::npos) << shown.output;
            EXPECT_NE(shown.output.find("print high resolution: not allowed"), std::string::npos);
            EXPECT_NE(shown.output.find("extract for any purpose: allowed"), std::string::npos);
            if (c.strength >= 2) {
                EXPECT_NE(shown.output.find(std::string("stream encryption method: ") + c.method),
                          std::string::npos)
                    << shown.output;
            }
            const auto check =
                test::Run("qpdf --check --password=" + Quote(std::string(pw)) + " " + Quote(file));
            EXPECT_EQ(check.exitCode, 0) << check.output;
            // The two passwords differ in their first letter, which is enough to tell which one
            // this pass uses.
            const bool owner = pw[0] == 'o';
            EXPECT_NE(shown.output.find(owner ? "Supplied password is owner password"
                                              : "Supplied password is user password"),
                      std::string::npos);
            // poppler takes each password by its own option.
            const std::string popplerPw = (owner ? "-opw " : "-upw ") + Quote(std::string(pw));
            const auto info = test::Run("pdfinfo " + popplerPw + " " + Quote(file));
            EXPECT_NE(info.output.find("Secret title"), std::string::npos) << info.output;
            const auto png = dir / "page";
            EXPECT_EQ(
                test::Run("pdftoppm -r 10 -png " + popplerPw + " " + Quote(file) + " " + Quote(png))
                    .exitCode,
                0);
            const auto mu = test::Run("mutool draw -q -r 10 -p " + Quote(std::string(pw)) + " -o " +
                                      Quote(dir / "mu.png") + " " + Quote(file) + " 1");
            EXPECT_EQ(mu.exitCode, 0) << mu.output;
        }
        // A wrong or absent password must fail in qpdf and pdftoppm; mutool may still exit with 0,
        // but then it reports that it cannot authenticate.
        EXPECT_NE(test::Run("qpdf --check --password=wrong " + Quote(file)).exitCode, 0);
        EXPECT_NE(test::Run("qpdf --check " + Quote(file)).exitCode, 0);
        EXPECT_NE(
            test::Run("pdftoppm -r 10 -png -upw wrong " + Quote(file) + " " + Quote(dir / "bad"))
                .exitCode,
            0);
        const auto muBad = test::Run("mutool draw -q -r 10 -p wrong -o " + Quote(dir / "bad.png") +
                                     " " + Quote(file) + " 1");
        EXPECT_TRUE(muBad.exitCode != 0 ||
                    muBad.output.find("cannot authenticate") != std::string::npos)
            << muBad.output;
    }
}

TEST(DocumentSecurity, PermissionValuesAsReadersSeeThem) {
    if (!test::HaveTool("qpdf"))
        GTEST_SKIP() << "qpdf missing";
    test::TempDir dir;
    struct Case {
        // Each row pairs a strength and a permission set with the P that qpdf must show. At
        // strength 0, clearing the last four flags leaves P at -8, the same value the first test
        // gets with all four set.
        int strength;
        std::int32_t perms;
        const char* P;
    } cases[] = {
        {0, EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1), "-4"},
        {0, EncodePermissions(0, 1, 1, 1, 0, 0, 0, 0), "-8"}, // 40-bit keeps the extra bits
        {1, EncodePermissions(1, 0, 1, 1, 1, 1, 1, 1), "-20"},
        {2, EncodePermissions(0, 0, 1, 1, 1, 1, 1, 1), "-24"},
        {3, EncodePermissions(0, 0, 0, 0, 0, 0, 0, 0), "-3904"},
    };
    for (const auto& c : cases) {
        auto doc = NewDocument();
        int error = 0;
        ASSERT_EQ(EncryptForApi(*doc, u"o", u"", c.strength, c.perms, error), 1);
        const auto file = dir / "p.pdf";
        ASSERT_TRUE(doc->SaveToFile(file));
        // An empty user password opens without one.
        const auto shown = test::Run("qpdf --show-encryption " + Quote(file));
        EXPECT_EQ(shown.exitCode, 0) << shown.output;
        EXPECT_NE(shown.output.find(std::string("P = ") + c.P + "\n"), std::string::npos)
            << c.strength << " " << shown.output;
    }
}

TEST(DocumentSecurity, EncryptChecksInOrderAndLeavesTheDocumentAloneOnError) {
    const std::int32_t good = EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1);
    // Each row must fail with its code. PDF/A mode 1 or 2 gives 601 even alongside a bad strength,
    // an out-of-range strength gives 101 even alongside bad permissions, and bad permission bits
    // alone give 102.
    struct Case {
        int pdfaMode;
        int strength;
        std::int32_t perms;
        int code;
    } cases[] = {
        {1, 9, good ^ 0x10000, 601}, {2, 0, good, 601},           {0, 5, good ^ 0x10000, 101},
        {0, -1, good, 101},          {0, 2, good ^ 0x10000, 102}, {0, 2, good ^ 0x1, 102},
    };
    for (const auto& c : cases) {
        auto doc = NewDocument();
        doc->FPDFAMode = c.pdfaMode;
        int error = 0;
        EXPECT_EQ(EncryptForApi(*doc, u"o", u"u", c.strength, c.perms, error), 0);
        EXPECT_EQ(error, c.code);
        // A refused call must leave the document unencrypted and at version 1.4, although strength
        // 2 otherwise declares 1.6.
        EXPECT_EQ(GetEncrypted(*doc), 0);
        EXPECT_EQ(doc->FVersion, "1.4");
    }
    auto doc = NewDocument();
    int error = -1;
    ASSERT_EQ(EncryptForApi(*doc, u"o", u"u", 0, good, error), 1);
    // A second encryption of the same document is refused with 103 and does not raise the version.
    EXPECT_EQ(EncryptForApi(*doc, u"o", u"u", 2, good, error), 0);
    EXPECT_EQ(error, 103);
    EXPECT_EQ(doc->FVersion, "1.4");
}

// Finds "N 0 obj" and returns the object's text up to its endobj.
std::string ObjectText(const std::string& file, int num) {
    // The leading newline stops 5 from matching inside "15 0 obj"; if no endobj follows, substr
    // runs to the end of the file.
    const std::string head = "\n" + std::to_string(num) + " 0 obj";
    const auto at = file.find(head);
    if (at == std::string::npos)
        return {};
    return file.substr(at + 1, file.find("endobj", at) - at - 1);
}

TEST(DocumentSecurity, EmptyStreamUnderAesIsThirtyTwoBytesAndUnderRc4StaysEmpty) {
    for (int strength : {0, 2, 4}) {
        auto doc = NewDocument();
        int error = 0;
        ASSERT_EQ(EncryptForApi(*doc, u"o", u"u", strength,
                                EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1), error),
                  1);
        const std::string out = doc->SaveToString();
        // Object 5 is the first page's (empty) content stream.
        const std::string content = ObjectText(out, 5);
        // RC4 keeps the empty content at 0 bytes, while AES writes a 16-byte IV plus one full
        // padding block, 32 bytes in all.
        EXPECT_NE(content.find(strength == 0 ? "/Length 0" : "/Length 32"), std::string::npos)
            << content;
        // The document in memory stays plain.
        auto* stream = dynamic_cast<TPDFStream*>(doc->LookupObject(5));
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->FStream, "");
        EXPECT_EQ(stream->Dictionary()->IntValue("Length", -1), 0);
    }
}

TEST(DocumentSecurity, SavesRepeatWithTheTestSwitchAndAesIvsAreFreshWithout) {
    for (int strength : {1, 2, 4}) {
        SCOPED_TRACE(strength);
        const std::int32_t perms = EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1);
        // With the fixed random source on, two documents given identical IDs and dates must save
        // to the same bytes.
        SetFixedRandomForTesting(true);
        auto a = NewDocument();
        auto b = NewDocument();
        for (auto* doc : {a.get(), b.get()}) {
            // The dates set here are written as given, and both ID strings are forced to the same
            // 16 bytes.
            doc->FUserModDate = true;
            doc->SetInfo("CreationDate", u"D:20260101000000Z");
            doc->SetInfo("ModDate", u"D:20260101000000Z");
            auto* id = dynamic_cast<TPDFString*>(doc->DocumentID()->Item(0));
            auto* id2 = dynamic_cast<TPDFString*>(doc->DocumentID()->Item(1));
            id->FValue = id2->FValue = std::string(16, '\x11');
            int error = 0;
            ASSERT_EQ(EncryptForApi(*doc, u"o", u"u", strength, perms, error), 1);
        }
        const std::string first = a->SaveToString();
        const std::string second = b->SaveToString();
        // The fixed source is switched off before the repeat save, so the AES strengths take new
        // IVs there.
        SetFixedRandomForTesting(false);
        EXPECT_EQ(first, second) << "same document, fixed ID and random bytes";
        const std::string again = a->SaveToString();
        // The encryption dictionary holds O, U and P, and it must come out identical on a later
        // save.
        const int dictNum = a->FEncryption.DictionaryObjNum;
        const std::string enc = ObjectText(first, dictNum);
        EXPECT_EQ(enc, ObjectText(again, dictNum)) << "O, U and P are kept between saves";
        // Object 4 matches between saves only at strength 1, the RC4 case, which uses no IV.
        EXPECT_EQ(ObjectText(first, 4) == ObjectText(again, 4), strength == 1)
            << "RC4 repeats itself; AES takes fresh IVs";
    }
}

TEST(DocumentSecurity, ObjectsMadeAfterEncryptAreEncryptedToo) {
    if (!test::HaveTool("qpdf"))
        GTEST_SKIP() << "qpdf missing";
    test::TempDir dir;
    auto doc = NewDocument();
    int error = 0;
    ASSERT_EQ(EncryptForApi(*doc, u"o", u"u", 2, EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1), error),
              1);
    // A dictionary and an info entry added after EncryptForApi must also be encrypted when the
    // document is saved.
    TPDFDictionary* late = doc->FStructure->NewDictionary();
    late->Add("Note", doc->FStructure->NewString("added later"));
    doc->Catalog()->Add("Late", doc->NewObjRef(late));
    doc->SetInfo("Subject", u"Later subject");
    const auto file = dir / "late.pdf";
    ASSERT_TRUE(doc->SaveToFile(file));
    const std::string bytes = test::ReadText(file);
    EXPECT_EQ(bytes.find("added later"), std::string::npos);
    EXPECT_EQ(bytes.find("Later subject"), std::string::npos);
    const auto plain = dir / "plain.pdf";
    // qpdf decrypts with the user password u into a readable QDF file, where both late strings
    // must appear as plain text.
    ASSERT_EQ(
        test::Run("qpdf --password=u --decrypt --qdf " + Quote(file) + " " + Quote(plain)).exitCode,
        0);
    const std::string decrypted = test::ReadText(plain);
    EXPECT_NE(decrypted.find("added later"), std::string::npos);
    EXPECT_NE(decrypted.find("Later subject"), std::string::npos);
}

} // namespace
} // namespace zembrask::pdf

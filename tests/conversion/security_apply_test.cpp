// The conversion's security step through the real facade, checked by qpdf.
#include "conversion/conversion_ports.h"
#include "conversion/security_apply.h"
#include "pdflib/pdf_library.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

TEST(SecurityApply, EachAlgorithmReachesTheFileWithItsPermissions) {
    if (!test::HaveTool("qpdf"))
        GTEST_SKIP() << "qpdf missing";
    test::TempDir dir;
    struct Case {
        // eaNone still produces an encrypted file: qpdf is expected to report the same revision 2
        // for it as for 40-bit.
        TEncryptAlgorithm algorithm;
        bool print, copy;
        const char* R;
        // The permission value starts at -24 with nothing allowed; print adds 4 (-20), copy adds
        // 16 (-8), and both add 20 (-4).
        const char* P;
    } cases[] = {
        {TEncryptAlgorithm::eaNone, false, false, "R = 2", "P = -24"},
        {TEncryptAlgorithm::ea40Bit, true, false, "R = 2", "P = -20"},
        {TEncryptAlgorithm::ea128RC4, false, true, "R = 3", "P = -8"},
        {TEncryptAlgorithm::ea128AES, true, true, "R = 4", "P = -4"},
        {TEncryptAlgorithm::ea256AES, false, false, "R = 6", "P = -24"},
    };
    for (const auto& c : cases) {
        TSecuritySettings s;
        s.enabled = true;
        s.requireOpenPassword = true;
        s.openPassword = "Open";
        // The repeat differs only in letter case, yet the file must open with "Open", the first
        // field.
        s.openPasswordRepeat = "OPEN";
        s.requirePermissionPassword = true;
        s.permissionPassword = s.permissionPasswordRepeat = "edit";
        s.enablePrint = c.print;
        s.enableCopy = c.copy;
        s.algorithm = c.algorithm;
        pdflib::TPDFLibrary lib;
        ApplySecurityThroughFacade(lib, s);
        const auto file = dir / "secured.pdf";
        ASSERT_EQ(lib.SaveToFile(file), 1);
        // The open password and the permission password "edit" must each unlock the file and yield
        // the same revision and permission lines.
        for (const char* pw : {"Open", "edit"}) {
            const auto shown =
                test::Run("qpdf --show-encryption --password=" + test::Quote(std::string(pw)) +
                          " " + test::Quote(file));
            EXPECT_EQ(shown.exitCode, 0) << shown.output;
            // A newline is appended so the value must end its line; "P = -2" alone would also
            // match inside "P = -24".
            EXPECT_NE(shown.output.find(std::string(c.R) + "\n"), std::string::npos)
                << shown.output;
            EXPECT_NE(shown.output.find(std::string(c.P) + "\n"), std::string::npos)
                << shown.output;
        }
        // Without any password qpdf --check must fail, which shows the open password really took
        // effect.
        EXPECT_NE(test::Run("qpdf --check " + test::Quote(file)).exitCode, 0);
        // A second time the engine refuses: the step says so instead of going on.
        EXPECT_THROW(ApplySecurityThroughFacade(lib, s), TConversionError);
    }
    // Default settings leave encryption off, so the step must write a file that qpdf reports as
    // unencrypted.
    pdflib::TPDFLibrary off;
    ApplySecurityThroughFacade(off, TSecuritySettings{});
    const auto plain = dir / "plain.pdf";
    ASSERT_EQ(off.SaveToFile(plain), 1);
    EXPECT_NE(test::Run("qpdf --show-encryption " + test::Quote(plain))
                  .output.find("File is not encrypted"),
              std::string::npos);
}

} // namespace
} // namespace zembrask::conversion

// The facade's security operations: each forwards to the engine with the strength as the
// engine numbers it.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_security_password.h"
#include "pdflib/pdf_library.h"

namespace zembrask::pdflib {

std::int32_t TPDFLibrary::EncodePermissions(bool canPrint, bool canCopy, bool canChange,
                                            bool canAddNotes, bool canFillFields,
                                            bool canCopyAccess, bool canAssemble,
                                            bool canPrintFull) {
    // Each flag becomes 1 or 0, in the same order as the parameters. The result is whatever
    // integer the engine encodes them into.
    return FPDFLib->EncodePermissions(
        canPrint ? 1 : 0, canCopy ? 1 : 0, canChange ? 1 : 0, canAddNotes ? 1 : 0,
        canFillFields ? 1 : 0, canCopyAccess ? 1 : 0, canAssemble ? 1 : 0, canPrintFull ? 1 : 0);
}

std::int32_t TPDFLibrary::Encrypt(std::u16string_view owner, std::u16string_view user,
                                  TPDFEncryptStrength strength, std::int32_t permissions) {
    // The strength goes to the engine as its ordinal in declaration order: pes40bit is 0 and
    // pes256AESAcroX is 4.
    return FPDFLib->Encrypt(owner, user, static_cast<int>(strength), permissions);
}

std::int32_t TPDFLibrary::EncryptFile(const std::filesystem::path& sourcefile,
                                      const std::filesystem::path& destfile,
                                      std::u16string_view owner, std::u16string_view user,
                                      TPDFEncryptStrength strength, std::int32_t permissions) {
    // This uses the same ordinal conversion as Encrypt. The source and destination paths are
    // passed through as given.
    return FPDFLib->EncryptFile(sourcefile, destfile, owner, user, static_cast<int>(strength),
                                permissions);
}

std::int32_t TPDFLibrary::DecryptFile(const std::filesystem::path& sourcefile,
                                      const std::filesystem::path& destfile,
                                      std::u16string_view password) {
    return FPDFLib->DecryptFile(sourcefile, destfile, password);
}

bool TPDFLibrary::CanEncodePassword(std::u16string_view password, TPDFEncryptStrength strength) {
    // Both 256-bit AES strengths, revisions 5 and 6, are checked under the AES-256 rule. The
    // 40-bit and both 128-bit strengths use the standard rule.
    const bool aes256 = strength == TPDFEncryptStrength::pes256AES ||
                        strength == TPDFEncryptStrength::pes256AESAcroX;
    // The check runs locally through pdf::CanEncodePassword and makes no engine call.
    return pdf::CanEncodePassword(password, aes256 ? pdf::TPDFEncryptionStrength::esAES256Bit
                                                   : pdf::TPDFEncryptionStrength::esStd);
}

std::int32_t TPDFLibrary::LastErrorCode() const {
    // Forwards the engine's own error code.
    return FPDFLib->LastErrorCode();
}

} // namespace zembrask::pdflib

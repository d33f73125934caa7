// Password protection of the selected document.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_document_security.h"
#include "pdfengine/pdf_security_permissions.h"
#include "pdfengine/pdf_text.h"

namespace zembrask::pdf {

std::int32_t TOrvenPDF::EncodePermissions(int canPrint, int canCopy, int canChange, int canAddNotes,
                                          int canFillFields, int canCopyAccess, int canAssemble,
                                          int canPrintFull) {
    // The member forwards to the free function of the same name.
    return pdf::EncodePermissions(canPrint, canCopy, canChange, canAddNotes, canFillFields,
                                  canCopyAccess, canAssemble, canPrintFull);
}

int TOrvenPDF::Encrypt(std::u16string_view owner, std::u16string_view user, int strength,
                       std::int32_t permissions) {
    try {
        // EncryptForApi sets FLastErrorCode itself; only an exception sets 104 here.
        return EncryptForApi(*FSelDoc, owner, user, strength, permissions, FLastErrorCode);
    } catch (const std::exception&) {
        FLastErrorCode = 104;
        return 0;
    }
}

// Loads the source as a new selected document and runs work on it. The result is saved to dest
// only if work succeeded. The loaded document is then removed and the previous selection restored.
template <class Work>
int TOrvenPDF::TransformFile(const std::filesystem::path& source, const std::filesystem::path& dest,
                             std::string_view password, Work work) {
    const std::int32_t before = SelectedDocument();
    // A failed load adds no document, so it returns with the load's error and the selection
    // untouched.
    if (LoadFromFile(source, password) == 0)
        return 0;
    const std::int32_t loaded = SelectedDocument();
    int ok = work();
    if (ok)
        ok = SaveToFile(dest);
    // The code from load, work or save is captured before cleanup and written back afterwards. The
    // caller therefore sees it rather than whatever the cleanup calls leave.
    const int code = LastErrorCode();
    RemoveDocument(loaded);
    SelectDocument(before);
    FLastErrorCode = code;
    return ok;
}

int TOrvenPDF::EncryptFile(const std::filesystem::path& source, const std::filesystem::path& dest,
                           std::u16string_view owner, std::u16string_view user, int strength,
                           std::int32_t permissions) {
    // The source is opened without a password; Encrypt then applies the owner and user passwords.
    return TransformFile(source, dest, {},
                         [&] { return Encrypt(owner, user, strength, permissions); });
}

int TOrvenPDF::DecryptFile(const std::filesystem::path& source, const std::filesystem::path& dest,
                           std::u16string_view password) {
    // The password is converted to UTF-8 because loading takes a byte string. Removal is always
    // reported as success, so only load or save can fail.
    return TransformFile(source, dest, Utf16ToUtf8(password), [&] {
        RemoveEncryption(*FSelDoc);
        return 1;
    });
}

int TOrvenPDF::EncryptionStatus() {
    return GetEncrypted(*FSelDoc);
}

int TOrvenPDF::EncryptionStrength() {
    return EncryptionStrengthBits(*FSelDoc);
}

} // namespace zembrask::pdf

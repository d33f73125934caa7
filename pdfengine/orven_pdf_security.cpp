// Password protection of the selected document.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_document_security.h"
#include "pdfengine/pdf_security_permissions.h"

namespace zembrask::pdf {

std::int32_t TOrvenPDF::EncodePermissions(int canPrint, int canCopy, int canChange, int canAddNotes,
                                          int canFillFields, int canCopyAccess, int canAssemble,
                                          int canPrintFull) {
    return pdf::EncodePermissions(canPrint, canCopy, canChange, canAddNotes, canFillFields,
                                  canCopyAccess, canAssemble, canPrintFull);
}

int TOrvenPDF::Encrypt(std::u16string_view owner, std::u16string_view user, int strength,
                       std::int32_t permissions) {
    try {
        return EncryptForApi(*FSelDoc, owner, user, strength, permissions, FLastErrorCode);
    } catch (const std::exception&) {
        FLastErrorCode = 104;
        return 0;
    }
}

int TOrvenPDF::EncryptionStatus() {
    return GetEncrypted(*FSelDoc);
}

int TOrvenPDF::EncryptionStrength() {
    return EncryptionStrengthBits(*FSelDoc);
}

} // namespace zembrask::pdf

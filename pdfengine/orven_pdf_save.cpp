// Saving the selected document.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_ids.h"
#include "pdfengine/pdf_text.h"

namespace zembrask::pdf {

int TOrvenPDF::SaveToFile(const std::filesystem::path& fileName) {
    FLastErrorCode = 0;
    // The failure record is set first, so an exception during saving leaves it in place.
    FLastSave = {platform::TReplaceOutcome::roFailed,
                 "cannot write \"" + fileName.string() + "\": the PDF could not be written"};
    try {
        FSelFont = nullptr; // the next text operation selects its font again
        // ModDate is stamped with the current time unless SetInformation(8) has set FUserModDate.
        if (!FSelDoc->FUserModDate)
            FSelDoc->SetInfo("ModDate", Utf8ToUtf16(PDFDateStringNow()));
        FLastSave = FSelDoc->SaveReplacing(fileName);
        // Success follows the outcome of the save, not merely the absence of an exception.
        return FLastSave.Written() ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int TOrvenPDF::SetArchival(TPDFArchivalProfiles profiles) {
    FLastErrorCode = 0;
    // An encrypted document cannot enter the archival mode and gets 601. Otherwise the mode and
    // profiles are stored and the call succeeds.
    if (FSelDoc->IsEncrypted()) {
        FLastErrorCode = 601;
        return 0;
    }
    FSelDoc->FPDFAMode = kPDFA2b;
    FSelDoc->FArchivalProfiles = std::move(profiles);
    return 1;
}

} // namespace zembrask::pdf

/*
 * Applies the Security page to a document through the PDF facade. The settings become a request,
 * the permissions are encoded, and Encrypt must report 1, or the conversion fails.
 */
#include "conversion/security_apply.h"

#include "conversion/conversion_ports.h"
#include "conversion/security_settings.h"
#include "pdflib/pdf_library.h"

namespace zembrask::conversion {
void ApplySecurityThroughFacade(pdflib::TPDFLibrary& lib, const TSecuritySettings& security) {
    const auto request = SecurityRequestOf(security);
    if (!request)
        return;
    // Printing and copying follow the ticks; the six other flags are granted.
    const std::int32_t permissions = lib.EncodePermissions(request->canPrint, request->canCopy,
                                                           true, true, true, true, true, true);
    if (lib.Encrypt(request->owner, request->user, FacadeStrength(request->strength),
                    permissions) != 1)
        throw TConversionError("the document could not be password-protected (engine error " +
                               std::to_string(lib.LastErrorCode()) + ")");
}

} // namespace zembrask::conversion

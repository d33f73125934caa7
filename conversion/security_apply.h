#pragma once
// ApplySecurity of a conversion over the PDF facade, for the production PDF port.

#include "conversion/settings.h"

namespace zembrask::pdflib {
class TPDFLibrary;
}

namespace zembrask::conversion {

// Nothing when encryption is off. Otherwise EncodePermissions (printing and copying as
// ticked, every other permission granted) and Encrypt on the selected document. Throws
// TConversionError when the engine refuses, so no document goes out without the protection
// asked for.
void ApplySecurityThroughFacade(pdflib::TPDFLibrary& lib, const TSecuritySettings& security);

} // namespace zembrask::conversion

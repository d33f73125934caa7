#pragma once
// The engine object the facade owns: the API class under the name the application knows.

#include "pdfengine/orven_pdf.h"

namespace zembrask::pdf {

class TTolvanePDFLibrary1013 : public TOrvenPDF {};

} // namespace zembrask::pdf

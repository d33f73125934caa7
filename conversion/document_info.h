#pragma once
// Title, Subject, Author and Keywords of each document, when the settings ask for them.

#include "conversion/conversion_ports.h"

namespace zembrask::conversion {

// Sets all four entries, empty ones included, when "Add Information" is on; otherwise the
// document keeps the engine's own entries.
void ApplyDocumentInfo(TPdfWriterPort& pdf, const TGeneralSettings& general);

} // namespace zembrask::conversion

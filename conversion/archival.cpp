/*
 * Reports PDF/A-2b together with enabled security as a fixed message; any other settings give
 * nullptr.
 */
#include "conversion/archival.h"

namespace zembrask::conversion {

const char* ArchivalConflict(const TConversionSettings& settings) {
    if (settings.general.pdfa && settings.security.enabled)
        return "PDF/A-2b cannot be encrypted: turn off either PDF/A-2b or the password "
               "protection";
    return nullptr;
}

} // namespace zembrask::conversion

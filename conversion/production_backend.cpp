#include "conversion/conversion_backend.h"

namespace zembrask::conversion {

// The image readers and the PDF facade are not part of this build yet.
std::unique_ptr<TConversionBackend> MakeProductionBackend() {
    return nullptr;
}

} // namespace zembrask::conversion

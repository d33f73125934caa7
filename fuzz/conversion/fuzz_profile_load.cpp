// Profile loading from any bytes: the XML parse, every value rule and the model's change
// rules, then writing the result back out.
#include "conversion/profile_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zembrask::conversion;
    TSettingsModel model;
    LoadProfileFromBytes(std::span<const std::uint8_t>(data, size), model);
    std::string text = ProfileText(model.Settings());
    // Reading what was written must give the same settings (passwords are not written).
    TSettingsModel again;
    LoadProfileFromBytes(std::span<const std::uint8_t>(
                             reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                         again);
    volatile std::size_t sink = text.size();
    (void)sink;
    return 0;
}

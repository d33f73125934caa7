// A watermark worked out from any text and character set, as a profile may bring them: the
// UTF-8 decoding, the choice between the whole font and a subset, and the plan.
#include "conversion/settings.h"
#include "conversion/watermark.h"
#include "platform/unicode_text.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zembrask::conversion;
    if (size < 3)
        return 0;
    TConversionSettings settings;
    TWatermarkSettings& w = settings.watermark;
    w.enabled = true;
    w.mode = data[0] & 1 ? TWatermarkMode::wmText : TWatermarkMode::wmImage;
    w.font.charset = data[1];
    w.font.style = data[2] & 15;
    w.rotation = static_cast<double>(static_cast<std::int8_t>(data[2]));
    w.text.assign(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::u16string text = zembrask::platform::Utf8ToUtf16(w.text);
    const bool subset = NeedsSubsetFont(text, w.font.charset);
    const TWatermarkPlan plan = PlanWatermark(settings, std::span<const std::uint8_t>(data, size));
    if (plan.kind == TWatermarkKind::wkText && (plan.subsetFont != subset || plan.text != text))
        __builtin_trap();
    return 0;
}

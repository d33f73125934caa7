#pragma once
// The font dialog of the watermark: scalable fonts with underline and strike-out, and the
// text colour beside them.

#include "conversion/settings.h"

#include <functional>
#include <optional>

class QWidget;

namespace zembrask::app {

// The font confirmed by the user, or nothing when the dialog was cancelled.
using TChooseWatermarkFont = std::function<std::optional<conversion::TWatermarkFont>(
    QWidget* parent, const conversion::TWatermarkFont& current)>;

std::optional<conversion::TWatermarkFont>
ChooseWatermarkFont(QWidget* parent, const conversion::TWatermarkFont& current);

} // namespace zembrask::app

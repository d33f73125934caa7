#include "conversion/enabled_controls.h"

namespace zembrask::conversion {

TEnabledControls EnabledControls(const TConversionSettings& s) {
    TEnabledControls e;
    e.infoFields = s.general.addInfo;

    e.predefinedList = s.page.sizeMode == TPageSizeMode::psmPredefined;
    e.widthHeight = s.page.sizeMode == TPageSizeMode::psmCustom;
    e.imagePageSize = s.layout.rows == 1 && s.layout.columns == 1;

    // A page the size of its image holds that image alone.
    e.rowColumnCount = s.general.outputMode != TOutputMode::omMultiPDF &&
                       s.page.sizeMode != TPageSizeMode::psmImage;

    const auto& w = s.watermark;
    e.watermarkModes = w.enabled;
    e.watermarkText = w.enabled && w.mode == TWatermarkMode::wmText;
    e.watermarkImagePath = w.enabled && w.mode == TWatermarkMode::wmImage;
    // Pictures are drawn unturned, so rotation only means something for text.
    e.watermarkRotation = w.enabled && w.mode != TWatermarkMode::wmImage;
    e.watermarkCommon = w.enabled;

    const auto& sec = s.security;
    e.openPasswordCheck = sec.enabled;
    e.openPasswordFields = sec.enabled && sec.requireOpenPassword;
    e.permissionPasswordCheck = sec.enabled;
    e.permissionFields = sec.enabled && sec.requirePermissionPassword;
    e.algorithms = sec.enabled;
    return e;
}

} // namespace zembrask::conversion

#pragma once
// The settings of the wizard with their change rules: bounds, unit conversion with the
// "0.00" rounding, predefined sizes, orientation swap and the inch fields kept in step.
// Front ends change settings only through it and observe it through the change callback.

#include "conversion/enabled_controls.h"
#include "conversion/settings.h"
#include "conversion/units.h"

#include <functional>
#include <optional>
#include <string>

namespace zembrask::conversion {

// The values of a freshly written default profile ("~/My PDF" as output path).
TConversionSettings DefaultSettings();

inline constexpr double kMaxMarginInches = 20;

class TSettingsModel {
public:
    TSettingsModel();
    explicit TSettingsModel(const TConversionSettings& settings);

    const TConversionSettings& Settings() const { return settings_; }
    TEnabledControls Enabled() const { return EnabledControls(settings_); }

    // Called after every change made through the model.
    void SetChangeCallback(std::function<void()> callback) { onChange_ = std::move(callback); }

    // General
    void SetOutputMode(TOutputMode mode);
    void SetSavePath(const std::string& path);
    void SetFileExistMode(TFileExistMode mode);
    void SetOpenFolder(bool on);
    void SetAddInfo(bool on);
    void SetTitle(const std::string& text);
    void SetSubject(const std::string& text);
    void SetAuthor(const std::string& text);
    void SetKeywords(const std::string& text);

    // Page
    void SetSizeMode(TPageSizeMode mode);
    void SelectPredefinedSize(int index); // ignored outside the list
    void SetPageUnit(TUnit unit);         // converts the shown size
    void SetPageWidth(double value);      // in the page unit, kept within its bounds
    void SetPageHeight(double value);
    // Unit and shown size at once, the size taken as given in that unit (profiles).
    void SetPageSizeInUnit(TUnit unit, std::optional<double> width, std::optional<double> height);
    void SetResolution(double dpi); // kept within ResolutionBounds
    // Off narrows the resolution back to 72..300.
    void SetResolutionForImages(bool on);
    TBounds ResolutionBounds() const;
    void SetScale(double percent);
    void SetOrientation(TOrientation orientation);
    // Inches, each 0..kMaxMarginInches.
    void SetMargins(double top, double right, double bottom, double left);

    // Page look
    void SetCellAlign(TCellAlign align);
    void SetCaption(TCaptionMode mode);
    void SetCaptionSize(int points); // kept within 4..72
    void SetPageNumbers(const std::string& pattern);
    void SetPageNumbersAt(TPageNumberPlace place);
    void SetBookmarks(bool on);
    void SetPdfA(bool on);

    // Layout
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    void SetAroundSpace(int pixels);
    void SetAutoFit(bool on);
    void SetSplitFrames(bool on);
    void SetAutoRotate(bool on);
    void SetFullResolution(bool on);
    void SetJpegQuality(int quality); // 0 (automatic) or 1..100

    // Watermark
    void SetWatermarkEnabled(bool on);
    void SetWatermarkMode(TWatermarkMode mode);
    void SetWatermarkText(const std::string& text);
    void SetWatermarkFont(const TWatermarkFont& font);
    void SetWatermarkImagePath(const std::string& path);
    void SetWatermarkOpacity(double percent);
    void SetWatermarkRotation(double degrees);
    void SetWatermarkOffsetUnit(TUnit unit);   // rewrites non-zero offsets in the new unit
    void SetWatermarkOffsetLeft(double value); // in the offset unit
    void SetWatermarkOffsetTop(double value);
    // Bounds of the offset edits: 0 up to the page size in the offset unit.
    TBounds WatermarkOffsetLeftBounds() const;
    TBounds WatermarkOffsetTopBounds() const;

    // Security
    void SetSecurityEnabled(bool on);
    void SetRequireOpenPassword(bool on);
    void SetOpenPassword(const std::string& password);
    void SetOpenPasswordRepeat(const std::string& password);
    void SetRequirePermissionPassword(bool on);
    void SetPermissionPassword(const std::string& password);
    void SetPermissionPasswordRepeat(const std::string& password);
    void SetEnableCopy(bool on);
    void SetEnablePrint(bool on);
    void SetEncryptAlgorithm(TEncryptAlgorithm algorithm);

    // Text recognition
    void SetRecognitionEnabled(bool on);
    void SetRecognitionLanguages(const std::string& languages); // codes joined by '+'
    void SetRecognitionTurnUpright(bool on);
    void SetRecognitionStraighten(bool on);

    // New Profile: every setting that has a New Profile value takes it. The output path
    // becomes `defaultOutputFolder` when one is given.
    void ResetProfile(const std::optional<std::string>& defaultOutputFolder);

private:
    void Changed();
    void ShowPageSize(double width, double height);
    void SwapShownSize();
    void ResetPageLook();

    TConversionSettings settings_;
    std::function<void()> onChange_;
};

} // namespace zembrask::conversion

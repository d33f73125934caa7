/*
 * Keeps one TConversionSettings consistent. Each setter stores its value, clamping or ignoring
 * out-of-range and non-finite input, then calls Changed so the onChange_ listener can react. The
 * page size is held twice: as shown width and height in the page unit, and as inches. ShowPageSize
 * is the shared step that clamps the shown sides and re-derives the inches, and unit, orientation
 * and predefined-size changes all pass through it. Watermark offsets keep a similar pair of shown
 * and inch values. ResetProfile restores the New Profile state with the listener silenced, then
 * reports once.
 */
#include "conversion/settings_model.h"

#include "conversion/page_sizes.h"
#include "platform/special_folders.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zembrask::conversion {

// The struct defaults plus a save folder "My PDF" in the home folder; the default constructor
// starts from this.
TConversionSettings DefaultSettings() {
    TConversionSettings s;
    s.general.savePath = (platform::HomeFolder() / "My PDF").string();
    return s;
}

namespace {

// Assumes low <= high. A value below low gives low, and one above high gives high.
template <typename T>
T Clamp(T value, T low, T high) {
    return std::min(std::max(value, low), high);
}

double ClampToPageBounds(double value, TUnit unit) {
    TBounds b = PageSizeBounds(unit);
    return Clamp(value, b.minimum, b.maximum);
}

} // namespace

TSettingsModel::TSettingsModel() : TSettingsModel(DefaultSettings()) {}

TSettingsModel::TSettingsModel(const TConversionSettings& settings) : settings_(settings) {}

// Notifies the listener, if one is set, after a change has been stored.
void TSettingsModel::Changed() {
    if (onChange_)
        onChange_();
}

// --- General ---

void TSettingsModel::SetOutputMode(TOutputMode mode) {
    settings_.general.outputMode = mode;
    Changed();
}

void TSettingsModel::SetSavePath(const std::string& path) {
    settings_.general.savePath = path;
    Changed();
}

void TSettingsModel::SetFileExistMode(TFileExistMode mode) {
    settings_.general.fileExistMode = mode;
    Changed();
}

void TSettingsModel::SetOpenFolder(bool on) {
    settings_.general.openFolder = on;
    Changed();
}

void TSettingsModel::SetAddInfo(bool on) {
    settings_.general.addInfo = on;
    Changed();
}

void TSettingsModel::SetTitle(const std::string& text) {
    settings_.general.title = text;
    Changed();
}

void TSettingsModel::SetSubject(const std::string& text) {
    settings_.general.subject = text;
    Changed();
}

void TSettingsModel::SetAuthor(const std::string& text) {
    settings_.general.author = text;
    Changed();
}

void TSettingsModel::SetKeywords(const std::string& text) {
    settings_.general.keywords = text;
    Changed();
}

// --- Page ---

// Shows a size in the page unit; the inch fields follow the shown values.
void TSettingsModel::ShowPageSize(double width, double height) {
    // A non-finite side is left alone, which is how callers pass NAN to update one side only. Each
    // given side is clamped to the unit's page bounds, and its inch field is recomputed from the
    // clamped value. It does not notify; its callers call Changed.
    auto& p = settings_.page;
    if (std::isfinite(width)) {
        p.width = ClampToPageBounds(width, p.unit);
        p.widthOfInch = ToInches(p.width, p.unit);
    }
    if (std::isfinite(height)) {
        p.height = ClampToPageBounds(height, p.unit);
        p.heightOfInch = ToInches(p.height, p.unit);
    }
}

// Each side is clamped again on the way through ShowPageSize.
void TSettingsModel::SwapShownSize() {
    ShowPageSize(settings_.page.height, settings_.page.width);
}

void TSettingsModel::SetSizeMode(TPageSizeMode mode) {
    // Choosing Custom keeps the shown size.
    settings_.page.sizeMode = mode;
    Changed();
}

void TSettingsModel::SelectPredefinedSize(int index) {
    // An index outside the list is ignored without notifying.
    if (index < 0 || index >= kPredefinedSizeCount)
        return;
    auto& p = settings_.page;
    p.predefinedIndex = index;
    TParsedPageSize inches = ParsePageSizeText(PredefinedPageSizes()[index].sizeText);
    // A size text that parses to a zero side leaves the shown size as it was, though the index is
    // still stored and the change is reported.
    if (inches.width != 0 && inches.height != 0) {
        // Predefined sizes are listed upright or as printed; only Landscape turns them.
        if (p.orientation == TOrientation::orLandscape)
            std::swap(inches.width, inches.height);
        ShowPageSize(FromInches(inches.width, p.unit), FromInches(inches.height, p.unit));
        // Set after ShowPageSize so the inch fields hold the listed size exactly, rather than a
        // value derived back from the converted and clamped shown sides.
        p.widthOfInch = inches.width;
        p.heightOfInch = inches.height;
    }
    Changed();
}

void TSettingsModel::SetPageUnit(TUnit unit) {
    auto& p = settings_.page;
    // Choosing the current unit does nothing and reports nothing.
    if (unit == p.unit)
        return;
    p.unit = unit;
    // Inches are shown straight from the inch fields; other units get the converted length rounded
    // to two decimals.
    if (unit == TUnit::unInches)
        ShowPageSize(p.widthOfInch, p.heightOfInch);
    else
        ShowPageSize(RoundTo2Decimals(FromInches(p.widthOfInch, unit)),
                     RoundTo2Decimals(FromInches(p.heightOfInch, unit)));
    Changed();
}

void TSettingsModel::SetPageWidth(double value) {
    if (!std::isfinite(value))
        return;
    // NAN keeps the height as it is.
    ShowPageSize(value, NAN);
    Changed();
}

void TSettingsModel::SetPageHeight(double value) {
    if (!std::isfinite(value))
        return;
    ShowPageSize(NAN, value);
    Changed();
}

void TSettingsModel::SetPageSizeInUnit(TUnit unit, std::optional<double> width,
                                       std::optional<double> height) {
    auto& p = settings_.page;
    // Both sides are first shown in the new unit, then the given sides overwrite them. A call with
    // a new unit and only a width converts the height and sets the width.
    if (unit != p.unit) {
        // A side not given keeps its length, shown in the new unit.
        p.unit = unit;
        ShowPageSize(unit == TUnit::unInches ? p.widthOfInch
                                             : RoundTo2Decimals(FromInches(p.widthOfInch, unit)),
                     unit == TUnit::unInches ? p.heightOfInch
                                             : RoundTo2Decimals(FromInches(p.heightOfInch, unit)));
    }
    ShowPageSize(width.value_or(NAN), height.value_or(NAN));
    Changed();
}

void TSettingsModel::SetResolution(double dpi) {
    if (!std::isfinite(dpi))
        return;
    const TBounds b = ResolutionBounds();
    // With images off the range is 72..300, so 50 becomes 72 and 600 becomes 300.
    settings_.page.resolution = Clamp(dpi, b.minimum, b.maximum);
    Changed();
}

void TSettingsModel::SetResolutionForImages(bool on) {
    settings_.page.resolutionForImages = on;
    // Turning images off lowers the upper bound, so a resolution of 1000 drops to 300; turning
    // them on never changes the value.
    settings_.page.resolution = std::min(settings_.page.resolution, ResolutionBounds().maximum);
    Changed();
}

TBounds TSettingsModel::ResolutionBounds() const {
    return {72, settings_.page.resolutionForImages ? 1200.0 : 300.0};
}

void TSettingsModel::SetScale(double percent) {
    if (!std::isfinite(percent))
        return;
    settings_.page.scale = Clamp(percent, 0.0, 100.0);
    Changed();
}

void TSettingsModel::SetOrientation(TOrientation orientation) {
    auto& p = settings_.page;
    if (orientation == p.orientation)
        return; // the exchange happens only when the other button becomes selected
    p.orientation = orientation;
    // Automatic keeps the shown size; each page is turned when converted.
    bool swap = orientation == TOrientation::orPortrait    ? p.width > p.height
                : orientation == TOrientation::orLandscape ? p.width < p.height
                                                           : false;
    // For example, 11.69 x 8.27 set to Portrait has width > height and is swapped to 8.27 x 11.69.
    // An already upright size stays, and Automatic never swaps.
    if (swap)
        SwapShownSize();
    Changed();
}

void TSettingsModel::SetMargins(double top, double right, double bottom, double left) {
    auto& p = settings_.page;
    // A non-finite margin keeps its old value, so one call can change some sides only; the others
    // are clamped to 0..kMaxMarginInches.
    auto set = [](double& field, double value) {
        if (std::isfinite(value))
            field = Clamp(value, 0.0, kMaxMarginInches);
    };
    set(p.marginTop, top);
    set(p.marginRight, right);
    set(p.marginBottom, bottom);
    set(p.marginLeft, left);
    Changed();
}

// --- Page look ---

void TSettingsModel::ResetPageLook() {
    // Default-constructed structs supply the values, so this follows the defaults in settings.h.
    // It does not notify; ResetProfile reports once at its end.
    const TPageSettings page;
    const TLayoutSettings layout;
    auto& p = settings_.page;
    p.marginTop = page.marginTop;
    p.marginRight = page.marginRight;
    p.marginBottom = page.marginBottom;
    p.marginLeft = page.marginLeft;
    auto& l = settings_.layout;
    l.align = layout.align;
    l.caption = layout.caption;
    l.captionSize = layout.captionSize;
    l.pageNumbers = layout.pageNumbers;
    l.pageNumbersAt = layout.pageNumbersAt;
}

void TSettingsModel::SetCellAlign(TCellAlign align) {
    // An enum value cast from an out-of-range integer is ignored without notifying.
    if (int(align) < 0 || int(align) > int(TCellAlign::caBottomRight))
        return;
    settings_.layout.align = align;
    Changed();
}

void TSettingsModel::SetCaption(TCaptionMode mode) {
    settings_.layout.caption = mode;
    Changed();
}

void TSettingsModel::SetCaptionSize(int points) {
    // Clamped to 4..72 points, so 100 gives 72.
    settings_.layout.captionSize = Clamp(points, 4, 72);
    Changed();
}

void TSettingsModel::SetPageNumbers(const std::string& pattern) {
    settings_.layout.pageNumbers = pattern;
    Changed();
}

void TSettingsModel::SetPageNumbersAt(TPageNumberPlace place) {
    settings_.layout.pageNumbersAt = place;
    Changed();
}

void TSettingsModel::SetBookmarks(bool on) {
    settings_.general.bookmarks = on;
    Changed();
}

void TSettingsModel::SetPdfA(bool on) {
    settings_.general.pdfa = on;
    Changed();
}

// --- Layout ---

void TSettingsModel::SetRowCount(int rows) {
    // Rows and columns are each held to 1..10.
    settings_.layout.rows = Clamp(rows, 1, 10);
    Changed();
}

void TSettingsModel::SetColumnCount(int columns) {
    settings_.layout.columns = Clamp(columns, 1, 10);
    Changed();
}

void TSettingsModel::SetAroundSpace(int pixels) {
    settings_.layout.aroundSpace = Clamp(pixels, 0, 100);
    Changed();
}

void TSettingsModel::SetAutoFit(bool on) {
    settings_.layout.autoFit = on;
    Changed();
}

void TSettingsModel::SetSplitFrames(bool on) {
    settings_.layout.splitFrames = on;
    Changed();
}

void TSettingsModel::SetAutoRotate(bool on) {
    settings_.layout.autoRotate = on;
    Changed();
}

void TSettingsModel::SetFullResolution(bool on) {
    settings_.layout.fullResolution = on;
    Changed();
}

void TSettingsModel::SetRecognitionEnabled(bool on) {
    settings_.recognition.enabled = on;
    Changed();
}

void TSettingsModel::SetRecognitionLanguages(const std::string& languages) {
    settings_.recognition.languages = languages;
    Changed();
}

void TSettingsModel::SetRecognitionTurnUpright(bool on) {
    settings_.recognition.turnUpright = on;
    Changed();
}

void TSettingsModel::SetRecognitionStraighten(bool on) {
    settings_.recognition.straighten = on;
    Changed();
}

void TSettingsModel::SetJpegQuality(int quality) {
    // 0 is kept, since it stands for the default quality described in settings.h.
    settings_.layout.jpegQuality = Clamp(quality, 0, 100);
    Changed();
}

// --- Watermark ---

void TSettingsModel::SetWatermarkEnabled(bool on) {
    settings_.watermark.enabled = on;
    Changed();
}

void TSettingsModel::SetWatermarkMode(TWatermarkMode mode) {
    settings_.watermark.mode = mode;
    Changed();
}

void TSettingsModel::SetWatermarkText(const std::string& text) {
    settings_.watermark.text = text;
    Changed();
}

void TSettingsModel::SetWatermarkFont(const TWatermarkFont& font) {
    settings_.watermark.font = font;
    Changed();
}

void TSettingsModel::SetWatermarkImagePath(const std::string& path) {
    settings_.watermark.imagePath = path;
    Changed();
}

void TSettingsModel::SetWatermarkOpacity(double percent) {
    if (!std::isfinite(percent))
        return;
    settings_.watermark.opacity = Clamp(percent, 0.0, 100.0);
    Changed();
}

void TSettingsModel::SetWatermarkRotation(double degrees) {
    if (!std::isfinite(degrees))
        return;
    // Held to -90..90 degrees, so 120 gives 90.
    settings_.watermark.rotation = Clamp(degrees, -90.0, 90.0);
    Changed();
}

void TSettingsModel::SetWatermarkOffsetUnit(TUnit unit) {
    auto& w = settings_.watermark;
    // The unit is stored even when both offsets are 0.
    w.offsetUnit = unit;
    // An offset of 0 keeps its text; the others are shown again in the new unit.
    if (w.offsetLeftOfInch != 0) {
        w.offsetLeft = RoundTo2Decimals(FromInches(w.offsetLeftOfInch, unit));
        // The inch field is recomputed from the rounded shown value, so the two describe the same
        // length.
        w.offsetLeftOfInch = ToInches(w.offsetLeft, unit);
    }
    if (w.offsetTopOfInch != 0) {
        w.offsetTop = RoundTo2Decimals(FromInches(w.offsetTopOfInch, unit));
        w.offsetTopOfInch = ToInches(w.offsetTop, unit);
    }
    Changed();
}

void TSettingsModel::SetWatermarkOffsetLeft(double value) {
    if (!std::isfinite(value))
        return;
    auto& w = settings_.watermark;
    // Negative offsets become 0. No upper clamp is applied here; WatermarkOffsetLeftBounds offers
    // a limit but does not enforce it.
    w.offsetLeft = std::max(value, 0.0);
    w.offsetLeftOfInch = ToInches(w.offsetLeft, w.offsetUnit);
    Changed();
}

void TSettingsModel::SetWatermarkOffsetTop(double value) {
    if (!std::isfinite(value))
        return;
    auto& w = settings_.watermark;
    w.offsetTop = std::max(value, 0.0);
    w.offsetTopOfInch = ToInches(w.offsetTop, w.offsetUnit);
    Changed();
}

TBounds TSettingsModel::WatermarkOffsetLeftBounds() const {
    // The largest left offset is the page width, converted into the offset unit.
    return {0, FromInches(settings_.page.widthOfInch, settings_.watermark.offsetUnit)};
}

TBounds TSettingsModel::WatermarkOffsetTopBounds() const {
    return {0, FromInches(settings_.page.heightOfInch, settings_.watermark.offsetUnit)};
}

// --- Security ---

void TSettingsModel::SetSecurityEnabled(bool on) {
    // The security setters store any input; the pair and encoding rules are checked by
    // CheckSecuritySettings, not here.
    settings_.security.enabled = on;
    Changed();
}

void TSettingsModel::SetRequireOpenPassword(bool on) {
    settings_.security.requireOpenPassword = on;
    Changed();
}

void TSettingsModel::SetOpenPassword(const std::string& password) {
    settings_.security.openPassword = password;
    Changed();
}

void TSettingsModel::SetOpenPasswordRepeat(const std::string& password) {
    settings_.security.openPasswordRepeat = password;
    Changed();
}

void TSettingsModel::SetRequirePermissionPassword(bool on) {
    settings_.security.requirePermissionPassword = on;
    Changed();
}

void TSettingsModel::SetPermissionPassword(const std::string& password) {
    settings_.security.permissionPassword = password;
    Changed();
}

void TSettingsModel::SetPermissionPasswordRepeat(const std::string& password) {
    settings_.security.permissionPasswordRepeat = password;
    Changed();
}

void TSettingsModel::SetEnableCopy(bool on) {
    settings_.security.enableCopy = on;
    Changed();
}

void TSettingsModel::SetEnablePrint(bool on) {
    settings_.security.enablePrint = on;
    Changed();
}

void TSettingsModel::SetEncryptAlgorithm(TEncryptAlgorithm algorithm) {
    settings_.security.algorithm = algorithm;
    Changed();
}

// --- New Profile ---

void TSettingsModel::ResetProfile(const std::optional<std::string>& defaultOutputFolder) {
    auto& g = settings_.general;
    g.outputMode = TOutputMode::omSinglePDF;
    // Without a folder, the save path stays as it was.
    if (defaultOutputFolder)
        g.savePath = *defaultOutputFolder;
    g.fileExistMode = TFileExistMode::femOverwrite;
    g.openFolder = true;
    g.addInfo = false;
    g.title.clear();
    g.subject.clear();
    g.author.clear();
    g.keywords.clear();
    g.bookmarks = false;
    g.pdfa = false;
    // Margins, alignment, captions and page numbers go back to their defaults.
    ResetPageLook();

    // In this order, so the page ends as A4 portrait in inches from any starting state.
    auto callback = std::exchange(onChange_, nullptr);
    // The listener, taken out just above, stays silent through these steps and is put back before
    // the single Changed at the end.
    settings_.page.sizeMode = TPageSizeMode::psmPredefined;
    // The current orientation still applies here. Landscape swaps the sides, and SetOrientation
    // below swaps them back when the width exceeds the height.
    SelectPredefinedSize(kA4Index);
    // This does nothing when the unit is already inches.
    SetPageUnit(TUnit::unInches);
    SetOrientation(TOrientation::orPortrait);
    onChange_ = std::move(callback);

    auto& w = settings_.watermark;
    w.enabled = false;
    // wmNone and eaNone differ from the struct defaults and leave those radio groups with nothing
    // selected. The font name and charset are kept.
    w.mode = TWatermarkMode::wmNone;
    w.text.clear();
    w.font.style = 0;
    w.font.size = 8;
    w.font.color = 0;
    w.imagePath.clear();
    w.opacity = 100;
    w.rotation = 0;
    w.offsetUnit = TUnit::unInches;
    w.offsetLeft = w.offsetTop = 0;
    w.offsetLeftOfInch = w.offsetTopOfInch = 0;

    auto& sec = settings_.security;
    // A fresh struct clears every password and tick.
    sec = TSecuritySettings{};
    sec.algorithm = TEncryptAlgorithm::eaNone;
    // One notification covers the whole reset.
    Changed();
}

} // namespace zembrask::conversion

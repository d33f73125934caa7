/*
 * Implements the conversion's PDF writer port over one pdflib facade that the writer owns. Every
 * call acts on the facade's current selection: NewDocument creates and selects a document,
 * SetupPage adds or reuses and selects a page, and image calls select the image by id before
 * reading or drawing it, so the order of calls decides what each drawing lands on. The watermark
 * font, watermark picture and label font are added on first use and their ids cached until the
 * document is removed, so each is added once per document. Facade failures come back as 0 ids or
 * false; MakeArchival reports them as text, empty on success.
 */
#include "conversion/pdf_library_writer.h"

#include "conversion/lossless_samples.h"
#include "conversion/security_apply.h"
#include "conversion/security_settings.h"
#include "pdflib/pdf_library.h"
#include "platform/font_fallback.h"
#include "platform/resource_files.h"
#include "platform/unicode_text.h"

#include <string_view>

namespace zembrask::conversion {

using platform::Utf16ToCodePoints;
using platform::Utf8ToUtf16;

using namespace pdflib;

namespace {

// Style is a bit set, so bold and italic are tested separately; a style with both bits gives both
// flags.
TFontDescription FontDescriptionOf(const TWatermarkFont& font) {
    TFontDescription d;
    d.Name = Utf8ToUtf16(font.name);
    d.Bold = font.style & fsBold;
    d.Italic = font.style & fsItalic;
    d.Charset = font.charset;
    return d;
}

// wlNone and any value outside the listed cases fall through to ptuNone.
TPDFTextUnderline UnderlineOf(TWatermarkLines lines) {
    switch (lines) {
    case TWatermarkLines::wlSingle:
        return TPDFTextUnderline::ptuSingle;
    case TWatermarkLines::wlDouble:
        return TPDFTextUnderline::ptuDouble;
    case TWatermarkLines::wlStrikeout:
        return TPDFTextUnderline::ptuStrikeout;
    case TWatermarkLines::wlNone:
        break;
    }
    return TPDFTextUnderline::ptuNone;
}

// The output intent's sRGB profile and the one CMYK images are described by.
constexpr const char* kOutputIntentProfile = "sRGB.icc";
constexpr const char* kCmykImageProfile = "Fogra27L.icm";

} // namespace

// Each writer creates its own facade here, and it is released with the writer.
TPdfLibraryWriter::TPdfLibraryWriter() : lib_(std::make_unique<TPDFLibrary>()) {}

// Removes any open document from the facade before lib_ destroys the facade itself.
TPdfLibraryWriter::~TPdfLibraryWriter() {
    RemoveDocument();
}

// Any previous document is dropped first, so a reused writer starts clean. The cached font and
// picture ids are cleared because they belonged to the old document. Succeeds only when the facade
// gives a nonzero document id and selecting it succeeds.
bool TPdfLibraryWriter::NewDocument() {
    RemoveDocument();
    document_ = lib_->NewDocument();
    watermarkFont_ = watermarkPicture_ = labelFont_ = 0;
    return document_ != 0 && lib_->SelectDocument(document_) != 0;
}

int TPdfLibraryWriter::PageCount() {
    return lib_->PageCount();
}

bool TPdfLibraryWriter::SetupPage(bool reuseFirstPage, const TPageSetup& setup,
                                  TOrientation orientation) {
    // Page 1 is reused when the caller asks, otherwise a page is appended; a 0 page id or a failed
    // selection returns false before any page attribute is set.
    int page = reuseFirstPage ? 1 : lib_->NewPage();
    if (page == 0 || lib_->SelectPage(page) == 0)
        return false;
    // The origin is set per page before size and orientation, so coordinates on this page are
    // taken from the top-left corner.
    lib_->SetOrigin(TPDFOriginCoord::pocTopLeft);
    ResizePage(setup);
    // Set after the dimensions; any value other than orLandscape gives portrait.
    lib_->SetPageOrientation(orientation == TOrientation::orLandscape
                                 ? TPDFPageOrientation::ppoLandscape
                                 : TPDFPageOrientation::ppoPortrait);
    return true;
}

// Acts on the currently selected page. Units are set before the dimensions so width and height are
// read in the unit the setup names: millimetres when setup.millimetres is set, inches otherwise.
void TPdfLibraryWriter::ResizePage(const TPageSetup& setup) {
    lib_->SetPageMeasurementUnits(setup.millimetres ? TPDFMeasurementUnits::pmuMillimeters
                                                    : TPDFMeasurementUnits::pmuInches);
    TPageSize size;
    size.width = setup.width;
    size.height = setup.height;
    lib_->SetPageDimensions(size);
}

void TPdfLibraryWriter::SetInformation(const std::u16string& title, const std::u16string& subject,
                                       const std::u16string& author,
                                       const std::u16string& keywords) {
    lib_->SetTitle(title);
    lib_->SetSubject(subject);
    lib_->SetAuthor(author);
    lib_->SetKeywords(keywords);
}

int TPdfLibraryWriter::AddJpegImage(std::span<const std::uint8_t> jpeg) {
    return lib_->AddImageFromBytes(jpeg);
}

int TPdfLibraryWriter::AddJpegFile(const std::filesystem::path& file) {
    return lib_->AddJpegFileAsFiled(file);
}

// Uses the same byte entry point as AddJpegImage; the PNG bytes are passed unconverted.
int TPdfLibraryWriter::AddPngAsIs(std::span<const std::uint8_t> png) {
    return lib_->AddImageFromBytes(png);
}

// Converts the bitmap to raw samples and attaches the query stored by SetCancelQuery to them.
// Samples with zero rows give 0 without calling the facade.
int TPdfLibraryWriter::AddLosslessImage(image::TImageBitmap& bitmap) {
    TPDFSamples samples = LosslessSamples(bitmap);
    samples.cancelled = cancelled_;
    return samples.rows ? lib_->AddImageFromSamples(samples) : 0;
}

// Sizes above INT32_MAX give 0, since the facade record holds signed 32-bit sizes; the casts below
// run only after that check. c.data points into ccitt.bytes, so ccitt must outlive the call.
int TPdfLibraryWriter::AddCcittImage(const image::TCcittImage& ccitt) {
    if (ccitt.width > INT32_MAX || ccitt.height > INT32_MAX)
        return 0;
    TPDFCcitt c;
    c.width = std::int32_t(ccitt.width);
    c.height = std::int32_t(ccitt.height);
    c.k = ccitt.k;
    c.blackIs1 = ccitt.blackIs1;
    c.data = ccitt.bytes.data();
    c.size = ccitt.bytes.size();
    return lib_->AddCcittImage(c);
}

// Once the size check passes, flate.data is moved out, so the caller's buffer is left moved-from
// whatever the facade returns. A colour count of 1 marks the image grey; any other count does not.
int TPdfLibraryWriter::AddFlateImage(image::TFlateImage& flate) {
    if (flate.width > INT32_MAX || flate.height > INT32_MAX)
        return 0;
    pdflib::TPDFFlate f;
    f.width = std::int32_t(flate.width);
    f.height = std::int32_t(flate.height);
    f.grey = flate.colours == 1;
    f.bitsPerComponent = flate.bitsPerComponent;
    f.data = std::move(flate.data);
    return lib_->AddFlateImage(f);
}

// The facade's size queries read the current image, so the id is selected first; this also changes
// the selection for later image calls.
int TPdfLibraryWriter::ImageWidth(int id) {
    lib_->SelectImage(id);
    return lib_->ImageWidth();
}

int TPdfLibraryWriter::ImageHeight(int id) {
    lib_->SelectImage(id);
    return lib_->ImageHeight();
}

// Selecting first makes the id choose which added image is placed at x, y with size w by h on the
// current page.
void TPdfLibraryWriter::DrawImage(int id, double x, double y, double w, double h) {
    lib_->SelectImage(id);
    lib_->DrawImage(x, y, w, h);
}

void TPdfLibraryWriter::DrawOrientedImage(int id, double x, double y, double w, double h,
                                          int orientation) {
    lib_->SelectImage(id);
    lib_->DrawOrientedImage(x, y, w, h, orientation);
}

// Each word's UTF-8 text is converted to UTF-16 and copied with its box and baseline. The whole
// list then goes to the facade in one call, placed within the area x, y, w, h.
void TPdfLibraryWriter::DrawTextLayer(const TImageText& text, double x, double y, double w,
                                      double h) {
    std::vector<pdflib::TPDFTextWord> words;
    words.reserve(text.words.size());
    for (const TImageWord& word : text.words)
        words.push_back(
            {Utf8ToUtf16(word.text), word.left, word.top, word.right, word.bottom, word.baseline});
    lib_->DrawTextLayer(words, x, y, w, h);
}

std::string TPdfLibraryWriter::FontShowing(const TWatermarkFont& font, std::u16string_view text,
                                           bool subset) {
    // A subset is made of the font as found by name alone; the whole font with its charset.
    const platform::FontRequest request{font.name, bool(font.style & fsBold),
                                        bool(font.style & fsItalic),
                                        subset ? platform::kDefaultCharset : font.charset};
    // Returns the family the platform reports for that request and the text's code points.
    return platform::FamilyShowingText(request, Utf16ToCodePoints(text), subset);
}

// wkNone and any unlisted kind draw nothing and report success.
bool TPdfLibraryWriter::DrawWatermark(const TWatermarkPlan& plan) {
    switch (plan.kind) {
    case TWatermarkKind::wkText:
        return DrawTextWatermark(plan);
    case TWatermarkKind::wkPicture:
        return DrawPictureWatermark(plan);
    case TWatermarkKind::wkNone:
        break;
    }
    return true;
}

// The font is added only on the first call, with that call's plan.text as the characters, and
// later pages reuse the cached id. A 0 id or a failed selection returns false before any text
// attribute is set.
bool TPdfLibraryWriter::DrawTextWatermark(const TWatermarkPlan& plan) {
    if (watermarkFont_ == 0)
        watermarkFont_ = AddFont(plan.font, plan.subsetFont, plan.text);
    if (watermarkFont_ == 0 || lib_->SelectFont(watermarkFont_) == 0)
        return false;
    // The underline is set only when lines are requested; with wlNone the facade's current
    // underline setting is left as it is.
    if (plan.lines != TWatermarkLines::wlNone)
        lib_->SetTextUnderline(UnderlineOf(plan.lines));
    lib_->SetTextSize(plan.font.size);
    lib_->SetTextColor(static_cast<std::uint32_t>(plan.font.color));
    lib_->SetTransparency(plan.transparency);
    // Success means a nonzero result from drawing the text at plan.x, plan.y, turned by
    // plan.angle.
    return lib_->DrawRotatedText(plan.x, plan.y, plan.angle, plan.text) != 0;
}

// The picture bytes are added once and the id is cached, like the font. The drawn width and height
// are the image's pixel size converted by PixelsToPageUnits in plan.pageUnit.
bool TPdfLibraryWriter::DrawPictureWatermark(const TWatermarkPlan& plan) {
    if (watermarkPicture_ == 0)
        watermarkPicture_ = lib_->AddImageFromBytes(plan.pictureJpeg);
    if (watermarkPicture_ == 0 || lib_->SelectImage(watermarkPicture_) == 0)
        return false;
    const double w = PixelsToPageUnits(lib_->ImageWidth(), plan.pageUnit);
    const double h = PixelsToPageUnits(lib_->ImageHeight(), plan.pageUnit);
    lib_->SetTransparency(plan.transparency);
    return lib_->DrawImage(plan.x, plan.y, w, h) != 0;
}

int TPdfLibraryWriter::AddFont(const TWatermarkFont& font, bool subset,
                               std::u16string_view characters) {
    // Text the font's code page holds refers to the installed font; other text travels in an
    // embedded subset of it.
    const TFontDescription description = FontDescriptionOf(font);
    // Returns the facade's font id. DrawTextWatermark and DrawLabel treat 0 as failure.
    return subset ? lib_->AddTrueTypeSubsettedFont(description, characters)
                  : lib_->AddTrueTypeFont(description, 0);
}

// The label font is added once per document from plan.characters, and that one font serves every
// later label.
bool TPdfLibraryWriter::DrawLabel(const TLabelPlan& plan, const TLabel& label) {
    if (labelFont_ == 0)
        labelFont_ = AddFont(plan.font, plan.subsetFont, plan.characters);
    if (labelFont_ == 0 || lib_->SelectFont(labelFont_) == 0)
        return false;
    // Underline and transparency are reset for each label because DrawTextWatermark, working on
    // the same facade, may have changed them.
    lib_->SetTextUnderline(TPDFTextUnderline::ptuNone);
    lib_->SetTextSize(plan.font.size);
    lib_->SetTextColor(static_cast<std::uint32_t>(plan.font.color));
    lib_->SetTransparency(0);
    const double width = lib_->TextWidth(label.text);
    // A right-anchored label ends at label.x, and any other anchor centres the text on label.x.
    // Example: a width of 40 at x 100 starts at 60 when right-anchored and at 80 otherwise.
    const double x = label.anchor == TLabelAnchor::laRight ? label.x - width : label.x - width / 2;
    return lib_->DrawText(x, label.y, label.text) != 0;
}

// Page numbers outside 1..PageCount are rejected before the facade is asked, so 0 or a page past
// the end gives false.
bool TPdfLibraryWriter::SelectPage(int page) {
    return page >= 1 && page <= lib_->PageCount() && lib_->SelectPage(page) != 0;
}

bool TPdfLibraryWriter::SetBookmarks(const std::vector<std::pair<std::u16string, int>>& items) {
    return lib_->SetOutline(items);
}

void TPdfLibraryWriter::ApplySecurity(const TConversionSettings& settings) {
    ApplySecurityThroughFacade(*lib_, settings.security);
}

// Both profiles are read before the document is touched, so a missing one leaves the document
// unchanged. When the sRGB profile is missing it is the one named, even if the CMYK one is missing
// too. Returns an empty string on success.
std::string TPdfLibraryWriter::MakeArchival() {
    auto rgb = platform::ReadResourceFile(kOutputIntentProfile);
    auto cmyk = platform::ReadResourceFile(kCmykImageProfile);
    if (!rgb || !cmyk)
        return std::string("the colour profile ") +
               (rgb ? kCmykImageProfile : kOutputIntentProfile) +
               " that PDF/A needs is not among the program's resources";
    if (lib_->SetArchival(std::move(*rgb), std::move(*cmyk)) == 0)
        return "the PDF engine could not make the document PDF/A";
    return {};
}

// The save's outcome is read back afterwards through LastSaveResult, not taken from the save call.
platform::TReplaceResult TPdfLibraryWriter::SaveToFile(const std::filesystem::path& file) {
    lib_->SaveToFile(file);
    return lib_->LastSaveResult();
}

// Does nothing when no document is open, so a second call, such as the destructor's after an
// explicit call, has no further effect.
void TPdfLibraryWriter::RemoveDocument() {
    if (document_ != 0) {
        lib_->RemoveDocument(document_);
        document_ = 0;
        watermarkFont_ = watermarkPicture_ = labelFont_ = 0;
    }
}

} // namespace zembrask::conversion

/*
 * Implements the facade's document, page, image, graphics and output calls by forwarding each one
 * to the single engine instance it owns, and mostly returns the engine's result unchanged. The
 * constructor creates the engine and its first document, and keeps that document's ID as the
 * default document. Information properties map to engine keys 1 to 6, and the unit and origin
 * enumerations become engine integers. The application's image and word structures are copied
 * field by field into the engine's structures before each call. Loads go through a helper that
 * removes any new document a failed load left selected, and the default font is chosen lazily,
 * once per object.
 */
#include "pdflib/pdf_library.h"

#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_outline.h"
#include "platform/font_service.h"

#include <cmath>

namespace zembrask::pdflib {
namespace {

// Engine information keys.
enum InfoKey { kAuthor = 1, kTitle, kSubject, kKeywords, kCreator, kProducer };

// Degrees to radians as the application computes them.
constexpr double kRadiansPerDegree = 0.017453292222222222;

} // namespace

// The default constructor asks the platform whether a font is installed; the other constructor
// accepts any check with the same signature.
TPDFLibrary::TPDFLibrary() : TPDFLibrary(platform::IsFontInstalled) {}

TPDFLibrary::TPDFLibrary(const TFontInstalledCheck& installed)
    : FPDFLib(std::make_unique<pdf::TOrvenPDF>()), FFontInstalled(installed) {
    // The first document is created during construction, so DefaultDocumentID reports a document
    // made before any caller could add another.
    FDefaultDocumentID = FPDFLib->NewDocument();
}

void TPDFLibrary::ChooseDefaultFont() const {
    // The flag is set before the font check is asked, so the check runs at most once per object;
    // when no candidate is installed, the name stays empty and the font stays invalid for good.
    if (FDefaultFontChosen)
        return;
    FDefaultFontChosen = true;
    FDefaultFontName = ChooseDefaultFontName(FFontInstalled);
    // An empty name means no candidate was installed; FDefaultFont then keeps its default and
    // FDefaultFontValid stays false.
    if (!FDefaultFontName.empty()) {
        FDefaultFont.Name = FDefaultFontName;
        FDefaultFontValid = true;
    }
}

// Each information property reads or writes its own engine key, numbered from kAuthor = 1: Author
// 1, Title 2, Subject 3, Keywords 4, Creator 5 and Producer 6.
std::u16string TPDFLibrary::Author() const {
    return FPDFLib->GetInformation(kAuthor);
}
void TPDFLibrary::SetAuthor(std::u16string_view v) {
    FPDFLib->SetInformation(kAuthor, v);
}
std::u16string TPDFLibrary::Title() const {
    return FPDFLib->GetInformation(kTitle);
}
void TPDFLibrary::SetTitle(std::u16string_view v) {
    FPDFLib->SetInformation(kTitle, v);
}
std::u16string TPDFLibrary::Subject() const {
    return FPDFLib->GetInformation(kSubject);
}
void TPDFLibrary::SetSubject(std::u16string_view v) {
    FPDFLib->SetInformation(kSubject, v);
}
std::u16string TPDFLibrary::Keywords() const {
    return FPDFLib->GetInformation(kKeywords);
}
void TPDFLibrary::SetKeywords(std::u16string_view v) {
    FPDFLib->SetInformation(kKeywords, v);
}
std::u16string TPDFLibrary::Creator() const {
    return FPDFLib->GetInformation(kCreator);
}
void TPDFLibrary::SetCreator(std::u16string_view v) {
    FPDFLib->SetInformation(kCreator, v);
}
std::u16string TPDFLibrary::Producer() const {
    return FPDFLib->GetInformation(kProducer);
}
void TPDFLibrary::SetProducer(std::u16string_view v) {
    FPDFLib->SetInformation(kProducer, v);
}

void TPDFLibrary::SetPageDimensions(TPageSize size) {
    // The size is stored before it reaches the engine, so PageDimensions returns exactly what was
    // last given here.
    FPageSize = size;
    FPDFLib->SetPageDimensions(size.width, size.height);
}

bool TPDFLibrary::SetOutline(const std::vector<std::pair<std::u16string, std::int32_t>>& items) {
    // An ID of 0 means no document is selected; in that case no outline is built and the method
    // returns false.
    if (FPDFLib->SelectedDocument() == 0)
        return false;
    std::vector<pdf::TPDFOutlineItem> outline;
    // Each (title, page) pair becomes one engine item in the same order, with the page number
    // passed as given.
    for (const auto& [title, page] : items)
        outline.push_back({title, page});
    return pdf::SetDocumentOutline(FPDFLib->SelectedDoc(), outline);
}

void TPDFLibrary::SetPageMeasurementUnits(TPDFMeasurementUnits units) {
    // The engine knows no centimetres: 2 inches, 1 millimetres.
    FPDFLib->SetMeasurementUnits(units == TPDFMeasurementUnits::pmuInches ? 2 : 1);
    // The unit is recorded as given, so PageMeasurementUnits can report centimetres while the
    // engine is working in millimetres.
    FPageMeasurementUnits = units;
}

void TPDFLibrary::SetImageResolutionOfDPI(std::int32_t dpi) {
    // A value outside 72..300 changes neither the stored DPI nor the engine; for example, 600
    // keeps the previous value, while 72 and 300 themselves are accepted.
    if (dpi < 72 || dpi > 300)
        return;
    FImageResolutionOfDPI = dpi;
    // The same dpi is passed for both of the engine's first two resolution arguments.
    FPDFLib->SetImageResolution(dpi, dpi, 2);
}

// The document and page calls forward their arguments unchanged and return the engine's IDs,
// counts or codes as they are.
std::int32_t TPDFLibrary::NewDocument() {
    return FPDFLib->NewDocument();
}
std::int32_t TPDFLibrary::SelectDocument(std::int32_t id) {
    return FPDFLib->SelectDocument(id);
}
std::int32_t TPDFLibrary::SelectedDocument() {
    return FPDFLib->SelectedDocument();
}
std::int32_t TPDFLibrary::RemoveDocument(std::int32_t id) {
    return FPDFLib->RemoveDocument(id);
}
std::int32_t TPDFLibrary::DocumentCount() {
    return FPDFLib->DocumentCount();
}
std::int32_t TPDFLibrary::NewPage() {
    return FPDFLib->NewPage();
}
std::int32_t TPDFLibrary::SelectPage(std::int32_t page) {
    return FPDFLib->SelectPage(page);
}
std::int32_t TPDFLibrary::SelectedPage() {
    return FPDFLib->SelectedPage();
}
std::int32_t TPDFLibrary::PageCount() {
    return FPDFLib->PageCount();
}

std::int32_t TPDFLibrary::DeletePages(std::int32_t startPage, std::int32_t pageCount) {
    return FPDFLib->DeletePages(startPage, pageCount);
}

std::int32_t TPDFLibrary::SetOrigin(TPDFOriginCoord coord) {
    // The origin reaches the engine as its underlying integer, so the enumerators must keep the
    // engine's numbering.
    return FPDFLib->SetOrigin(static_cast<int>(coord));
}

namespace {

// A failed load leaves the engine's error code; a document the load left behind is removed,
// but never one that was there before (the engine adds nothing on failure).
template <class Load>
std::int32_t LoadOrRemove(pdf::TOrvenPDF& engine, Load load) {
    // The selection before the load is what later shows whether the selected document is a new
    // one.
    const std::int32_t before = engine.SelectedDocument();
    const std::int32_t r = load();
    // A nonzero result is the loaded document's ID and is returned as it is.
    if (r != 0)
        return r;
    // The error code is read before any removal, so the caller gets the code the load itself left.
    const std::int32_t error = engine.LastErrorCode();
    const std::int32_t selected = engine.SelectedDocument();
    // Only a positive selection that differs from the earlier one is removed; for example, before
    // 1 and selected 2 removes 2, while selected 1 removes nothing.
    if (selected > 0 && selected != before)
        engine.RemoveDocument(selected);
    return error;
}

} // namespace

std::int32_t TPDFLibrary::LoadDocumentFile(const std::filesystem::path& path,
                                           std::string_view pass) {
    // The lambda captures by reference and runs inside LoadOrRemove, after the helper has noted
    // the selection.
    return LoadOrRemove(*FPDFLib, [&] { return FPDFLib->LoadFromFile(path, pass); });
}

std::int32_t TPDFLibrary::LoadDocumentStream(std::istream& inStream, std::string_view pass) {
    return LoadOrRemove(*FPDFLib, [&] { return FPDFLib->LoadFromStream(inStream, pass); });
}

std::int32_t TPDFLibrary::AddImageFromFile(const std::filesystem::path& fileName) {
    // Each of the three encoded-image sources passes 0 as the engine's second argument.
    return FPDFLib->AddImageFromFile(fileName, 0);
}

std::int32_t TPDFLibrary::AddImageFromStream(std::istream& stream) {
    return FPDFLib->AddImageFromStream(stream, 0);
}

std::int32_t TPDFLibrary::AddImageFromBytes(std::span<const std::uint8_t> bytes) {
    return FPDFLib->AddImageFromBytes(bytes, 0);
}

std::int32_t TPDFLibrary::AddJpegImageAsFiled(std::span<const std::uint8_t> bytes) {
    return FPDFLib->AddJpegImageAsFiled(bytes);
}

std::int32_t TPDFLibrary::AddJpegFileAsFiled(const std::filesystem::path& file) {
    return FPDFLib->AddJpegFileAsFiled(file);
}

std::int32_t TPDFLibrary::AddImageFromSamples(const TPDFSamples& samples) {
    pdf::TPDFSampleImage image;
    image.width = samples.width;
    image.height = samples.height;
    // The colour is converted through its integer value, so the two colour enumerations must
    // number their members alike.
    image.colour = pdf::TPDFSampleColour(int(samples.colour));
    image.bitsPerComponent = samples.bitsPerComponent;
    image.palette = samples.palette;
    // Rows are attached only from a non-null pointer and are paired with size as given; a null
    // pointer leaves image.rows default-constructed.
    if (samples.rows)
        image.rows = {samples.rows, samples.size};
    image.rowStride = samples.rowStride;
    image.cancelled = samples.cancelled;
    return FPDFLib->AddImageFromSamples(image);
}

std::int32_t TPDFLibrary::AddCcittImage(const TPDFCcitt& ccitt) {
    pdf::TPDFCcittImage image;
    image.width = ccitt.width;
    image.height = ccitt.height;
    image.k = ccitt.k;
    image.blackIs1 = ccitt.blackIs1;
    // As with samples, the data view is built only when the pointer is non-null.
    if (ccitt.data)
        image.data = {ccitt.data, ccitt.size};
    return FPDFLib->AddCcittImage(image);
}

std::int32_t TPDFLibrary::AddFlateImage(TPDFFlate& flate) {
    pdf::TPDFFlateImage image;
    image.width = flate.width;
    image.height = flate.height;
    image.grey = flate.grey;
    image.bitsPerComponent = flate.bitsPerComponent;
    // The data is moved out before the engine is called, so flate.data is in a moved-from state
    // after the call whatever the result.
    image.data = std::move(flate.data);
    return FPDFLib->AddFlateImage(image);
}

std::int32_t TPDFLibrary::GetImageCount() {
    return FPDFLib->ImageCount();
}
std::int32_t TPDFLibrary::ReleaseImage(std::int32_t id) {
    return FPDFLib->ReleaseImage(id);
}
std::int32_t TPDFLibrary::ClearImage(std::int32_t id) {
    return FPDFLib->ClearImage(id);
}
std::int32_t TPDFLibrary::SelectImage(std::int32_t id) {
    return FPDFLib->SelectImage(id);
}
std::int32_t TPDFLibrary::ImageWidth() {
    return FPDFLib->ImageWidth();
}
std::int32_t TPDFLibrary::ImageHeight() {
    return FPDFLib->ImageHeight();
}

std::int32_t TPDFLibrary::ImageHorizontalResolution() {
    return FPDFLib->ImageHorizontalResolution();
}

std::int32_t TPDFLibrary::ImageVerticalResolution() {
    return FPDFLib->ImageVerticalResolution();
}

std::int32_t TPDFLibrary::DrawImage(double left, double top, double width, double height) {
    return FPDFLib->DrawImage(left, top, width, height);
}

std::int32_t TPDFLibrary::DrawRotatedImage(double left, double bottom, double width, double height,
                                           double angle) {
    return FPDFLib->DrawRotatedImage(left, bottom, width, height, angle);
}

std::int32_t TPDFLibrary::DrawRotatedImage2(double /*left*/, double /*bottom*/, double angle) {
    // Degrees become radians through the application's constant; for example, 90 gives about
    // 1.5708, so the matrix is (0, -1, 1, 0) with no translation.
    const double a = angle * kRadiansPerDegree;
    return FPDFLib->DrawImageMatrix(std::cos(a), -std::sin(a), std::sin(a), std::cos(a), 0, 0);
}

std::int32_t TPDFLibrary::DrawImageMatrix(double m11, double m12, double m21, double m22,
                                          double mdx, double mdy) {
    return FPDFLib->DrawImageMatrix(m11, m12, m21, m22, mdx, mdy);
}

std::int32_t TPDFLibrary::DrawOrientedImage(double left, double top, double width, double height,
                                            std::int32_t orientation) {
    return FPDFLib->DrawOrientedImage(left, top, width, height, orientation);
}

std::int32_t TPDFLibrary::DrawTextLayer(std::span<const TPDFTextWord> words, double left,
                                        double top, double width, double height) {
    std::vector<pdf::TPDFTextWord> engineWords;
    engineWords.reserve(words.size());
    for (const TPDFTextWord& w : words)
        engineWords.push_back({w.text, w.left, w.top, w.right, w.bottom, w.baseline});
    return FPDFLib->DrawTextLayer(engineWords, left, top, width, height);
}

std::int32_t TPDFLibrary::DrawBox(double left, double top, double width, double height,
                                  std::int32_t drawOptions) {
    return FPDFLib->DrawBox(left, top, width, height, drawOptions);
}

std::int32_t TPDFLibrary::DrawLine(double startX, double startY, double endX, double endY) {
    return FPDFLib->DrawLine(startX, startY, endX, endY);
}

std::int32_t TPDFLibrary::SetTransparency(std::int32_t trans) {
    return FPDFLib->SetTransparency(trans);
}

std::int32_t TPDFLibrary::SaveToFile(const std::filesystem::path& fileName) {
    return FPDFLib->SaveToFile(fileName);
}

std::int32_t TPDFLibrary::SetArchival(std::string rgbProfile, std::string cmykProfile) {
    // Both profile strings are moved into the engine's argument rather than copied again.
    return FPDFLib->SetArchival({std::move(rgbProfile), std::move(cmykProfile)});
}

const platform::TReplaceResult& TPDFLibrary::LastSaveResult() const {
    // The reference points into the engine, so it stays valid only as long as this facade exists.
    return FPDFLib->LastSaveResult();
}

} // namespace zembrask::pdflib

/*
 * Implements the PDF writer port over one owned pdflib facade, covering documents, pages, document
 * information, JPEG, PNG and lossless images, image drawing, security and saving. Calls rely on
 * the facade's current selection: NewDocument selects the new document, SetupPage selects the page
 * it adds or reuses, and each image call selects its id first. The document id is 0 while no
 * document is open; RemoveDocument returns to that state and also runs on destruction.
 */
#include "conversion/pdf_writer.h"

#include "conversion/lossless_samples.h"
#include "conversion/security_apply.h"
#include "conversion/security_settings.h"
#include "pdflib/pdf_library.h"

namespace zembrask::conversion {

using namespace pdflib;

TPdfLibraryWriter::TPdfLibraryWriter() : lib_(std::make_unique<TPDFLibrary>()) {}

TPdfLibraryWriter::~TPdfLibraryWriter() {
    RemoveDocument();
}

// Any previous document is removed first. Succeeds only when the facade gives a nonzero id and
// selecting it succeeds.
bool TPdfLibraryWriter::NewDocument() {
    RemoveDocument();
    document_ = lib_->NewDocument();
    return document_ != 0 && lib_->SelectDocument(document_) != 0;
}

int TPdfLibraryWriter::PageCount() {
    return lib_->PageCount();
}

bool TPdfLibraryWriter::SetupPage(bool reuseFirstPage, const TPageSetup& setup,
                                  TOrientation orientation) {
    // Page 1 is reused on request, otherwise a page is appended; a 0 id or a failed selection
    // returns false before any attribute is set.
    int page = reuseFirstPage ? 1 : lib_->NewPage();
    if (page == 0 || lib_->SelectPage(page) == 0)
        return false;
    lib_->SetOrigin(TPDFOriginCoord::pocTopLeft);
    // Units are set before the dimensions so width and height are read in the unit the setup
    // names.
    lib_->SetPageMeasurementUnits(setup.millimetres ? TPDFMeasurementUnits::pmuMillimeters
                                                    : TPDFMeasurementUnits::pmuInchs);
    TPageSize size;
    size.width = setup.width;
    size.height = setup.height;
    lib_->SetPageDimensions(size);
    lib_->SetPageOrientation(orientation == TOrientation::orLandscape
                                 ? TPDFPageOrientation::ppoLandscape
                                 : TPDFPageOrientation::ppoPortrait);
    return true;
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

int TPdfLibraryWriter::AddPngAsIs(std::span<const std::uint8_t> png) {
    return lib_->AddImageFromBytes(png);
}

// Samples with zero rows give 0 without calling the facade.
int TPdfLibraryWriter::AddLosslessImage(image::TImageBitmap& bitmap) {
    const TPDFSamples samples = LosslessSamples(bitmap);
    return samples.rows ? lib_->AddImageFromSamples(samples) : 0;
}

// Selects the image first because the size query reads the current image, which also changes the
// selection for later calls.
int TPdfLibraryWriter::ImageWidth(int id) {
    lib_->SelectImage(id);
    return lib_->ImageWidth();
}

int TPdfLibraryWriter::ImageHeight(int id) {
    lib_->SelectImage(id);
    return lib_->ImageHeight();
}

void TPdfLibraryWriter::DrawImage(int id, double x, double y, double w, double h) {
    lib_->SelectImage(id);
    lib_->DrawImage(x, y, w, h);
}

void TPdfLibraryWriter::DrawOrientedImage(int id, double x, double y, double w, double h,
                                          int orientation) {
    lib_->SelectImage(id);
    lib_->DrawOrientedImage(x, y, w, h, orientation);
}

void TPdfLibraryWriter::ApplySecurity(const TConversionSettings& settings) {
    ApplySecurityThroughFacade(*lib_, settings.security);
}

// The outcome is read back through LastSaveResult after the save call.
platform::TReplaceResult TPdfLibraryWriter::SaveToFile(const std::filesystem::path& file) {
    lib_->SaveToFile(file);
    return lib_->LastSaveResult();
}

void TPdfLibraryWriter::RemoveDocument() {
    if (document_ != 0) {
        lib_->RemoveDocument(document_);
        document_ = 0;
    }
}

} // namespace zembrask::conversion

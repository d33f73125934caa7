/*
 * Declares the writer that fulfils TPdfWriterPort by forwarding to one owned pdflib facade. The
 * public methods are the port's overrides. The private helpers split watermark drawing by kind and
 * share one font-adding path. The fields hold the facade, the cancel query passed along with
 * lossless images, the open document id and the cached font and picture ids, where 0 means none.
 */
#pragma once
// The conversion's documents made through the PDF facade.

#include "conversion/conversion_ports.h"

#include <memory>

namespace zembrask::pdflib {
// A forward declaration is enough because the facade is held only through unique_ptr. The
// destructor is defined out of line, where the complete type is visible.
class TPDFLibrary;
}

namespace zembrask::conversion {

// One facade per writer, so conversions never share engine state.
class TPdfLibraryWriter : public TPdfWriterPort {
public:
    TPdfLibraryWriter();
    ~TPdfLibraryWriter() override;

    bool NewDocument() override;
    int PageCount() override;
    bool SetupPage(bool reuseFirstPage, const TPageSetup& setup, TOrientation orientation) override;
    void ResizePage(const TPageSetup& setup) override;
    void SetInformation(const std::u16string& title, const std::u16string& subject,
                        const std::u16string& author, const std::u16string& keywords) override;
    int AddJpegImage(std::span<const std::uint8_t> jpeg) override;
    int AddJpegFile(const std::filesystem::path& file) override;
    int AddPngAsIs(std::span<const std::uint8_t> png) override;
    int AddLosslessImage(image::TImageBitmap& bitmap) override;
    // Stored and attached to each lossless image added afterwards, so it must be set before
    // AddLosslessImage to apply.
    void SetCancelQuery(std::function<bool()> cancelled) override {
        cancelled_ = std::move(cancelled);
    }
    int AddCcittImage(const image::TCcittImage& ccitt) override;
    int AddFlateImage(image::TFlateImage& flate) override;
    int ImageWidth(int id) override;
    int ImageHeight(int id) override;
    void DrawImage(int id, double x, double y, double w, double h) override;
    void DrawOrientedImage(int id, double x, double y, double w, double h,
                           int orientation) override;
    void DrawTextLayer(const TImageText& text, double x, double y, double w, double h) override;
    std::string FontShowing(const TWatermarkFont& font, std::u16string_view text,
                            bool subset) override;
    bool DrawWatermark(const TWatermarkPlan& plan) override;
    bool DrawLabel(const TLabelPlan& plan, const TLabel& label) override;
    bool SelectPage(int page) override;
    bool SetBookmarks(const std::vector<std::pair<std::u16string, int>>& items) override;
    void ApplySecurity(const TConversionSettings& settings) override;
    std::string MakeArchival() override;
    platform::TReplaceResult SaveToFile(const std::filesystem::path& file) override;
    void RemoveDocument() override;

private:
    bool DrawTextWatermark(const TWatermarkPlan& plan);
    bool DrawPictureWatermark(const TWatermarkPlan& plan);
    int AddFont(const TWatermarkFont& font, bool subset, std::u16string_view characters);

    std::unique_ptr<pdflib::TPDFLibrary> lib_;
    std::function<bool()> cancelled_;
    // 0 means no document is open; NewDocument sets it and RemoveDocument clears it.
    int document_ = 0;
    // The watermark's font and picture, added to the document once and used on every page.
    int watermarkFont_ = 0;
    int watermarkPicture_ = 0;
    // Added with the first label and cached like the watermark font; reset to 0 together with the
    // document.
    int labelFont_ = 0;
};

} // namespace zembrask::conversion

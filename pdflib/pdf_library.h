#pragma once
// TPDFLibrary: the application's only way into the PDF engine. It owns one engine instance,
// keeps the page unit and size last set, translates the application's enumerations into
// the engine's codes and otherwise returns the engine's results unchanged. Not thread-safe.
// Fonts, text and security are declared in their own sections (their own source files).

#include "pdflib/pdf_library_font_names.h"
#include "pdflib/pdf_library_types.h"
#include "platform/replacing_file.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zembrask::pdf {
class TOrvenPDF;
}

namespace zembrask::pdflib {

class TPDFLibrary {
public:
    TPDFLibrary();
    // The default font is the first of its candidates that installed reports.
    explicit TPDFLibrary(const TFontInstalledCheck& installed);
    // Cancels a running font registration and waits for it (see WaitThreadRegisterCJKFont).
    ~TPDFLibrary();
    TPDFLibrary(const TPDFLibrary&) = delete;
    TPDFLibrary& operator=(const TPDFLibrary&) = delete;

    // ---- document information (engine information keys 1 to 6) ----
    std::u16string Author() const;
    void SetAuthor(std::u16string_view value);
    std::u16string Title() const;
    void SetTitle(std::u16string_view value);
    std::u16string Subject() const;
    void SetSubject(std::u16string_view value);
    std::u16string Keywords() const;
    void SetKeywords(std::u16string_view value);
    std::u16string Creator() const;
    void SetCreator(std::u16string_view value);
    std::u16string Producer() const;
    void SetProducer(std::u16string_view value);

    // ---- page settings ----
    TPageSize PageDimensions() const { return FPageSize; }
    void SetPageDimensions(TPageSize size);
    TPDFMeasurementUnits PageMeasurementUnits() const { return FPageMeasurementUnits; }
    // Centimetres reach the engine as millimetres: callers give sizes in millimetres then.
    void SetPageMeasurementUnits(TPDFMeasurementUnits units);
    TPDFPageOrientation PageOrientation() const { return FPageOrientation; }
    void SetPageOrientation(TPDFPageOrientation orientation) { FPageOrientation = orientation; }
    std::int32_t ImageResolutionOfDPI() const { return FImageResolutionOfDPI; }
    // Only 72..300 is taken (and handed to the selected image); other values are ignored.
    void SetImageResolutionOfDPI(std::int32_t dpi);
    std::int32_t DefaultDocumentID() const { return FDefaultDocumentID; }

    // ---- documents and pages ----
    std::int32_t NewDocument();
    std::int32_t SelectDocument(std::int32_t docId);
    std::int32_t SelectedDocument();
    std::int32_t RemoveDocument(std::int32_t docId);
    std::int32_t DocumentCount();
    std::int32_t NewPage();
    std::int32_t SelectPage(std::int32_t pageId);
    std::int32_t SelectedPage();
    std::int32_t PageCount();
    // The selected document's outline: one item per title, to the top of its page (from 1),
    // shown when the document opens. False when none could be made.
    bool SetOutline(const std::vector<std::pair<std::u16string, std::int32_t>>& items);
    std::int32_t DeletePages(std::int32_t startPage, std::int32_t pageCount);
    std::int32_t SetOrigin(TPDFOriginCoord coord);
    // The loaded document's ID, else the engine's error code (the failed document removed).
    std::int32_t LoadDocumentFile(const std::filesystem::path& path, std::string_view pass);
    std::int32_t LoadDocumentStream(std::istream& inStream, std::string_view pass);

    // ---- images ----
    std::int32_t AddImageFromFile(const std::filesystem::path& fileName);
    std::int32_t AddImageFromStream(std::istream& stream);
    // The same for bytes already in memory (the conversion's encoded page images).
    std::int32_t AddImageFromBytes(std::span<const std::uint8_t> bytes);
    // A JPEG file's bytes unchanged, CMYK inverted only where its Adobe segment says so.
    std::int32_t AddJpegImageAsFiled(std::span<const std::uint8_t> bytes);
    // The same for a JPEG file, read only when the document is saved (which fails, naming
    // the file, when it has changed by then).
    std::int32_t AddJpegFileAsFiled(const std::filesystem::path& file);
    // Decoded samples stored losslessly; 0 when they do not describe an image.
    std::int32_t AddImageFromSamples(const TPDFSamples& samples);
    // CCITT fax data as it is, 1-bit gray; 0 when it does not describe an image.
    std::int32_t AddCcittImage(const TPDFCcitt& ccitt);
    // The data is moved out of flate.
    std::int32_t AddFlateImage(TPDFFlate& flate);
    std::int32_t GetImageCount();
    std::int32_t ReleaseImage(std::int32_t imageId);
    std::int32_t ClearImage(std::int32_t imageId);
    std::int32_t SelectImage(std::int32_t imageId);
    std::int32_t ImageWidth();
    std::int32_t ImageHeight();
    std::int32_t ImageHorizontalResolution();
    std::int32_t ImageVerticalResolution();
    std::int32_t DrawImage(double left, double top, double width, double height);
    std::int32_t DrawRotatedImage(double left, double bottom, double width, double height,
                                  double angle);
    // Turns the selected image by angle degrees; left and bottom are not used.
    std::int32_t DrawRotatedImage2(double left, double bottom, double angle);
    std::int32_t DrawImageMatrix(double m11, double m12, double m21, double m22, double mdx,
                                 double mdy);
    // Fills the rectangle with the selected image turned as its EXIF orientation (1..8) says.
    std::int32_t DrawOrientedImage(double left, double top, double width, double height,
                                   std::int32_t orientation);
    // Invisible words over the rectangle an image was drawn into.
    std::int32_t DrawTextLayer(std::span<const TPDFTextWord> words, double left, double top,
                               double width, double height);

    // ---- graphics ----
    std::int32_t DrawBox(double left, double top, double width, double height,
                         std::int32_t drawOptions);
    std::int32_t DrawLine(double startX, double startY, double endX, double endY);
    std::int32_t SetTransparency(std::int32_t trans);

    // ---- output ----
    std::int32_t SaveToFile(const std::filesystem::path& fileName);
    // Why the last SaveToFile failed, naming the file; whether the file was write-protected.
    const platform::TReplaceResult& LastSaveResult() const;
    // The selected document is saved as PDF/A-2b: an sRGB output intent from `rgbProfile`,
    // CMYK images described by `cmykProfile` (ICC file bytes); it cannot be encrypted then.
    // 0 when it is encrypted already.
    std::int32_t SetArchival(std::string rgbProfile, std::string cmykProfile);

    // ---- fonts and text (pdf_library_fonts.cpp) ----
    // Fonts from a window-system description: "Name [Style] {codepage}" for the engine.
    std::int32_t AddTrueTypeFont(const TFontDescription& font, std::int32_t embed);
    std::int32_t AddTrueTypeSubsettedFont(const TFontDescription& font,
                                          std::u16string_view subsetChars);
    std::int32_t AddTrueTypeSubsettedFont(std::u16string_view fontName,
                                          std::u16string_view subsetChars);
    std::int32_t AddStandardFont(std::int32_t standardFontId);
    std::int32_t AddCJKFont(std::int32_t cjkFontID);
    std::int32_t AddTruetypeFontFromFile(const std::filesystem::path& filename);
    std::int32_t SelectFont(std::int32_t fontId);
    std::int32_t GetFontId(std::int32_t index);
    std::int32_t GetFontCount();
    std::int32_t SetFontEncoding(TPDFTextEncoding encoding);
    std::int32_t SetTextSize(double textSize);
    std::int32_t SetTextUnderline(TPDFTextUnderline underline);
    // A window-system colour (0x00BBGGRR or a system colour).
    std::int32_t SetTextColor(std::uint32_t textColor);
    std::int32_t DrawText(double xPos, double yPos, std::u16string_view text);
    std::int32_t DrawRotatedText(double xPos, double yPos, double angle, std::u16string_view text);
    // The width of text in the selected font and size, in the page unit.
    double TextWidth(std::u16string_view text);

    // The default font: chosen by name when first asked for, embedded by RegisterDefaultFont.
    const TFontDescription& DefaultFont() const {
        ChooseDefaultFont();
        return FDefaultFont;
    }
    void SetDefaultFont(const TFontDescription& font) {
        ChooseDefaultFont();
        FDefaultFont = font;
    }
    bool DefaultFontIsValid() const {
        ChooseDefaultFont();
        return FDefaultFontValid;
    }
    std::int32_t DefaultFontID() const;
    const std::u16string& DefaultFontName() const {
        ChooseDefaultFont();
        return FDefaultFontName;
    }
    bool CJKFontEnabled() const;
    void SetCJKFontEnabled(bool enabled);
    // On a Chinese, Japanese, Korean or Vietnamese system: starts the registration thread;
    // otherwise embeds the default font whole into the selected document.
    void RegisterDefaultFont();
    // false when a registration thread was already started.
    bool ThreadRegisterCJKFont();
    // Takes effect between two character ranges, never during the font's embedding.
    void CancelRegisterCJKFont();
    void WaitThreadRegisterCJKFont();
    void NotifyRegisterThread(TExecuteStatus status, std::int32_t fontID);

    // ---- security (pdf_library_security.cpp) ----
    std::int32_t EncodePermissions(bool canPrint, bool canCopy, bool canChange, bool canAddNotes,
                                   bool canFillFields, bool canCopyAccess, bool canAssemble,
                                   bool canPrintFull);
    std::int32_t Encrypt(std::u16string_view owner, std::u16string_view user,
                         TPDFEncryptStrength strength, std::int32_t permissions);
    std::int32_t EncryptFile(const std::filesystem::path& sourcefile,
                             const std::filesystem::path& destfile, std::u16string_view owner,
                             std::u16string_view user, TPDFEncryptStrength strength,
                             std::int32_t permissions);
    std::int32_t DecryptFile(const std::filesystem::path& sourcefile,
                             const std::filesystem::path& destfile, std::u16string_view password);
    // Whether the strength keeps the password as typed: RC4 and 128-bit AES take only the
    // characters of windows-1252, 256-bit AES any Unicode text. Encrypt refuses the others.
    static bool CanEncodePassword(std::u16string_view password, TPDFEncryptStrength strength);
    // The engine's code of the last failure.
    std::int32_t LastErrorCode() const;

    // The engine, for the facade's other source files.
    pdf::TOrvenPDF& Engine() { return *FPDFLib; }

private:
    // Asking the font service costs more than converting a few images, and most
    // conversions draw no text.
    void ChooseDefaultFont() const;

    std::unique_ptr<pdf::TOrvenPDF> FPDFLib;
    TPDFMeasurementUnits FPageMeasurementUnits = TPDFMeasurementUnits::pmuInches;
    TPDFPageOrientation FPageOrientation = TPDFPageOrientation::ppoPortrait;
    std::int32_t FImageResolutionOfDPI = 0;
    TPageSize FPageSize;
    TFontInstalledCheck FFontInstalled;
    mutable bool FDefaultFontChosen = false;
    mutable std::u16string FDefaultFontName;
    mutable bool FDefaultFontValid = false;
    bool FCJKFontEnabled = false;
    std::int32_t FDefaultFontID = 0;
    std::int32_t FDefaultDocumentID = 0;
    mutable TFontDescription FDefaultFont;

    // The registration thread. Its results (FCJKFontEnabled, FDefaultFontID) and its state
    // are read by the owner's thread while it runs, so they are guarded.
    void CJKFontThread();
    mutable std::mutex FCJKMutex;
    std::condition_variable FCJKFinished;
    std::thread FCJKThread;
    std::atomic<bool> FCJKCancelFlag{false};
    bool FCJKThreadHandle = false; // set while registering; a cancelled thread leaves it set
    bool FCJKThreadDone = true;
};

} // namespace zembrask::pdflib

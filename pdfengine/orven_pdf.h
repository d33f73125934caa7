#pragma once
// The engine's API class: a list of documents with a selection, integer handles for every
// object given to the caller, integer results and LastErrorCode. Nothing raises to the caller.
// The methods live in orven_pdf_<area>.cpp files, declared in the marked sections below.

#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_image_ccitt.h"
#include "pdfengine/pdf_image_samples.h"
#include "pdfengine/pdf_loader.h"
#include "pdfengine/pdf_text_layer.h"
#include "platform/replacing_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zembrask::pdf {

class TPDFImage;
class TPDFFont;

inline constexpr std::int32_t kHandleBase = 0x58000000;
inline constexpr std::int32_t kHandleIndexMask = 0x7FFFFFF;

enum class THandleKind { hkDocument, hkImage, hkFont, hkOther };

// One row of the handle table. obj is nullptr once the object was freed.
struct THandleEntry {
    const void* obj = nullptr;
    THandleKind kind = THandleKind::hkOther;
    const TPDFDocument* doc = nullptr; // the document the object belongs to
};

// Opens an encrypted file's objects: given the loaded document (its trailer holds Encrypt and
// ID) and the password, installs doc.FEncryption (handler and dictionary number) and returns
// lsOk when the password opens it as user or owner, lsPasswordRefused when it does not and
// lsUnsupported when the encryption cannot be read here. The security area provides it.
using TPDFEncryptedOpener =
    std::function<TPDFLoadStatus(TPDFDocument& doc, std::string_view password)>;

class TOrvenPDF {
public:
    TOrvenPDF(); // with one blank document, selected
    ~TOrvenPDF();
    TOrvenPDF(const TOrvenPDF&) = delete;
    TOrvenPDF& operator=(const TOrvenPDF&) = delete;

    // ---- documents (orven_pdf_documents.cpp) ----
    std::int32_t NewDocument();
    int SelectDocument(std::int32_t handle);
    std::int32_t SelectedDocument();
    int DocumentCount() const { return static_cast<int>(FDocs.size()); }
    std::int32_t GetDocumentID(int index);
    int RemoveDocument(std::int32_t handle);
    int LastErrorCode() const { return FLastErrorCode; }
    TPDFDocument& SelectedDoc() const { return *FSelDoc; }

    // ---- handles (orven_pdf_documents.cpp) ----
    // The object's handle; the object is appended to the table the first time.
    std::int32_t HandleOf(const void* obj, THandleKind kind, const TPDFDocument* doc);
    // The live object of that kind under the handle, or nullptr.
    const void* ObjectOf(std::int32_t handle, THandleKind kind) const;
    // The document a handle's object belongs to, or nullptr.
    const TPDFDocument* DocumentOfHandle(std::int32_t handle) const;
    // Makes the handle of a freed object resolve to nothing.
    void ForgetHandle(const void* obj);

    // ---- pages and coordinates (orven_pdf_pages.cpp) ----
    int NewPage();
    int NewPages(int count);
    int PageCount();
    int SelectPage(int page);
    int SelectedPage();
    int DeletePages(int start, int count);
    int SetPageDimensions(double width, double height);
    double PageWidth();
    double PageHeight();
    int SetMeasurementUnits(int units);
    int SetOrigin(int origin);
    // Caller positions and lengths (units, origin of the selected document) to PDF points.
    double ToPDFLength(double length) const;
    double ToPDFX(double x) const;
    double ToPDFY(double y) const;

    // ---- information (orven_pdf_info.cpp) ----
    int SetInformation(int key, std::u16string_view value);
    std::u16string GetInformation(int key);

    // ---- saving and loading (orven_pdf_save.cpp, orven_pdf_load.cpp) ----
    int SaveToFile(const std::filesystem::path& fileName);
    // Why the last SaveToFile failed, naming the file; whether the file was write-protected.
    const platform::TReplaceResult& LastSaveResult() const { return FLastSave; }
    int LoadFromFile(const std::filesystem::path& fileName, std::string_view password = {});
    int LoadFromStream(std::istream& stream, std::string_view password = {});
    int LoadFromBytes(std::span<const std::uint8_t> bytes, std::string_view password = {});

    // ---- images (orven_pdf_images.cpp) ----
    // Reads the whole stream from its start (rewinding it afterwards); options: TIFF page.
    std::int32_t AddImageFromStream(std::istream& stream, int options);
    std::int32_t AddImageFromBytes(std::span<const std::uint8_t> bytes, int options);
    std::int32_t AddImageFromFile(const std::filesystem::path& fileName, int options);
    // A JPEG file's bytes as they are; CMYK inverted only where its Adobe segment says so.
    std::int32_t AddJpegImageAsFiled(std::span<const std::uint8_t> bytes);
    // The same for a JPEG file, whose bytes are read only when the document is saved; the
    // save fails, naming the file, when it has changed by then.
    std::int32_t AddJpegFileAsFiled(const std::filesystem::path& file);
    // Decoded samples, stored losslessly (Flate with PNG predictors).
    std::int32_t AddImageFromSamples(const TPDFSampleImage& image);
    // CCITT fax data stored as it is, 1-bit DeviceGray; 0 when it does not describe an image.
    std::int32_t AddCcittImage(const TPDFCcittImage& image);
    // The data is moved out of image.
    std::int32_t AddFlateImage(TPDFFlateImage& image);
    int SelectImage(std::int32_t handle);
    std::int32_t SelectedImage();
    int ImageWidth();
    int ImageHeight();
    int ImageHorizontalResolution();
    int ImageVerticalResolution();
    int ImageResolutionUnits();
    int SetImageResolution(int horizontal, int vertical, int units);
    int ImageType();
    int ImageCount();
    std::int32_t GetImageID(int index);
    int ClearImage(std::int32_t handle);
    int ReleaseImage(std::int32_t handle);

    // ---- painter and drawing (orven_pdf_drawing.cpp) ----
    int DrawImage(double left, double top, double width, double height);
    int DrawImageMatrix(double a, double b, double c, double d, double e, double f);
    // Fills the rectangle with the image shown as its EXIF / TIFF orientation (1..8) says.
    int DrawOrientedImage(double left, double top, double width, double height, int orientation);
    // The image turned by angle degrees (counter-clockwise) about its lower-left corner.
    int DrawRotatedImage(double left, double bottom, double width, double height, double angle);
    int DrawLine(double x1, double y1, double x2, double y2);
    int DrawBox(double left, double top, double width, double height, int options);
    int SetTransparency(int transparency);
    int SetLineWidth(double width);
    int SetLineColor(double red, double green, double blue);
    int SetLineColorCMYK(double cyan, double magenta, double yellow, double black);
    int SetFillColor(double red, double green, double blue);
    int SetLineDash(double dashOn, double dashOff);
    int SaveState();
    int LoadState();

    // ---- fonts and text (the font area adds its declarations here) ----
    // orven_pdf_fonts.cpp. Each add returns the new font's handle (and selects it) or 0.
    // fontName is a font name string: "Arial [Bold] {1250}". embed 1 embeds the
    // whole font unless its licence forbids it, 2 in any case, other values refer by name.
    std::int32_t AddTrueTypeFont(std::u16string_view fontName, int embed);
    std::int32_t AddStandardFont(int standardFontID);
    // The font of a TrueType file, embedded whole.
    std::int32_t AddTrueTypeFontFromFile(const std::filesystem::path& fileName);
    // orven_pdf_subset_fonts.cpp. A Type0 font embedding only the glyphs of subsetChars;
    // options 0-5 (0, 1 fixed; 2, 3 extendable; 4, 5 extended while drawing).
    std::int32_t AddTrueTypeSubsettedFont(std::u16string_view fontName,
                                          std::u16string_view subsetChars, int options);
    // 1-4 HeiseiKakuGo-W5, 5-8 HYGoThic-Medium; plain, bold, bold italic, italic.
    std::int32_t AddCJKFont(int cjkFontID);
    int SelectFont(std::int32_t fontID);
    std::int32_t GetFontID(int index); // 1-based
    int FontCount();
    std::string FontName();
    int FontType(); // TPDFFontType ordinal + 1; 0 without a selected font
    int GetFontIsEmbedded();
    int GetFontIsSubsetted();
    int CompressFonts(int compress);
    // 0 standard, 5 no Encoding entry; 1 MacRoman, 2 WinAnsi, 4 MacExpert; else 0.
    int SetFontEncoding(int encoding);
    // orven_pdf_text.cpp. Positions in the document's units and origin.
    int SetTextSize(double size);
    double GetTextSize();
    int SetTextColor(double red, double green, double blue);
    // 1 single, 2 double, 3 strike-out, 4 over; anything else none.
    int SetTextUnderline(int underline);
    int DrawText(double xPos, double yPos, std::u16string_view text);
    // Angle 0..360 degrees, counter-clockwise about the point; 0 for empty text.
    int DrawRotatedText(double xPos, double yPos, double angle, std::u16string_view text);
    int SetTextAlign(int align);
    int SetTextMode(int mode);
    int SetTextScaling(double percent);
    int SetTextRise(double rise);
    int SetTextWordSpacing(double spacing);
    int SetTextCharSpacing(double spacing);
    int SetTextHighlight(int highlight);
    int SetKerning(std::u16string_view charPair, int adjustment);
    int SetUseKerning(int use);
    int ClearTextFormatting();
    double GetTextWidth(std::u16string_view text);

    // orven_pdf_text_layer.cpp. Invisible words over the rectangle an image was drawn into
    // (caller's units and origin), in a glyphless font of the document's own; 1, or 0 when
    // the font could not be made.
    int DrawTextLayer(std::span<const TPDFTextWord> words, double left, double top, double width,
                      double height);

    // ---- security (orven_pdf_security.cpp) ----
    // Bits 0-7 the eight flags (granted only when exactly 1), bits 16-23 their check byte.
    std::int32_t EncodePermissions(int canPrint, int canCopy, int canChange, int canAddNotes,
                                   int canFillFields, int canCopyAccess, int canAssemble,
                                   int canPrintFull);
    // Strength 0 40-bit RC4, 1 128-bit RC4, 2 128-bit AES, 3 256-bit AES (revision 5),
    // 4 256-bit AES (revision 6). 1, or 0 with LastErrorCode 601, 103, 101, 102, 105 (a
    // password the strength cannot encode) or 104.
    int Encrypt(std::u16string_view owner, std::u16string_view user, int strength,
                std::int32_t permissions);
    // 0 not encrypted, 1 encrypted, 2 an encryption dictionary with V 0.
    int EncryptionStatus();
    // The key length in bits the encryption dictionary states (0 when not encrypted).
    int EncryptionStrength();
    // Encrypts a PDF file into another (as Encrypt; an encrypted source is refused), and
    // writes a file's plain copy given a password that opens it. The selection is kept.
    // 1, or 0 with LastErrorCode from loading (404: wrong password; 401: unreadable, or an
    // encryption not read here), Encrypt or saving.
    int EncryptFile(const std::filesystem::path& source, const std::filesystem::path& dest,
                    std::u16string_view owner, std::u16string_view user, int strength,
                    std::int32_t permissions);
    int DecryptFile(const std::filesystem::path& source, const std::filesystem::path& dest,
                    std::u16string_view password);

    // ---- archiving (orven_pdf_save.cpp) ----
    // The selected document is written as PDF/A-2b with these ICC profiles; Encrypt refuses
    // it from then on. 1, or 0 with LastErrorCode 601 when it is encrypted already.
    int SetArchival(TPDFArchivalProfiles profiles);

    // ---- selection and set-up ----
    TPDFFont* SelectedFont() const { return FSelFont; }
    // Replaces how encrypted files are opened (tests: as if no security handler were there).
    void SetEncryptedOpener(TPDFEncryptedOpener opener) { FEncryptedOpener = std::move(opener); }

private:
    // Selects doc (listed) and its first image and font.
    void Select(TPDFDocument* doc);
    // Appends a fully made document, selects it and returns its handle.
    std::int32_t Adopt(std::unique_ptr<TPDFDocument> doc);
    std::int32_t IndexOfDoc(const TPDFDocument* doc) const;
    // After a page became current: the selected font into its resources and the painter,
    // at size 12, or at the size in effect before when keepSize.
    void ReapplyFont(bool keepSize);
    // Helvetica when no font is selected; the painter drawing with the selected font.
    void EnsureFont();
    // A font made by make, appended to the selected document, selected; its handle or 0.
    // compress: copy the document's FCompressFonts into the font.
    std::int32_t AddFont(const std::function<bool(TPDFFont&)>& make, bool compress);
    // Adds what make(store, compress, name) creates to the selected document and selects it.
    template <typename Make>
    std::int32_t AddImageMadeBy(Make make);
    // The image of the selected document under the handle, or nullptr.
    TPDFImage* ImageOfSelected(std::int32_t handle) const;
    // Loads source, runs work on it, saves it as dest and drops it again, the selection kept.
    template <class Work>
    int TransformFile(const std::filesystem::path& source, const std::filesystem::path& dest,
                      std::string_view password, Work work);

    std::vector<std::unique_ptr<TPDFDocument>> FDocs;
    TPDFDocument* FSelDoc = nullptr;
    TPDFImage* FSelImage = nullptr;
    TPDFFont* FSelFont = nullptr;
    int FLastErrorCode = 0;
    platform::TReplaceResult FLastSave;
    std::vector<THandleEntry> FIntCasts;
    // The live entries of FIntCasts by object and kind, so that handing out a handle does
    // not scan every handle given before.
    std::map<std::pair<const void*, THandleKind>, std::size_t> FHandleIndex;
    // Set by the security area to open encrypted files; without it they fail with 404.
    TPDFEncryptedOpener FEncryptedOpener;
    // Kerning pairs: ksLoadNoUse (default), ksLoadAndUse, ksNoLoad.
    enum class TKernSupport { ksLoadNoUse, ksLoadAndUse, ksNoLoad };
    TKernSupport FKernSupport = TKernSupport::ksLoadNoUse;
};

} // namespace zembrask::pdf

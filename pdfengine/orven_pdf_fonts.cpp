// The API's font operations on the selected document.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_ids.h"
#include "pdfengine/pdf_page_drawing.h"
#include "pdfengine/pdf_page_tree.h"
#include "pdfengine/pdf_painter.h"
#include "pdfengine/pdf_text.h"
#include "platform/font_service.h"

namespace zembrask::pdf {

namespace {

// Text size given to the painter whenever a font is selected without keeping the current size.
constexpr double kDefaultTextSize = 12;

TPartPtr<TPDFFont> ToPart(std::unique_ptr<TPDFFont> font) {
    // Moves ownership out of the unique_ptr into the part pointer the document keeps, freed with
    // plain delete.
    return TPartPtr<TPDFFont>(font.release(),
                              TPartDeleter<TPDFFont>{[](TPDFFont* p) { delete p; }});
}

// Font names reach the engine as 8-bit text; characters outside Latin-1 cannot name a font
// there, so the UTF-8 form is what the font service receives.
std::string FontNameText(std::u16string_view name) {
    return Utf16ToUtf8(name);
}

void UseFont(TPDFDocument& doc, const TPDFFont& font) {
    // Registers the font in the page's Font resources under its name and indirect reference, so
    // page content can refer to it.
    RegisterPageResource(doc, "Font", font.FName, font.FIndRef);
}

} // namespace

std::int32_t TOrvenPDF::AddFont(const std::function<bool(TPDFFont&)>& make, bool compress) {
    try {
        TPDFDocument& doc = *FSelDoc;
        // Each font gets a fresh name from the unique suffix; compression is on only when the
        // caller asks for it and the document's FCompressFonts is nonzero.
        auto font =
            std::make_unique<TPDFFont>(doc.FStructure.get(), "OrvenPDFF" + MakeUniqueSuffix(),
                                       compress && doc.FCompressFonts != 0);
        // When the maker fails, the font is destroyed with its unique_ptr and nothing joins the
        // list.
        if (!make(*font))
            return 0;
        TPDFFont* raw = font.get();
        doc.FFonts.push_back(ToPart(std::move(font)));
        const std::int32_t handle = HandleOf(raw, THandleKind::hkFont, &doc);
        // A new font is selected at once, which also places it on the page and sets the text size
        // to 12.
        SelectFont(handle);
        return handle;
    } catch (const std::exception&) {
        return 0;
    }
}

std::int32_t TOrvenPDF::AddTrueTypeFont(std::u16string_view fontName, int embed) {
    const std::string name = FontNameText(fontName);
    // Kerning data is loaded unless FKernSupport is ksNoLoad; embed is passed as given, and embed
    // == 2 sets the third argument.
    const bool kern = FKernSupport != TKernSupport::ksNoLoad;
    return AddFont([&](TPDFFont& f) { return f.NewTrueTypeFont(name, embed, embed == 2, kern); },
                   true);
}

std::int32_t TOrvenPDF::AddStandardFont(int standardFontID) {
    // Only IDs 0 to 13 are cast to TPDFStdFont, and these fonts are never compressed.
    if (standardFontID < 0 || standardFontID > 13)
        return 0;
    return AddFont(
        [&](TPDFFont& f) { return f.NewStandardFont(static_cast<TPDFStdFont>(standardFontID)); },
        false);
}

std::int32_t TOrvenPDF::AddTrueTypeFontFromFile(const std::filesystem::path& fileName) {
    try {
        auto face = platform::FontFace::OpenFile(fileName);
        if (!face)
            return 0;
        // The family name is read before the lambda moves face into the font.
        const std::string name = face->FamilyName();
        const bool kern = FKernSupport != TKernSupport::ksNoLoad;
        return AddFont(
            [&](TPDFFont& f) { return f.NewTrueTypeFontFromFace(std::move(face), name, kern); },
            true);
    } catch (const std::exception&) {
        return 0;
    }
}

int TOrvenPDF::SelectFont(std::int32_t fontID) {
    auto* font = static_cast<TPDFFont*>(const_cast<void*>(ObjectOf(fontID, THandleKind::hkFont)));
    // The handle must be a font registered for the selected document; fonts of other documents are
    // refused.
    if (!font || DocumentOfHandle(fontID) != FSelDoc)
        return 0;
    FSelFont = font;
    UseFont(*FSelDoc, *font);
    // Selecting resets the text size to 12; ReapplyFont(true) is the way to keep the current size.
    DocumentPainter(*FSelDoc).SelectFont(font, kDefaultTextSize);
    return 1;
}

std::int32_t TOrvenPDF::GetFontID(int index) {
    // index counts from 1 within the selected document's fonts.
    if (index < 1 || static_cast<std::size_t>(index) > FSelDoc->FFonts.size())
        return 0;
    return HandleOf(FSelDoc->FFonts[static_cast<std::size_t>(index - 1)].get(), THandleKind::hkFont,
                    FSelDoc);
}

int TOrvenPDF::FontCount() {
    return static_cast<int>(FSelDoc->FFonts.size());
}

std::string TOrvenPDF::FontName() {
    return FSelFont ? FSelFont->FFontName : std::string();
}

int TOrvenPDF::FontType() {
    // The type is shifted up by one so that 0 means no font is selected.
    return FSelFont ? static_cast<int>(FSelFont->FFontType) + 1 : 0;
}

int TOrvenPDF::GetFontIsEmbedded() {
    return FSelFont && FSelFont->FIsEmbedded ? 1 : 0;
}

int TOrvenPDF::GetFontIsSubsetted() {
    return FSelFont && FSelFont->FIsSubsetted ? 1 : 0;
}

int TOrvenPDF::CompressFonts(int compress) {
    if (compress != 0 && compress != 1)
        return 0;
    // Only fonts added after this call see the new setting, since AddFont reads it when a font is
    // made.
    FSelDoc->FCompressFonts = compress;
    return 1;
}

int TOrvenPDF::SetFontEncoding(int encoding) {
    if (!FSelFont)
        return 0;
    // Encodings 0 and 5 both pass an empty name; 3 and any unlisted value return 0 and leave the
    // font as it was.
    switch (encoding) {
    case 0:
    case 5:
        FSelFont->SetEncoding("");
        return 1;
    case 1:
        FSelFont->SetEncoding("MacRomanEncoding");
        return 1;
    case 2:
        FSelFont->SetEncoding("WinAnsiEncoding");
        return 1;
    case 4:
        FSelFont->SetEncoding("MacExpertEncoding");
        return 1;
    default:
        return 0;
    }
}

void TOrvenPDF::ReapplyFont(bool keepSize) {
    if (!FSelFont)
        return;
    TPDFPainter& painter = DocumentPainter(*FSelDoc);
    const double size = keepSize ? painter.FTextSize : kDefaultTextSize;
    UseFont(*FSelDoc, *FSelFont);
    painter.SelectFont(FSelFont, size);
}

void TOrvenPDF::EnsureFont() {
    // With no font selected, or none in the document, Helvetica is added, and AddFont selects it.
    if (!FSelFont || FSelDoc->FFonts.empty()) {
        AddStandardFont(static_cast<int>(TPDFStdFont::sfHelvetica));
        return;
    }
    TPDFPainter& painter = DocumentPainter(*FSelDoc);
    // A font selected with its document (SelectDocument) reaches the painter here.
    if (painter.FSelFont != FSelFont)
        ReapplyFont(true);
}

} // namespace zembrask::pdf

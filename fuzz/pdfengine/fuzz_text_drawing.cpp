// Arbitrary font name strings and texts (a watermark's font and text come from
// profiles) through the name reader and text drawing of a standard font; the content
// written must stay a balanced literal string.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_font_name.h"
#include "pdfengine/pdf_page_drawing.h"
#include "pdfengine/pdf_painter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::pdf;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto split = bytes.find('\n');
    const std::string_view nameText = bytes.substr(0, split);
    const TFontNameParts name = ParseFontName(nameText);
    if (PDFFontName(name).size() > nameText.size() + 11)
        std::abort();

    std::u16string text;
    if (split != std::string_view::npos)
        for (std::size_t i = split + 1; i + 1 < size; i += 2)
            text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    TOrvenPDF pdf;
    pdf.AddStandardFont(static_cast<int>(size % 14));
    pdf.SetTextUnderline(static_cast<int>(size % 5));
    pdf.SetTextWordSpacing(size % 3);
    pdf.DrawText(10, 10, text);
    pdf.DrawRotatedText(10, 10, static_cast<double>(size % 361), text);
    // Every "(" the text wrote is closed: escapes keep the string's parentheses balanced.
    const std::string& content = DocumentPainter(pdf.SelectedDoc()).Buffer();
    int depth = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\\') {
            ++i;
            continue;
        }
        depth += content[i] == '(' ? 1 : content[i] == ')' ? -1 : 0;
        if (depth < 0 || depth > 1)
            std::abort();
    }
    if (depth != 0)
        std::abort();
    return 0;
}

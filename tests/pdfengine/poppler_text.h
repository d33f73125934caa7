#pragma once
// A one-page PDF written by hand around a font dictionary and its ToUnicode map, and the text
// poppler's pdftotext reads from it: the map is judged by a reader of its own, not by its text.

#include "support/test_support.h"

#include <string>
#include <vector>

namespace zembrask::pdf::test_text {

// `font`: the dictionary of /F1 without its closing ">>", the ToUnicode stream being object 6;
// `codes`: the hexadecimal string shown. Object 7 is `extra` (a descendant font), if any.
inline std::string PopplerTextOf(const std::string& font, const std::string& toUnicode,
                                 const std::string& codes, const std::string& extra = "<< >>") {
    const std::string content = "BT /F1 2 Tf 10 40 Td <" + codes + "> Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 100] "
        "/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        font + " /ToUnicode 6 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Length " + std::to_string(toUnicode.size()) + " >>\nstream\n" + toUnicode +
            "\nendstream",
        extra,
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t at : offsets) {
        const std::string n = std::to_string(at);
        pdf += std::string(10 - n.size(), '0') + n + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    zembrask::test::TempDir dir;
    const auto file = dir / "to_unicode.pdf";
    zembrask::test::WriteText(file, pdf);
    auto text =
        zembrask::test::Run("pdftotext -q -enc UTF-8 " + zembrask::test::Quote(file) + " -");
    std::string& out = text.output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\f' || out.back() == ' '))
        out.pop_back();
    return out;
}

// A Type0 font with Identity-H codes and no glyph program: only the map gives its text.
inline std::string PopplerTextOfType0(const std::string& toUnicode, const std::string& codes) {
    return PopplerTextOf("<< /Type /Font /Subtype /Type0 /BaseFont /Mapped /Encoding /Identity-H "
                         "/DescendantFonts [7 0 R]",
                         toUnicode, codes,
                         "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Mapped "
                         "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 "
                         ">> /CIDToGIDMap /Identity >>");
}

} // namespace zembrask::pdf::test_text

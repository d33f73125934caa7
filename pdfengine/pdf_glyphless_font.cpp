/*
 * Builds a minimal TrueType file byte by byte and wraps it in the PDF objects of an invisible
 * Type0 font. Each table builder writes big-endian fields into a TBytes. GlyphlessTrueType writes
 * a directory, appends each table padded to four bytes, and then patches the checksum adjustment
 * in head. MakeGlyphlessFont turns the ToUnicode map, the CIDToGIDMap, the font file, the
 * descriptor and the CID font into indirect objects through the store. It then links them under a
 * Type0 dictionary and returns that dictionary's reference.
 */
#include "pdfengine/pdf_glyphless_font.h"

#include "pdfengine/pdf_font_subset_tables.h"
#include "pdfengine/pdf_structure.h"

#include <array>
#include <string>
#include <string_view>

namespace zembrask::pdf {
namespace {

constexpr std::string_view kFontName = "ZembraskGlyphless";
constexpr int kUnitsPerEm = 1000;

class TBytes {
public:
    // Writes only the low 16 bits of v, high byte first. For example, -200 & 0xFFFF gives the
    // bytes FF 38.
    void U16(int v) {
        out_.push_back(std::uint8_t(v >> 8));
        out_.push_back(std::uint8_t(v));
    }
    void U32(std::uint32_t v) {
        U16(int(v >> 16));
        U16(int(v & 0xFFFF));
    }
    void Text(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
    void Zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
    std::vector<std::uint8_t>& Bytes() { return out_; }

private:
    std::vector<std::uint8_t> out_;
};

struct TTable {
    const char* tag;
    std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> Head() {
    TBytes b;
    b.U32(0x00010000); // version
    b.U32(0x00010000); // font revision
    b.U32(0);          // checksum adjustment, set once the whole file is known
    b.U32(0x5F0F3CF5);
    b.U16(0x000B); // baseline and left side bearing at 0, integer scaling
    b.U16(kUnitsPerEm);
    b.Zeros(16); // created, modified
    b.Zeros(8);  // bounding box of no outlines
    b.U16(0);    // mac style
    b.U16(8);    // smallest readable size
    b.U16(2);    // direction hint
    b.U16(0);    // short loca offsets
    b.U16(0);
    return std::move(b.Bytes());
}

std::vector<std::uint8_t> Hhea() {
    TBytes b;
    b.U32(0x00010000);
    b.U16(kGlyphlessAscent);
    b.U16(kGlyphlessDescent & 0xFFFF);
    b.U16(0); // line gap
    b.U16(kGlyphlessAdvance);
    b.Zeros(6); // side bearings, extent
    b.U16(1);   // caret slope rise
    b.Zeros(4); // caret run and offset
    b.Zeros(8); // reserved
    b.U16(0);   // metric data format
    // This count of two metrics matches the two glyphs that Maxp declares and the two entries that
    // Hmtx writes.
    b.U16(2);   // horizontal metrics
    return std::move(b.Bytes());
}

std::vector<std::uint8_t> Maxp() {
    TBytes b;
    b.U32(0x00010000);
    b.U16(2);   // glyphs
    b.Zeros(8); // points and contours, simple and composite
    b.U16(2);   // zones
    b.Zeros(16);
    return std::move(b.Bytes());
}

std::vector<std::uint8_t> Hmtx() {
    TBytes b;
    // Each entry is an advance and a left side bearing of 0, so the table is 8 bytes.
    for (int glyph = 0; glyph < 2; ++glyph) {
        b.U16(kGlyphlessAdvance);
        b.U16(0);
    }
    return std::move(b.Bytes());
}

// Every character to the empty glyph 1 would need a segment per range; the PDF maps codes
// to glyphs itself (CIDToGIDMap), so the table maps nothing but its closing segment.
std::vector<std::uint8_t> Cmap() {
    TBytes b;
    // The header is version 0 with one subtable record: platform 3, encoding 1. Its data starts at
    // offset 12, after the 4-byte header and the one 8-byte record.
    b.U16(0);
    b.U16(1);
    b.U16(3);
    b.U16(1);
    b.U32(12);
    b.U16(4);  // format
    // The 24 bytes are 14 bytes of header fields plus one segment of 10 bytes: end, pad, start,
    // delta and range offset.
    b.U16(24); // length
    b.U16(0);  // language
    // The value 2 means one segment, the 0xFFFF segment that format 4 requires to close the table.
    b.U16(2);  // segments x 2
    b.U16(2);  // search range
    b.U16(0);  // entry selector
    b.U16(0);  // range shift
    b.U16(0xFFFF);
    b.U16(0); // reserved
    b.U16(0xFFFF);
    // The delta is added modulo 65536, so code 0xFFFF maps to glyph 0.
    b.U16(1); // delta
    b.U16(0); // range offset
    return std::move(b.Bytes());
}

std::vector<std::uint8_t> Name() {
    const std::array<std::pair<int, std::string_view>, 4> names{
        {{1, kFontName}, {2, "Regular"}, {4, kFontName}, {6, kFontName}}};
    TBytes b;
    b.U16(0);
    b.U16(int(names.size()));
    // The string storage begins after the 6-byte header and the 12-byte records. With four names
    // that is 54 bytes.
    b.U16(6 + 12 * int(names.size()));
    int offset = 0;
    for (const auto& [id, text] : names) {
        b.U16(3);
        b.U16(1);
        b.U16(0x409);
        b.U16(id);
        // Lengths and offsets are in bytes, two per UTF-16 unit.
        b.U16(int(text.size() * 2));
        b.U16(offset);
        offset += int(text.size() * 2);
    }
    // The strings are stored in the same order as the records. Each offset is therefore the sum of
    // the lengths before it.
    for (const auto& [id, text] : names)
        for (char c : text)
            b.U16(c);
    return std::move(b.Bytes());
}

std::vector<std::uint8_t> Post() {
    TBytes b;
    b.U32(0x00030000); // no glyph names
    b.U32(0);          // italic angle
    // These are the underline position and thickness, with the negative position masked to 16
    // bits.
    b.U16(-100 & 0xFFFF);
    b.U16(50);
    b.U32(1); // fixed pitch
    b.Zeros(16);
    return std::move(b.Bytes());
}

std::vector<std::uint8_t> Os2() {
    TBytes b;
    // Fields follow the OS/2 version 4 layout.
    b.U16(4);
    b.U16(kGlyphlessAdvance);
    b.U16(400); // weight
    b.U16(5);   // width
    b.U16(0);   // embedding allowed
    for (int v : {650, 600, 0, 75, 650, 600, 0, 350, 50, 250, 0})
        b.U16(v); // sub- and superscripts, strike-out, family class
    b.Zeros(10);  // PANOSE
    b.Zeros(16);  // Unicode ranges
    // This is the four-byte vendor tag.
    b.Text("ZMBK");
    b.U16(0x40); // regular
    b.U16(0xFFFF);
    b.U16(0xFFFF);
    b.U16(kGlyphlessAscent);
    b.U16(kGlyphlessDescent & 0xFFFF);
    b.U16(0);
    b.U16(kGlyphlessAscent);
    // The Windows descent is stored as a positive number, which gives 200.
    b.U16(-kGlyphlessDescent);
    b.Zeros(8); // code pages
    b.U16(500); // x height
    b.U16(700); // cap height
    b.U16(0);
    // The default character is 0 and the break character is 32, the space.
    b.U16(32);
    b.U16(0);
    return std::move(b.Bytes());
}

// Sums the bytes as big-endian 32-bit words, wrapping on overflow, and fills a final partial word
// with zeros. For example, bytes 01 02 03 04 05 sum to 0x01020304 + 0x05000000.
std::uint32_t CheckSum(const std::vector<std::uint8_t>& data, std::size_t from, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < size ? data[from + i + k] : 0);
        sum += word;
    }
    return sum;
}

std::string ToUnicodeText() {
    // Every code but a lone surrogate stands for itself.
    std::vector<TUnicodeRange> ranges;
    // Makes one range per high byte: 0x41 gives 0x4100 to 0x41FF, starting at 0x4100. High bytes
    // 0xD8 to 0xDF are skipped, so there are 248 ranges.
    for (int high = 0; high < 256; ++high)
        if (high < 0xD8 || high > 0xDF)
            ranges.push_back({std::uint16_t(high << 8), std::uint16_t((high << 8) | 0xFF),
                              std::uint16_t(high << 8)});
    return ToUnicodeCMapText(ranges);
}

// Registers obj as a new indirect object through the store's OnNewIndObj. Returns a reference
// built from the object and generation numbers it reports.
TPDFIndRef* Indirect(TPDFStructure& s, TPDFObject* obj) {
    const auto n = s.OnNewIndObj(obj);
    return s.NewIndirectRef(n.ObjNum, n.GenNum);
}

} // namespace

std::vector<std::uint8_t> GlyphlessTrueType() {
    // The tags are added in ascending byte order, with upper-case OS/2 before the lower-case tags.
    // That is the order the directory lists them in.
    std::vector<TTable> tables;
    tables.push_back({"OS/2", Os2()});
    tables.push_back({"cmap", Cmap()});
    // Neither glyph has an outline, so glyf is empty and all three loca offsets are 0.
    tables.push_back({"glyf", {}});
    tables.push_back({"head", Head()});
    tables.push_back({"hhea", Hhea()});
    tables.push_back({"hmtx", Hmtx()});
    tables.push_back({"loca", std::vector<std::uint8_t>(6, 0)}); // three offsets, all 0
    tables.push_back({"maxp", Maxp()});
    tables.push_back({"name", Name()});
    tables.push_back({"post", Post()});

    TBytes b;
    b.U32(0x00010000);
    b.U16(int(tables.size()));
    // There are 10 tables, and the largest power of two not above 10 is 8. So the search range is
    // 8 × 16 = 128, the selector is log2(8) = 3, and the range shift is 160 − 128 = 32.
    b.U16(128); // search range: 8 tables x 16
    b.U16(3);
    b.U16(int(tables.size()) * 16 - 128);
    // Table data starts after the 12-byte header and ten 16-byte records, at offset 172.
    std::size_t offset = 12 + 16 * tables.size();
    std::size_t headAt = 0;
    for (const TTable& t : tables) {
        b.Text(t.tag);
        // The checksum of the unpadded data equals that of the padded data, because CheckSum pads
        // with zeros.
        b.U32(CheckSum(t.data, 0, t.data.size()));
        b.U32(std::uint32_t(offset));
        b.U32(std::uint32_t(t.data.size()));
        if (std::string_view(t.tag) == "head")
            headAt = offset;
        // Offsets advance by the padded size, matching the padding applied when the data is
        // appended below.
        offset += (t.data.size() + 3) / 4 * 4;
    }
    std::vector<std::uint8_t>& file = b.Bytes();
    for (const TTable& t : tables) {
        file.insert(file.end(), t.data.begin(), t.data.end());
        file.resize((file.size() + 3) / 4 * 4, 0);
    }
    // The adjustment is computed over the whole file while the field in head is still 0. Storing
    // it makes the file's total checksum equal the constant.
    const std::uint32_t adjust = 0xB1B0AFBA - CheckSum(file, 0, file.size());
    for (int k = 0; k < 4; ++k)
        file[headAt + 8 + std::size_t(k)] = std::uint8_t(adjust >> (24 - 8 * k));
    return std::move(file);
}

TPDFIndRef* MakeGlyphlessFont(TPDFStructure& s) {
    auto* type0 = s.NewDictionary();
    auto* toUnicode = s.NewStream(ToUnicodeText(), true);
    auto* tu = toUnicode->Dictionary();
    tu->Add("Type", s.NewCommonName("CMap"));
    tu->Add("CMapName", s.NewName("Adobe-Identity-UCS"));
    tu->Add("CIDSystemInfo", IdentityCIDSystemInfo(s));
    type0->Add("ToUnicode", Indirect(s, toUnicode));

    // Every code shows glyph 1.
    std::string glyphs(0x20000, '\0');
    for (std::size_t i = 1; i < glyphs.size(); i += 2)
        glyphs[i] = 1;
    auto* cidFont = s.NewDictionary();
    cidFont->Add("CIDToGIDMap", Indirect(s, s.NewStream(glyphs, true)));

    const std::vector<std::uint8_t> font = GlyphlessTrueType();
    auto* fontFile = s.NewStream(
        std::string_view(reinterpret_cast<const char*>(font.data()), font.size()), true);
    // Length1 is the size of the font file before any stream filter.
    fontFile->Dictionary()->Add("Length1", s.NewNumeric(double(font.size())));
    auto* descriptor = s.NewDictionary();
    descriptor->Add("Type", s.NewCommonName("FontDescriptor"));
    descriptor->Add("FontName", s.NewName(std::string(kFontName)));
    descriptor->Add("Flags", s.NewNumeric(5)); // fixed pitch, symbolic
    descriptor->Add("FontBBox",
                    s.NewIntArray({0, kGlyphlessDescent, kGlyphlessAdvance, kGlyphlessAscent}));
    descriptor->Add("ItalicAngle", s.NewNumeric(0));
    descriptor->Add("Ascent", s.NewNumeric(kGlyphlessAscent));
    descriptor->Add("Descent", s.NewNumeric(kGlyphlessDescent));
    descriptor->Add("CapHeight", s.NewNumeric(700));
    descriptor->Add("StemV", s.NewNumeric(80));
    descriptor->Add("FontFile2", Indirect(s, fontFile));
    cidFont->Add("FontDescriptor", Indirect(s, descriptor));

    cidFont->Add("Type", s.NewCommonName("Font"));
    cidFont->Add("Subtype", s.NewCommonName("CIDFontType2"));
    cidFont->Add("BaseFont", s.NewName(std::string(kFontName)));
    cidFont->Add("CIDSystemInfo", IdentityCIDSystemInfo(s));
    cidFont->Add("DW", s.NewNumeric(kGlyphlessAdvance));
    type0->Add("DescendantFonts", s.NewArray({Indirect(s, cidFont)}));
    type0->Add("Type", s.NewCommonName("Font"));
    type0->Add("Subtype", s.NewCommonName("Type0"));
    type0->Add("BaseFont", s.NewName(std::string(kFontName)));
    type0->Add("Encoding", s.NewCommonName("Identity-H"));
    return Indirect(s, type0);
}

} // namespace zembrask::pdf

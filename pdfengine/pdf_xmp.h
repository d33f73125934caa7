#pragma once
// The XMP metadata packet of a document: an XML tree of the packet and the last value set for
// each property.

#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace zembrask::pdf {

class TTolvanePDFLibraryXMP {
public:
    TTolvanePDFLibraryXMP(); // the skeleton and the nine properties, empty
    ~TTolvanePDFLibraryXMP();
    TTolvanePDFLibraryXMP(const TTolvanePDFLibraryXMP&) = delete;
    TTolvanePDFLibraryXMP& operator=(const TTolvanePDFLibraryXMP&) = delete;

    // Each replaces the property's element (moving it to the end of its description) unless
    // the value equals the stored one. Dates starting "D:" are stored in XMP date form.
    void SetTitle(std::u16string_view value);
    void SetAuthor(std::u16string_view value);
    void SetSubject(std::u16string_view value);
    void SetKeywords(std::u16string_view value);
    void SetCreator(std::u16string_view value);
    void SetProducer(std::u16string_view value);
    void SetCreationDate(std::u16string_view value);
    void SetModDate(std::u16string_view value);
    void SetDCSubject(std::u16string_view value);
    // The PDF/A identification: pdfaid:part and pdfaid:conformance ("B").
    void SetPDFAIdentification(int part, std::u16string_view conformance);

    // The packet: indented XML from the opening xpacket instruction, UTF-8 without a mark,
    // 1023 blanks and a line feed before the closing instruction. Empty when FError.
    std::string SaveToString() const;
    // Replaces the tree by the parsed packet; reads back the author and dc:subject.
    void LoadFromString(std::string_view text);

    // The value without the characters XML 1.0 has no place for (controls other than tab,
    // line feed and return, U+FFFE, U+FFFF, lone surrogates): strict readers reject a packet
    // holding even their character references. Properties are stored so.
    static std::u16string XmlKept(std::u16string_view value);

    // "D:20190326153000+02'00'" -> "2019-03-26T15:30:00+02:00"; other text unchanged.
    static std::u16string ToXMPDate(std::u16string_view value);

    bool FError = false;
    std::u16string FTitle, FAuthor, FSubject, FKeywords, FCreator, FProducer;
    std::u16string FCreationDate, FModDate, FDCSubject;

private:
    void BuildSkeleton();
    bool Store(std::u16string& field, std::u16string_view value) const;
    pugi::xml_node Description(const char* prefix);
    void ReplaceProperty(const char* prefix, const char* element, const char* container,
                         bool langAlt, std::u16string_view value, bool omitWhenEmpty);
    void SetText(const char* prefix, const char* element, std::u16string_view value);

    std::unique_ptr<pugi::xml_document> FXMLDoc;
};

} // namespace zembrask::pdf

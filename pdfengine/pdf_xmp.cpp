/*
 * Keeps a document's XMP packet as a pugixml tree. BuildSkeleton creates the xpacket wrapper,
 * x:xmpmeta and rdf:RDF, with empty standard properties. Each setter stores its value in a field
 * and rewrites the matching element only when the value changed, inside the rdf:Description of
 * that property's namespace. SaveToString serialises the tree with padding before the closing
 * xpacket. LoadFromString replaces the tree with a parsed packet and rereads the author and
 * keyword-subject fields. Once construction has failed, FError turns every setter and both string
 * methods into no-ops.
 */
#include "pdfengine/pdf_xmp.h"

#include "pdfengine/pdf_text.h"

#include <pugixml.hpp>
#include <sstream>

namespace zembrask::pdf {

namespace {

constexpr const char* kRdfNs = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

const char* NamespaceOf(std::string_view prefix) {
    if (prefix == "dc")
        return "http://purl.org/dc/elements/1.1/";
    if (prefix == "xmp")
        return "http://ns.adobe.com/xap/1.0/";
    if (prefix == "pdfaid")
        return "http://www.aiim.org/pdfa/ns/id/";
    // Any other prefix, "pdf" included, gets the PDF namespace.
    return "http://ns.adobe.com/pdf/1.3/";
}

std::u16string Sub(std::u16string_view s, std::size_t pos, std::size_t len) {
    // A missing date part becomes an empty string instead of making substr throw.
    if (pos >= s.size())
        return {};
    return std::u16string(s.substr(pos, len));
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

std::string XmlText(std::u16string_view value) {
    // Characters that XML cannot hold are dropped before the UTF-8 conversion.
    return Utf16ToUtf8(TTolvanePDFLibraryXMP::XmlKept(value));
}

pugi::xml_node RdfNode(pugi::xml_document& doc) {
    return doc.child("x:xmpmeta").child("rdf:RDF");
}

} // namespace

std::u16string TTolvanePDFLibraryXMP::XmlKept(std::u16string_view value) {
    std::u16string kept;
    kept.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        // A properly paired surrogate is kept whole, and the index skips its low half.
        if (IsHighSurrogate(c) && i + 1 < value.size() && IsLowSurrogate(value[i + 1])) {
            kept += c;
            kept += value[++i];
            continue;
        }
        // Tab, newline and carriage return are the only control characters that XML 1.0 allows.
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        // Lone surrogates, U+FFFE and U+FFFF are dropped rather than replaced, so the result can
        // be shorter than the input.
        if (!control && !IsHighSurrogate(c) && !IsLowSurrogate(c) && c != 0xFFFE && c != 0xFFFF)
            kept += c;
    }
    return kept;
}

TTolvanePDFLibraryXMP::TTolvanePDFLibraryXMP() {
    try {
        FXMLDoc = std::make_unique<pugi::xml_document>();
        BuildSkeleton();
    } catch (const std::exception&) {
        FError = true;
    }
}

TTolvanePDFLibraryXMP::~TTolvanePDFLibraryXMP() = default;

void TTolvanePDFLibraryXMP::BuildSkeleton() {
    // reset discards any earlier tree, so each call starts a fresh skeleton.
    FXMLDoc->reset();
    auto begin = FXMLDoc->append_child(pugi::node_pi);
    begin.set_name("xpacket");
    begin.set_value("begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"");
    auto meta = FXMLDoc->append_child("x:xmpmeta");
    meta.append_attribute("xmlns:x") = "adobe:ns:meta/";
    auto rdf = meta.append_child("rdf:RDF");
    rdf.append_attribute("xmlns:rdf") = kRdfNs;
    auto end = FXMLDoc->append_child(pugi::node_pi);
    end.set_name("xpacket");
    end.set_value("end=\"w\"");

    // dc:format is written only here, and no setter changes it.
    Description("dc").append_child("dc:format").text().set("application/pdf");
    // The remaining properties are created empty so the packet lists them before any value is set;
    // with omitWhenEmpty false, each keeps an empty rdf:li.
    ReplaceProperty("dc", "dc:creator", "rdf:Seq", false, u"", false);
    ReplaceProperty("dc", "dc:description", "rdf:Alt", true, u"", false);
    ReplaceProperty("dc", "dc:title", "rdf:Alt", true, u"", false);
    SetText("xmp", "xmp:CreatorTool", u"");
    SetText("xmp", "xmp:CreateDate", u"");
    SetText("xmp", "xmp:ModifyDate", u"");
    SetText("pdf", "pdf:Keywords", u"");
    SetText("pdf", "pdf:Producer", u"");
}

// The rdf:Description of a namespace, appended the first time one of its properties is set.
pugi::xml_node TTolvanePDFLibraryXMP::Description(const char* prefix) {
    pugi::xml_node rdf = RdfNode(*FXMLDoc);
    std::string attr = std::string("xmlns:") + prefix;
    for (auto d : rdf.children("rdf:Description"))
        if (d.attribute(attr.c_str()))
            return d;
    auto d = rdf.append_child("rdf:Description");
    // RDF readers take a description without rdf:about as about nothing and skip it.
    d.append_attribute("rdf:about") = "";
    d.append_attribute(attr.c_str()) = NamespaceOf(prefix);
    return d;
}

void TTolvanePDFLibraryXMP::ReplaceProperty(const char* prefix, const char* element,
                                            const char* container, bool langAlt,
                                            std::u16string_view value, bool omitWhenEmpty) {
    pugi::xml_node desc = Description(prefix);
    // Every copy is removed, so a loaded packet with duplicates ends up with one.
    while (auto old = desc.child(element))
        desc.remove_child(old);
    // Only SetDCSubject passes true here, so an empty subject leaves no element at all.
    if (omitWhenEmpty && value.empty())
        return;
    auto li = desc.append_child(element).append_child(container).append_child("rdf:li");
    if (langAlt)
        li.append_attribute("xml:lang") = "x-default";
    if (!value.empty())
        li.text().set(XmlText(value).c_str());
}

void TTolvanePDFLibraryXMP::SetText(const char* prefix, const char* element,
                                    std::u16string_view value) {
    pugi::xml_node desc = Description(prefix);
    while (auto old = desc.child(element))
        desc.remove_child(old);
    auto node = desc.append_child(element);
    if (!value.empty())
        node.text().set(XmlText(value).c_str());
}

std::u16string TTolvanePDFLibraryXMP::ToXMPDate(std::u16string_view v) {
    // Values not in PDF date form are passed through unchanged.
    if (v.substr(0, 2) != u"D:")
        return std::u16string(v);
    // The digits after D: become date and time fields; the offset sign and hours are taken from 16
    // to 18, the apostrophe at 19 is skipped, and the offset minutes come from 20. A 19-character
    // value therefore ends in a colon, which is removed below.
    std::u16string out = Sub(v, 2, 4) + u"-" + Sub(v, 6, 2) + u"-" + Sub(v, 8, 2) + u"T" +
                         Sub(v, 10, 2) + u":" + Sub(v, 12, 2) + u":" + Sub(v, 14, 2) +
                         Sub(v, 16, 3) + u":" + Sub(v, 20, 2);
    if (!out.empty() && out.back() == u':')
        out.pop_back();
    return out;
}

bool TTolvanePDFLibraryXMP::Store(std::u16string& field, std::u16string_view value) const {
    // An unchanged value returns false, so the tree is not rewritten, and nothing is stored once
    // construction has failed.
    if (FError || value == field)
        return false;
    field = std::u16string(value);
    return true;
}

void TTolvanePDFLibraryXMP::SetTitle(std::u16string_view value) {
    if (Store(FTitle, value))
        ReplaceProperty("dc", "dc:title", "rdf:Alt", true, value, false);
}

void TTolvanePDFLibraryXMP::SetAuthor(std::u16string_view value) {
    if (Store(FAuthor, value))
        ReplaceProperty("dc", "dc:creator", "rdf:Seq", false, value, false);
}

void TTolvanePDFLibraryXMP::SetSubject(std::u16string_view value) {
    if (Store(FSubject, value))
        ReplaceProperty("dc", "dc:description", "rdf:Alt", true, value, false);
}

void TTolvanePDFLibraryXMP::SetDCSubject(std::u16string_view value) {
    if (Store(FDCSubject, value))
        ReplaceProperty("dc", "dc:subject", "rdf:Bag", false, value, true);
}

void TTolvanePDFLibraryXMP::SetKeywords(std::u16string_view value) {
    if (Store(FKeywords, value))
        SetText("pdf", "pdf:Keywords", value);
}

void TTolvanePDFLibraryXMP::SetProducer(std::u16string_view value) {
    if (Store(FProducer, value))
        SetText("pdf", "pdf:Producer", value);
}

void TTolvanePDFLibraryXMP::SetCreator(std::u16string_view value) {
    if (Store(FCreator, value))
        SetText("xmp", "xmp:CreatorTool", value);
}

void TTolvanePDFLibraryXMP::SetCreationDate(std::u16string_view value) {
    // The conversion happens before the comparison, so the field holds the XMP form.
    std::u16string date = ToXMPDate(value);
    if (Store(FCreationDate, date))
        SetText("xmp", "xmp:CreateDate", date);
}

void TTolvanePDFLibraryXMP::SetModDate(std::u16string_view value) {
    std::u16string date = ToXMPDate(value);
    if (Store(FModDate, date))
        SetText("xmp", "xmp:ModifyDate", date);
}

void TTolvanePDFLibraryXMP::SetPDFAIdentification(int part, std::u16string_view conformance) {
    if (FError)
        return;
    const std::string number = std::to_string(part);
    // The digits are ASCII, so widening each byte gives the same text in UTF-16.
    SetText("pdfaid", "pdfaid:part", std::u16string(number.begin(), number.end()));
    SetText("pdfaid", "pdfaid:conformance", conformance);
}

std::string TTolvanePDFLibraryXMP::SaveToString() const {
    if (FError)
        return {};
    std::ostringstream out;
    // format_no_declaration keeps an XML declaration from coming before the opening xpacket
    // instruction.
    FXMLDoc->save(out, "\t", pugi::format_indent | pugi::format_no_declaration,
                  pugi::encoding_utf8);
    std::string text = out.str();
    std::size_t begin = text.find("<?xpacket");
    // Anything before the opening xpacket is cut, so the packet starts with it.
    if (begin != std::string::npos)
        text.erase(0, begin);
    std::size_t end = text.rfind("<?xpacket end=");
    // 1023 spaces and a newline are inserted before the closing instruction as XMP padding; the
    // end > 0 test leaves a text that starts with the closing instruction unpadded.
    if (end != std::string::npos && end > 0)
        text.insert(end, std::string(1023, ' ') + "\n");
    return text;
}

void TTolvanePDFLibraryXMP::LoadFromString(std::string_view text) {
    if (FError)
        return;
    pugi::xml_document parsed;
    // parse_pi keeps the xpacket instructions, which parse_default alone would drop.
    if (!parsed.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_pi,
                            pugi::encoding_utf8))
        return; // keep the tree we have
    // reset copies the parsed document into the tree this object owns.
    FXMLDoc->reset(parsed);
    pugi::xml_node rdf = RdfNode(*FXMLDoc);
    for (auto d : rdf.children("rdf:Description")) {
        // Only FAuthor and FDCSubject are reread, so the other setters still compare new values
        // with what was last set, not with what was loaded.
        if (auto creator = d.child("dc:creator")) {
            auto list =
                creator.child("rdf:Seq") ? creator.child("rdf:Seq") : creator.child("rdf:Bag");
            // Only the first rdf:li is read, and a later description overwrites the value from an
            // earlier one.
            FAuthor = Utf8ToUtf16(list.child("rdf:li").text().get());
        }
        if (auto subject = d.child("dc:subject"))
            FDCSubject = Utf8ToUtf16(subject.child("rdf:Bag").child("rdf:li").text().get());
    }
}

} // namespace zembrask::pdf

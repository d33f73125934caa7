/*
 * Tests the XMP packet the writer stores as the catalog's Metadata stream. One part covers the
 * packet's wrapper and its 1024-byte padding, and the rdf:Description for each namespace in a
 * fixed order. Others cover how the setters reorder elements, escaping and a save-load-save round
 * trip, conversion of PDF dates to XMP form, and dropping characters XML 1.0 forbids. Properties
 * lists the element names under the description that declares a given prefix. MetadataOf saves
 * first, because the stream is built during a save.
 */
#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_xmp.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

using namespace zembrask::pdf;

namespace {

// Element names of the rdf:Description declaring xmlns:<prefix>, in document order.
std::vector<std::string> Properties(const pugi::xml_document& xml, const char* prefix) {
    std::vector<std::string> names;
    // pugixml does not resolve namespaces, so the description is found by its literal xmlns:prefix
    // attribute name.
    std::string attr = std::string("xmlns:") + prefix;
    for (auto d : xml.child("x:xmpmeta").child("rdf:RDF").children("rdf:Description"))
        if (d.attribute(attr.c_str()))
            for (auto p : d.children())
                names.push_back(p.name());
    return names;
}

std::string MetadataOf(TPDFDocument& doc) {
    // Saving creates or refreshes the Metadata stream; without one an empty string is returned and
    // later checks fail.
    EXPECT_FALSE(doc.SaveToString().empty());
    auto* stream = doc.Catalog()->Find<TPDFStream>("Metadata");
    return stream ? stream->FStream : std::string();
}

} // namespace

TEST(XMPPacket, SavedDocumentPacketShapeOrderAndPadding) {
    TPDFDocument doc;
    doc.CreateBlank();
    std::string packet = MetadataOf(doc);
    const std::string begin = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>";
    ASSERT_EQ(packet.substr(0, begin.size()), begin);
    // The padding is 1023 spaces and a newline before the end instruction, whose "w" marks the
    // packet as writable in place.
    const std::string tail = std::string(1023, ' ') + "\n<?xpacket end=\"w\"?>";
    std::size_t end = packet.rfind("<?xpacket end=");
    ASSERT_NE(end, std::string::npos);
    // 1023 spaces plus the newline are 1024 bytes, so the padding starts at end - 1024.
    EXPECT_EQ(packet.substr(end - 1024, tail.size()), tail);
    EXPECT_EQ(packet.substr(end - 1025, 1), "\n"); // the padding starts on a line of its own

    pugi::xml_document xml;
    // parse_pi keeps the xpacket processing instructions as nodes instead of dropping them.
    ASSERT_TRUE(
        xml.load_buffer(packet.data(), packet.size(), pugi::parse_default | pugi::parse_pi));
    auto meta = xml.child("x:xmpmeta");
    EXPECT_STREQ(meta.attribute("xmlns:x").value(), "adobe:ns:meta/");
    auto rdf = meta.child("rdf:RDF");
    EXPECT_STREQ(rdf.attribute("xmlns:rdf").value(), "http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    std::vector<std::string> prefixes;
    for (auto d : rdf.children("rdf:Description")) {
        // RDF readers skip a description that is not about the document.
        auto about = d.first_attribute();
        ASSERT_TRUE(about);
        EXPECT_STREQ(about.name(), "rdf:about");
        EXPECT_STREQ(about.value(), "");
        auto attr = about.next_attribute();
        ASSERT_TRUE(attr);
        EXPECT_FALSE(attr.next_attribute()) << "a description carries its namespace besides";
        prefixes.push_back(attr.name());
    }
    EXPECT_EQ(prefixes, (std::vector<std::string>{"xmlns:dc", "xmlns:xmp", "xmlns:pdf"}));
    EXPECT_EQ(Properties(xml, "dc"),
              (std::vector<std::string>{"dc:format", "dc:creator", "dc:description", "dc:title"}));
    EXPECT_EQ(Properties(xml, "xmp"),
              (std::vector<std::string>{"xmp:CreatorTool", "xmp:CreateDate", "xmp:ModifyDate"}));
    EXPECT_EQ(Properties(xml, "pdf"), (std::vector<std::string>{"pdf:Keywords", "pdf:Producer"}));
    std::string created = rdf.find_child_by_attribute("xmlns:xmp", "http://ns.adobe.com/xap/1.0/")
                              .child("xmp:CreateDate")
                              .text()
                              .get();
    // 2026-12-13T08:44:53Z or with an offset such as +02:00.
    ASSERT_GE(created.size(), 20u) << created;
    EXPECT_EQ(created[4], '-');
    EXPECT_EQ(created[10], 'T');
    // The date ends in Z or in an offset such as +02:00, whose colon is third from the end.
    EXPECT_TRUE(created.back() == 'Z' || created[created.size() - 3] == ':') << created;
    EXPECT_STREQ(rdf.child("rdf:Description").child("dc:format").text().get(), "application/pdf");
    // A second save rebuilds the same packet from the stored one.
    EXPECT_EQ(MetadataOf(doc), packet);
}

TEST(XMPPacket, SettersReorderOnlyOnChange) {
    TTolvanePDFLibraryXMP xmp;
    // Setting the title before the subject puts dc:title before dc:description, the reverse of a
    // blank document's order.
    xmp.SetTitle(u"Same");
    xmp.SetSubject(u"Same");
    pugi::xml_document xml;
    std::string text = xmp.SaveToString();
    ASSERT_TRUE(xml.load_buffer(text.data(), text.size()));
    EXPECT_EQ(Properties(xml, "dc"),
              (std::vector<std::string>{"dc:format", "dc:creator", "dc:title", "dc:description"}));
    // An unchanged value keeps its place; a changed one moves to the end of its description.
    xmp.SetTitle(u"Same"); // unchanged: stays put
    text = xmp.SaveToString();
    ASSERT_TRUE(xml.load_buffer(text.data(), text.size()));
    EXPECT_EQ(Properties(xml, "dc").back(), "dc:description");
    xmp.SetTitle(u"Other"); // changed: moves to the end
    // An empty subject writes no dc:subject; a non-empty one becomes a single rdf:li inside an
    // rdf:Bag.
    xmp.SetDCSubject(u"");  // empty subject: no element
    text = xmp.SaveToString();
    ASSERT_TRUE(xml.load_buffer(text.data(), text.size()));
    EXPECT_EQ(Properties(xml, "dc").back(), "dc:title");
    xmp.SetDCSubject(u"tag");
    text = xmp.SaveToString();
    ASSERT_TRUE(xml.load_buffer(text.data(), text.size()));
    auto dc = xml.child("x:xmpmeta").child("rdf:RDF").child("rdf:Description");
    EXPECT_STREQ(dc.child("dc:subject").child("rdf:Bag").child("rdf:li").text().get(), "tag");
    EXPECT_STREQ(
        dc.child("dc:title").child("rdf:Alt").child("rdf:li").attribute("xml:lang").value(),
        "x-default");
}

TEST(XMPPacket, EscapingAndUnicodeRoundTrip) {
    TTolvanePDFLibraryXMP xmp;
    xmp.SetTitle(u"A & B < C \u4e2d");
    xmp.SetAuthor(u"J\u00fcrgen");
    std::string text = xmp.SaveToString();
    // & and < are written as entities, and other characters as UTF-8, not as character references.
    EXPECT_NE(text.find("A &amp; B &lt; C \xE4\xB8\xAD"), std::string::npos);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_buffer(text.data(), text.size()));
    auto dc = xml.child("x:xmpmeta").child("rdf:RDF").child("rdf:Description");
    EXPECT_STREQ(dc.child("dc:title").child("rdf:Alt").child("rdf:li").text().get(),
                 "A & B < C \xE4\xB8\xAD");
    TTolvanePDFLibraryXMP other;
    other.LoadFromString(text);
    EXPECT_EQ(other.FAuthor, u"J\u00fcrgen");
    // Loading the text and saving it again gives the same bytes.
    EXPECT_EQ(other.SaveToString(), text);
}

TEST(XMPPacket, DateFormTable) {
    struct Case {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"D:20190326153000+02'00'", u"2019-03-26T15:30:00+02:00"},
        {u"D:20190326153000-05'30'", u"2019-03-26T15:30:00-05:30"},
        {u"D:20190326153000Z", u"2019-03-26T15:30:00Z"},
        {u"2019-01-01", u"2019-01-01"},
        {u"", u""},
    };
    // "D:YYYYMMDDHHmmSS" becomes ISO form, with +HH'mm' as +HH:mm and Z kept; text without the D:
    // prefix, and empty text, pass through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(TTolvanePDFLibraryXMP::ToXMPDate(c.in), c.out);
}

namespace {

// Decodes UTF-8 and reports the first code point XML 1.0 does not allow, or 0.
char32_t FirstNonXmlChar(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The sequence length comes from the lead byte: below 0x80 one byte, below 0xE0 two, below
        // 0xF0 three, otherwise four.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // 0x7F >> length keeps the lead byte's payload bits (5, 4 or 3). For C3 A9: (0x03 << 6) |
        // 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // A sequence cut off at the end of the text is decoded from the bytes that are there.
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        // These ranges are the Char production of XML 1.0; surrogates, U+FFFE and U+FFFF fall
        // outside them.
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (!allowed)
            return c;
    }
    return 0;
}

} // namespace

// A document-information value may hold characters XML 1.0 has no place for; the packet
// leaves them out instead of writing references strict XML readers reject.
TEST(XMPPacket, CharactersOutsideXmlAreLeftOut) {
    // Control characters, non-characters and unpaired surrogates are dropped, while tab, newline
    // and a paired astral character stay.
    const struct {
        std::u16string value;
        const char* expected; // UTF-8
    } cases[] = {
        {u"Scan\u0001 01", "Scan 01"},
        {std::u16string(u"A\0B", 3), "AB"},
        {u"\u001F\u0008Bell\u0007", "Bell"},
        {u"tab\tand\nline", "tab\tand\nline"},
        {u"no\uFFFE\uFFFFn-chars", "non-chars"},
        {std::u16string(u"lone") + char16_t(0xD800) + u"x" + char16_t(0xDC00), "lonex"},
        {u"emoji \U0001F600", "emoji \xF0\x9F\x98\x80"},
        {u"\u00E9\u4E2D\uFFFD", "\xC3\xA9\xE4\xB8\xAD\xEF\xBF\xBD"},
    };
    // The same value goes into title, author and keywords, so each of the three elements is
    // checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        TTolvanePDFLibraryXMP xmp;
        xmp.SetTitle(c.value);
        xmp.SetAuthor(c.value);
        xmp.SetKeywords(c.value);
        const std::string text = xmp.SaveToString();
        // No character reference of any kind may appear; dropping the characters is the only
        // outcome accepted.
        EXPECT_EQ(text.find("&#"), std::string::npos) << text;
        EXPECT_EQ(FirstNonXmlChar(text), 0u);
        pugi::xml_document xml;
        ASSERT_TRUE(
            xml.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_pi));
        auto rdf = xml.child("x:xmpmeta").child("rdf:RDF");
        auto dc = rdf.child("rdf:Description");
        EXPECT_STREQ(dc.child("dc:title").child("rdf:Alt").child("rdf:li").text().get(),
                     c.expected);
        EXPECT_STREQ(dc.child("dc:creator").child("rdf:Seq").child("rdf:li").text().get(),
                     c.expected);
        EXPECT_STREQ(rdf.find_child_by_attribute("xmlns:pdf", "http://ns.adobe.com/pdf/1.3/")
                         .child("pdf:Keywords")
                         .text()
                         .get(),
                     c.expected);
        // The parser has decoded entities by now, so each text node is checked again on its parsed
        // value.
        for (pugi::xpath_node n : xml.select_nodes("//text()"))
            EXPECT_EQ(FirstNonXmlChar(n.node().value()), 0u);
    }
}

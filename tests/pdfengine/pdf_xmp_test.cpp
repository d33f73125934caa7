#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_xmp.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <vector>

using namespace zembrask::pdf;

namespace {

// Element names of the rdf:Description declaring xmlns:<prefix>, in document order.
std::vector<std::string> Properties(const pugi::xml_document& xml, const char* prefix) {
    std::vector<std::string> names;
    std::string attr = std::string("xmlns:") + prefix;
    for (auto d : xml.child("x:xmpmeta").child("rdf:RDF").children("rdf:Description"))
        if (d.attribute(attr.c_str()))
            for (auto p : d.children())
                names.push_back(p.name());
    return names;
}

std::string MetadataOf(TPDFDocument& doc) {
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
    const std::string tail = std::string(1023, ' ') + "\n<?xpacket end=\"w\"?>";
    std::size_t end = packet.rfind("<?xpacket end=");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(packet.substr(end - 1024, tail.size()), tail);
    EXPECT_EQ(packet.substr(end - 1025, 1), "\n"); // the padding starts on a line of its own

    pugi::xml_document xml;
    ASSERT_TRUE(
        xml.load_buffer(packet.data(), packet.size(), pugi::parse_default | pugi::parse_pi));
    auto meta = xml.child("x:xmpmeta");
    EXPECT_STREQ(meta.attribute("xmlns:x").value(), "adobe:ns:meta/");
    auto rdf = meta.child("rdf:RDF");
    EXPECT_STREQ(rdf.attribute("xmlns:rdf").value(), "http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    std::vector<std::string> prefixes;
    for (auto d : rdf.children("rdf:Description")) {
        auto attr = d.first_attribute();
        ASSERT_TRUE(attr);
        EXPECT_FALSE(attr.next_attribute()) << "a description carries only its namespace";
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
    EXPECT_TRUE(created.back() == 'Z' || created[created.size() - 3] == ':') << created;
    EXPECT_STREQ(rdf.child("rdf:Description").child("dc:format").text().get(), "application/pdf");
    // A second save rebuilds the same packet from the stored one.
    EXPECT_EQ(MetadataOf(doc), packet);
}

TEST(XMPPacket, SettersReorderOnlyOnChange) {
    TTolvanePDFLibraryXMP xmp;
    xmp.SetTitle(u"Same");
    xmp.SetSubject(u"Same");
    pugi::xml_document xml;
    std::string text = xmp.SaveToString();
    ASSERT_TRUE(xml.load_buffer(text.data(), text.size()));
    EXPECT_EQ(Properties(xml, "dc"),
              (std::vector<std::string>{"dc:format", "dc:creator", "dc:title", "dc:description"}));
    xmp.SetTitle(u"Same"); // unchanged: stays put
    text = xmp.SaveToString();
    ASSERT_TRUE(xml.load_buffer(text.data(), text.size()));
    EXPECT_EQ(Properties(xml, "dc").back(), "dc:description");
    xmp.SetTitle(u"Other"); // changed: moves to the end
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
    EXPECT_NE(text.find("A &amp; B &lt; C \xE4\xB8\xAD"), std::string::npos);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_buffer(text.data(), text.size()));
    auto dc = xml.child("x:xmpmeta").child("rdf:RDF").child("rdf:Description");
    EXPECT_STREQ(dc.child("dc:title").child("rdf:Alt").child("rdf:li").text().get(),
                 "A & B < C \xE4\xB8\xAD");
    TTolvanePDFLibraryXMP other;
    other.LoadFromString(text);
    EXPECT_EQ(other.FAuthor, u"J\u00fcrgen");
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
    for (const auto& c : cases)
        EXPECT_EQ(TTolvanePDFLibraryXMP::ToXMPDate(c.in), c.out);
}

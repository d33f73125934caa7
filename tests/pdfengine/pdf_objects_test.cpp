/*
 * Tests the PDF object model: how numbers, names, strings, arrays, dictionaries and streams are
 * written as PDF text, how dictionaries order and replace keys, how shared names and shared
 * members survive purges, how changes and cycles are reported, how stream filters are applied and
 * undone, and how text strings are converted to and from PDFDocEncoding or UTF-16. Objects are
 * made by a TPDFStructure whose ObjectCount drops as purges release them, and Output renders any
 * one object as PDF syntax.
 */
#include "pdfengine/pdf_structure.h"
#include "pdfengine/pdf_text.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace zembrask::pdf;

// The cases pin the rounding: ties go to the even digit (2.5 gives 2, 3.5 gives 4, 0.125 at 2
// digits gives 0.12), a negative digit count acts like 0 (-2.5 gives -2), trailing zeros are
// dropped (100 at 2 digits is "100"), results that round to zero lose their sign, 1e15 prints
// without an exponent, and 0.1 + 0.2 prints as 0.3.
TEST(FormatPDFNumber, Table) {
    struct Case {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {612, 4, "612"},
        {0.3, 4, "0.3"},
        {-0.00005, 4, "0"},
        {1234.56789, 4, "1234.5679"},
        {-2.5, 4, "-2.5"},
        {0.00004, 4, "0"},
        {1, 4, "1"},
        {0.35277, 4, "0.3528"},
        {0.00001, 4, "0"},
        {-0.5, 4, "-0.5"},
        {0.125, 2, "0.12"},
        {-0.0001, 4, "-0.0001"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {-2.5, -1, "-2"},
        {100, 2, "100"},
        {1e15, 4, "1000000000000000"},
        {-0.0, 4, "0"},
        {0.1 + 0.2, 4, "0.3"},
        {595.44, 4, "595.44"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPDFNumber(c.value, c.digits), c.text) << c.value << " @" << c.digits;
}

// Bytes that are blanks, delimiters, controls, above 0x7E or '#' itself become '#' and two
// uppercase hex digits, so "A B" gives "/A#20B"; an empty name still prints its slash.
TEST(PDFObjectOutput, NamesTable) {
    TPDFStructure s;
    struct Case {
        std::string value;
        const char* text;
    } cases[] = {
        {"Type", "/Type"},
        {"A B", "/A#20B"},
        {"a#b", "/a#23b"},
        {"F1\xE9", "/F1#E9"},
        {"x(y)[z]{w}<v>/%", "/x#28y#29#5Bz#5D#7Bw#7D#3Cv#3E#2F#25"},
        {std::string("\x00\x1f\x7f", 3), "/#00#1F#7F"},
        {"", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.NewName(c.value)->Output(), c.text);
}

// Literal strings escape parentheses, backslash and the five controls with letter escapes (a line
// feed becomes \n), while other bytes such as 0x0B, 0x01 and 0xFF are written raw; hex mode writes
// two uppercase digits per byte.
TEST(PDFObjectOutput, StringsTable) {
    TPDFStructure s;
    struct Case {
        std::string value;
        TPDFStringMode mode;
        std::string text;
    } cases[] = {
        {"a(b\nc", TPDFStringMode::smLiteral, "(a\\(b\\nc)"},
        {"\b\t\f\r)\\", TPDFStringMode::smLiteral, "(\\b\\t\\f\\r\\)\\\\)"},
        {"\x0b\x01\xff", TPDFStringMode::smLiteral, "(\x0b\x01\xff)"},
        {"", TPDFStringMode::smLiteral, "()"},
        {"\x01\xab", TPDFStringMode::smHex, "<01AB>"},
        {"", TPDFStringMode::smHex, "<>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.NewString(c.value, c.mode)->Output(), c.text);
}

TEST(PDFObjectOutput, ScalarsAndReferences) {
    TPDFStructure s;
    EXPECT_EQ(s.NewBoolean(true)->Output(), "true");
    EXPECT_EQ(s.NewBoolean(false)->Output(), "false");
    EXPECT_EQ(s.NewNull()->Output(), "null");
    EXPECT_EQ(s.NewIndirectRef(5, 0)->Output(), "5 0 R");
    // PDFPrecNum sets the digits numerics are written with, so 0.35277 at 2 digits prints 0.35;
    // Clear restores 4, and PDFPrecision shows that count as zeros after the point.
    s.PDFPrecNum = 2;
    EXPECT_EQ(s.NewNumeric(0.35277)->Output(), "0.35");
    s.Clear();
    EXPECT_EQ(s.PDFPrecNum, 4);
    EXPECT_EQ(s.PDFPrecision(), "0.0000");
}

TEST(PDFObjectOutput, ArraysTable) {
    TPDFStructure s;
    // Arrays open with "[ ", write a blank after each item and close with "]", so an empty one is
    // "[ ]".
    EXPECT_EQ(s.NewArray()->Output(), "[ ]");
    EXPECT_EQ(s.NewIntArray({0, 0, 612, 792})->Output(), "[ 0 0 612 792 ]");
    EXPECT_EQ(s.NewArray({s.NewCommonName("PDF"), s.NewCommonName("Text")})->Output(),
              "[ /PDF /Text ]");
    // Items of 9 characters plus a blank: "[ " + 8 items = 82 characters crosses 80 at the 8th.
    TPDFArray* long1 = s.NewArray();
    for (int i = 0; i < 10; ++i)
        long1->Add(s.NewNumeric(123456789));
    std::string line(2, ' ');
    std::string first = "[ ";
    for (int i = 0; i < 8; ++i)
        first += "123456789 ";
    EXPECT_EQ(long1->Output(), first + "\n123456789 123456789 ]");
    // A dictionary item ends with a line feed: no blank after it, and the count restarts.
    TPDFDictionary* d = s.NewDictionary();
    d->Add("Type", s.NewCommonName("Page"));
    EXPECT_EQ(s.NewArray({d, s.NewNumeric(1)})->Output(), "[ <<\n/Type /Page\n>>\n1 ]");
}

// Each dictionary entry takes its own line, and a nested dictionary is written right after its
// key, its closing line feed ending the entry.
TEST(PDFObjectOutput, DictionaryAndStreamLayout) {
    TPDFStructure s;
    EXPECT_EQ(s.NewDictionary()->Output(), "<<\n>>\n");
    TPDFDictionary* d = s.NewDictionary();
    d->Add("Type", s.NewCommonName("Pages"));
    EXPECT_EQ(d->Output(), "<<\n/Type /Pages\n>>\n");
    TPDFDictionary* outer = s.NewDictionary();
    outer->Add("Resources", d);
    outer->Add("Count", s.NewNumeric(1));
    EXPECT_EQ(outer->Output(), "<<\n/Resources <<\n/Type /Pages\n>>\n/Count 1\n>>\n");
    TPDFStream* st = s.NewStream("q Q", false);
    // Length counts the raw data bytes, 3 for "q Q"; with compression off no Filter is added, and
    // unlike a dictionary the output does not end with a line feed.
    EXPECT_EQ(st->Output(), "<<\n/Length 3\n>>\nstream\nq Q\nendstream");
}

// Adding an existing key replaces the value in its place, purging then re-adding moves the key to
// the end, adding the dictionary to itself is ignored (B, C and A remain, so the count is 3), and
// RenameKey keeps the position, so Z takes B's place.
TEST(PDFDictionary, KeyOrderRules) {
    TPDFStructure s;
    TPDFDictionary* d = s.NewDictionary();
    d->Add("A", s.NewNumeric(1));
    d->Add("B", s.NewNumeric(2));
    d->Add("C", s.NewNumeric(3));
    d->Add("A", s.NewNumeric(9)); // replaced in place
    EXPECT_EQ(d->Output(), "<<\n/A 9\n/B 2\n/C 3\n>>\n");
    d->PurgeKey("A");
    d->Add("A", s.NewNumeric(1)); // removed then added: moves to the end
    EXPECT_EQ(d->Output(), "<<\n/B 2\n/C 3\n/A 1\n>>\n");
    d->Add("Self", d); // ignored
    EXPECT_EQ(d->GetCount(), 3u);
    d->RenameKey("B", "Z");
    d->DeleteEntryByKeyName("C");
    EXPECT_EQ(d->Output(), "<<\n/Z 2\n/A 1\n>>\n");
    EXPECT_EQ(d->IntValue("Z", -1), 2);
    EXPECT_EQ(d->IntValue("Missing", -1), -1);
}

// "Type" is returned as one shared instance, while "Private" yields a new object on each call that
// is still flagged FCommon; purging a dictionary holding a common name leaves that shared object
// alive and unchanged.
TEST(PDFStructure, CommonNamesAreSharedAndSurvivePurge) {
    TPDFStructure s;
    TPDFName* a = s.NewCommonName("Type");
    EXPECT_EQ(a, s.NewCommonName("Type"));
    EXPECT_NE(s.NewCommonName("Private"), s.NewCommonName("Private"));
    EXPECT_TRUE(s.NewCommonName("Private")->FCommon);
    TPDFDictionary* d = s.NewDictionary();
    d->Add("Type", s.NewCommonName("Page"));
    d->Purge();
    EXPECT_EQ(s.NewCommonName("Type")->Output(), "/Type");
    EXPECT_EQ(s.NewCommonName("Type"), a);
}

TEST(PDFStructure, PurgeKeepsSharedMembers) {
    TPDFStructure s;
    TPDFDictionary* shared = s.NewDictionary();
    shared->Add("Font", s.NewIndirectRef(7, 0));
    TPDFDictionary* res1 = s.NewDictionary();
    TPDFDictionary* res2 = s.NewDictionary();
    res1->Add("R", shared);
    res2->Add("R", shared);
    std::size_t before = s.ObjectCount();
    res1->PurgeKey("R");
    // Still reachable through res2 and still intact.
    EXPECT_EQ(res2->Output(), "<<\n/R <<\n/Font 7 0 R\n>>\n>>\n");
    // The shared dictionary is still held by res2, so only the key name object of res1 is
    // released.
    EXPECT_EQ(s.ObjectCount(), before - 1); // only res1's own key name went
    res2->PurgeKey("R");
    // res2's key, the shared dictionary and its reference (the common name Font stays).
    EXPECT_EQ(s.ObjectCount(), before - 4);
}

TEST(PDFObject, ChangeTracking) {
    TPDFStructure s;
    TPDFNumeric* n = s.NewNumeric(1);
    TPDFArray* inner = s.NewArray({n});
    TPDFDictionary* d = s.NewDictionary();
    d->Add("K", inner);
    for (TPDFObject* o : std::initializer_list<TPDFObject*>{n, inner, d})
        o->FChanged = false;
    // HasChanged on a container reports a change made to any object nested in it, so after the
    // flags are cleared a new value in n shows up in both inner and d.
    EXPECT_FALSE(d->HasChanged());
    n->SetValue(2);
    EXPECT_TRUE(inner->HasChanged());
    EXPECT_TRUE(d->HasChanged());
}

TEST(PDFObject, SelfContainingArrayIsReportedNotRecursed) {
    TPDFStructure s;
    TPDFArray* a = s.NewArray();
    TPDFArray* b = s.NewArray({a});
    a->Add(b);
    TPDFDictionary* d = s.NewDictionary();
    d->Add("Loop", a);
    d->Add("Ok", s.NewNumeric(1));
    // The cycle a to b to a is written as a "% bug " comment line in place of the Loop entry, and
    // output goes on with the remaining entries instead of recursing forever.
    EXPECT_EQ(d->Output(), "<<\n% bug \n/Ok 1\n>>\n");
}

TEST(PDFStream, CompressedDataIsZlibAtDefaultLevel) {
    TPDFStructure s;
    std::string text(5000, 'x');
    TPDFStream* st = s.NewStream(text, true);
    ASSERT_GE(st->FStream.size(), 2u);
    // zlib header: deflate, 32K window, default level (FLEVEL 2).
    EXPECT_EQ(static_cast<unsigned char>(st->FStream[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(st->FStream[1]), 0x9C);
    // Length is the compressed byte count and Filter is added; SetTo with compression off replaces
    // the data, sets Length to 5 and drops the Filter entry.
    EXPECT_EQ(st->FDictionary->Output(),
              "<<\n/Length " + std::to_string(st->FStream.size()) + "\n/Filter /FlateDecode\n>>\n");
    EXPECT_EQ(st->GetDecodedStream(), text);
    st->SetTo("plain", false);
    EXPECT_EQ(st->FDictionary->Output(), "<<\n/Length 5\n>>\n");
    EXPECT_EQ(st->GetDecodedStream(), "plain");
}

TEST(PDFStream, DecodesFilterChainsAndPredictors) {
    TPDFStructure s;
    // PNG Up predictor over 3-byte rows, then deflate, then ASCIIHex on top.
    std::string rows = std::string("\x02\x01\x02\x03", 4) + std::string("\x02\x01\x01\x01", 4);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string z(size, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    z.resize(size);
    std::string hex;
    for (unsigned char c : z) {
        const char* d = "0123456789abcdef";
        hex += d[c >> 4];
        hex += d[c & 15];
    }
    // Filters run in listed order, hex first and then inflate; Length adds 1 for the '>' ending
    // the hex data, and the null DecodeParms entry means the hex filter takes no parameters. Each
    // row is Up filter byte 2 plus 3 samples: row one adds to zeros, giving 1 2 3, and row two
    // adds 1 1 1 to it, giving 2 3 4.
    TPDFObject* obj =
        s.Decode("<< /Length " + std::to_string(hex.size() + 1) +
                 " /Filter [ /ASCIIHexDecode /FlateDecode ] /DecodeParms [ null << /Predictor 12 "
                 "/Columns 3 >> ] >>\nstream\n" +
                 hex + ">\nendstream");
    auto* st = dynamic_cast<TPDFStream*>(obj);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->GetDecodedStream(), std::string("\x01\x02\x03\x02\x03\x04", 6));
}

// Characters PDFDocEncoding holds become single bytes, such as the euro sign as 0xA0; any other
// character makes the whole string UTF-16BE behind FE FF, as U+4E2D does and U+1F600 does as the
// pair D83D DE00. U+0016 and U+00AD take that route too, and byte 0x16 would read back as U+0017.
TEST(TextString, EncodeDecodeTable) {
    struct Case {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"Hello", "Hello"},
        {u"\u00e9t\u00e9", "\xe9t\xe9"},
        {u"\u2022\u20ac\u02d8\u0152", "\x80\xa0\x18\x96"},
        {u"\u0017", "\x17"},
        {u"\u0016", std::string("\xfe\xff\x00\x16", 4)},
        {u"\u00ad", std::string("\xfe\xff\x00\xad", 4)},
        {u"a\u4e2d", std::string("\xfe\xff\x00\x61\x4e\x2d", 6)},
        {u"\U0001F600", std::string("\xfe\xff\xd8\x3d\xde\x00", 6)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeTextString(c.text), c.bytes);
        EXPECT_EQ(DecodeTextString(c.bytes), c.text);
    }
    // Unpaired surrogates become U+FFFD; a little-endian mark is read too.
    EXPECT_EQ(EncodeTextString(u"\xd800x"), std::string("\xfe\xff\xff\xfd\x00x", 6));
    EXPECT_EQ(DecodeTextString(std::string("\xff\xfe\x41\x00\x2d\x4e", 6)), u"A\u4e2d");
    // Byte 0x16 reads as U+0017; the undefined codes read as U+FFFD.
    EXPECT_EQ(DecodeTextString("\x16\x7f\x9f\xad"), u"\u0017\ufffd\ufffd\ufffd");
}

TEST(TextString, EveryDefinedCodeRoundTrips) {
    for (int code = 0; code < 256; ++code) {
        auto ch = PDFDocEncodingChar(static_cast<std::uint8_t>(code));
        // Code 0x16 is skipped because it reads as U+0017, whose code is 0x17, so it cannot
        // round-trip.
        if (!ch || code == 0x16)
            continue;
        EXPECT_EQ(PDFDocEncodingCode(*ch), code) << code;
    }
}

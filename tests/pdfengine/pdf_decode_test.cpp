/*
 * Tests TPDFStructure::Decode, which parses a single PDF object from text, by writing the result
 * back with Output. The first table fixes how numbers, references, names, literal and hex strings,
 * dictionaries and streams are normalised. The other tests require a null-type result (SpyType
 * '0') for malformed input, with no objects left behind, and a limit on nesting depth.
 */
#include "pdfengine/pdf_structure.h"

#include <gtest/gtest.h>

using namespace zembrask::pdf;

// Parsing then writing back gives the engine's own canonical text.
TEST(PDFDecode, RoundTripTable) {
    // Some examples: -.5 gains its zero, a bad #zz escape has its '#' written as #23, octal \101
    // becomes A, and an odd-length hex string is padded with 0. A repeated key keeps its last
    // value, and a stream's Length is rewritten from the data actually found, placed after the
    // other keys when it was indirect.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"true", "true"},
        {"  null ", "null"},
        {"-.5", "-0.5"},
        {"+17", "17"},
        {"4.", "4"},
        {"12 0 R", "12 0 R"},
        {"[1 2 R 3]", "[ 1 2 R 3 ]"},
        {"[1 2 3 R]", "[ 1 2 3 R ]"},
        {"[ 1 0 ]", "[ 1 0 ]"},
        {"/A#20B", "/A#20B"},
        {"/Name#zz", "/Name#23zz"},
        {"(a\\(b\\)c\\n\\101\\0618)", "(a\\(b\\)c\\nA18)"},
        {"(line\\\nnext)", "(linenext)"},
        {"(cr\r\nlf)", "(cr\\nlf)"},
        {"(nested (paren) ok)", "(nested \\(paren\\) ok)"},
        {"<48 65 6c6C6>", "<48656C6C60>"},
        {"<</Type/Page/Kids[1 0 R]>>", "<<\n/Type /Page\n/Kids [ 1 0 R ]\n>>\n"},
        {"<< /A 1 /A 2 >>", "<<\n/A 2\n>>\n"},
        {"<< /A 1 % comment\n /B [] >>", "<<\n/A 1\n/B [ ]\n>>\n"},
        {"<< /Length 3 >>\nstream\r\nabc\nendstream", "<<\n/Length 3\n>>\nstream\nabc\nendstream"},
        // A wrong or missing Length is written back as the size of the data found.
        {"<< /Length 99 >>\nstream\nabc\nendstream", "<<\n/Length 3\n>>\nstream\nabc\nendstream"},
        {"<< /Length 1 >>\nstream\nabcd\nendstream", "<<\n/Length 4\n>>\nstream\nabcd\nendstream"},
        {"<< /Length 7 0 R /F 1 >>\nstream\nab\nendstream",
         "<<\n/F 1\n/Length 2\n>>\nstream\nab\nendstream"},
        {"<< >>\nstream\nab\nendstream", "<<\n/Length 2\n>>\nstream\nab\nendstream"},
    };
    for (const auto& c : cases) {
        // A fresh structure for each case keeps objects from one parse out of the next.
        TPDFStructure s;
        EXPECT_EQ(s.Decode(c.in)->Output(), c.out) << c.in;
    }
}

TEST(PDFDecode, BadInputGivesNull) {
    const std::string cases[] = {
        "",          "   ", "(unterminated", "<12 4x>", "[1 2",    "<< /A >",
        "<< 1 2 >>", "]",   "foo",           "1.2.3",   "<< /A 1", "<< /Length 3 >> stream\nab",
    };
    for (const auto& in : cases) {
        TPDFStructure s;
        s.NewCommonName("Length"); // shared names may outlive a failed parse
        TPDFObject* obj = s.Decode(in);
        EXPECT_EQ(obj->SpyType(), '0') << in;
        // Two objects exist after every failure, so whatever the failed parse built must be gone,
        // while the shared Length name made beforehand may stay.
        EXPECT_EQ(s.ObjectCount(), 2u) << "failed parse left objects behind: " << in;
    }
    // "/" alone is the empty name, a valid object.
    TPDFStructure s;
    EXPECT_EQ(s.Decode("/")->SpyType(), 'N');
}

TEST(PDFDecode, DeepNestingIsRefusedWithoutCrashing) {
    TPDFStructure s;
    // 100000 unclosed brackets give the null result, while 50 balanced levels still parse as an
    // array ('A').
    std::string deep(100000, '[');
    EXPECT_EQ(s.Decode(deep)->SpyType(), '0');
    std::string ok = std::string(50, '[') + std::string(50, ']');
    EXPECT_EQ(s.Decode(ok)->SpyType(), 'A');
}

// Crafted files that make a loader spend memory or time far beyond their size, and numbers
// beyond every integer type: each must load or fail with "damaged" within bounds set by its
// size. Each case runs on its own, so /usr/bin/time can measure one with --gtest_filter.
#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_filters.h"
#include "pdfengine/pdf_loader.h"
#include "pdfengine/pdf_page_tree.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zembrask::pdf;

namespace {

// Writes objects one after another and a classic cross-reference table listing them.
class FileBuilder {
public:
    FileBuilder() : text_("%PDF-1.7\n") {}
    std::size_t Size() const { return text_.size(); }
    // Appends raw bytes; returns where they start.
    std::size_t Raw(const std::string& bytes) {
        std::size_t at = text_.size();
        text_ += bytes;
        return at;
    }
    // Appends "num 0 obj" + body and lists it in the table.
    std::size_t Object(int num, const std::string& body) {
        std::size_t at = Raw(std::to_string(num) + " 0 obj\n" + body);
        offsets_.emplace_back(num, at);
        return at;
    }
    // Objects 1 to 3: catalog, page tree and one page; returns their offsets.
    std::vector<std::size_t> Pages() {
        return {Object(1, "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"),
                Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"),
                Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>\nendobj\n")};
    }
    // The table (one subsection per object) and a trailer with extra entries.
    std::string WithTable(const std::string& trailerExtra = {}) {
        std::size_t xref = text_.size();
        std::string out = text_ + "xref\n0 1\n0000000000 65535 f \n";
        for (auto [num, at] : offsets_) {
            char line[40];
            std::snprintf(line, sizeof line, "%d 1\n%010zu 00000 n \n", num, at);
            out += line;
        }
        return out + "trailer\n<< /Size " + std::to_string(offsets_.back().first + 1) +
               " /Root 1 0 R " + trailerExtra + ">>\nstartxref\n" + std::to_string(xref) +
               "\n%%EOF\n";
    }
    // No table: only a trailer, so the loader has to scan.
    std::string WithoutTable() { return text_ + "trailer\n<< /Root 1 0 R >>\n%%EOF\n"; }

private:
    std::string text_;
    std::vector<std::pair<int, std::size_t>> offsets_;
};

std::string Dictionary(const std::string& entries, const std::string& data) {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream\nendobj\n";
}

// Many listed streams with a Length far too large and one "endstream" at the very end.
std::string StreamsSearchedToTheEnd() {
    FileBuilder b;
    b.Pages();
    for (int k = 4; k < 3004; ++k)
        b.Object(k, "<< /Length 99999999 >>\nstream\nsome data here\n");
    b.Raw("endstream\nendobj\n");
    return b.WithTable();
}

// Many streams, each with a correct Length that runs to the same "endstream" at the end.
std::string OverlappingStreams() {
    const int count = 3000;
    const std::string head = "<< /Length 0000000000 >>\nstream\n";
    FileBuilder b;
    b.Pages();
    std::vector<std::size_t> lengthAt;
    for (int k = 4; k < 4 + count; ++k) {
        std::size_t at = b.Object(k, head + "filler\n");
        lengthAt.push_back(at + std::to_string(k).size() + 7 + head.find("0000000000"));
    }
    std::size_t end = b.Raw("endstream\nendobj\n");
    std::string file = b.WithTable();
    for (std::size_t at : lengthAt) {
        std::size_t dataStart = file.find("stream\n", at) + 7;
        char digits[11];
        std::snprintf(digits, sizeof digits, "%010zu", end - dataStart);
        file.replace(at, 10, digits);
    }
    return file;
}

// Object streams holding one small-looking array that inflates to a million numbers.
std::string ObjectStreamBombs() {
    FileBuilder b;
    b.Pages();
    std::string numbers = "[";
    for (int i = 0; i < 500000; ++i)
        numbers += "0 ";
    numbers += "]";
    for (int k = 0; k < 3; ++k) {
        std::string data = std::to_string(10 + k) + " 0 " + numbers;
        std::string first = std::to_string(std::to_string(10 + k).size() + 3);
        b.Object(4 + k, Dictionary("/Type /ObjStm /N 1 /First " + first + " /Filter /FlateDecode",
                                   FlateCompress(data)));
    }
    return b.WithoutTable();
}

// A chain of cross-reference streams, each inflating to megabytes of rows.
std::string ManyXRefSections() {
    FileBuilder b;
    b.Pages();
    const std::string rows = FlateCompress(std::string(4 << 20, '\0'));
    std::size_t prev = 0;
    for (int k = 0; k < 40; ++k) {
        std::string prevEntry = k ? " /Prev " + std::to_string(prev) : "";
        prev = b.Object(
            100 + k,
            Dictionary("/Type /XRef /Size 200 /W [1 1 2] /Filter /FlateDecode" + prevEntry, rows));
    }
    return b.WithTable("/Prev " + std::to_string(prev));
}

// Strings that never end, each behind a header the table points to.
std::string UnterminatedStrings(bool table) {
    FileBuilder b;
    b.Pages();
    for (int k = 4; k < 5004; ++k)
        b.Object(k, "(never closed ");
    return table ? b.WithTable() : b.WithoutTable();
}

std::string DeepNesting() {
    FileBuilder b;
    b.Pages();
    b.Object(4, std::string(200000, '[') + "\nendobj\n");
    b.Object(5, std::string(100000, '<') + "\nendobj\n");
    return b.WithoutTable();
}

// A cross-reference stream for objects 1 to 3 with more entries (numbers beyond 64 bits).
std::string XRefStreamNumbers(const std::string& entries) {
    FileBuilder b;
    std::string rows;
    for (std::size_t at : b.Pages()) {
        const char row[] = {1, char(at >> 8), char(at & 0xFF), 0};
        rows.append(row, 4);
    }
    std::size_t at =
        b.Object(9, Dictionary("/Type /XRef /Root 1 0 R /Size 10 /W [1 2 1] " + entries, rows));
    return b.WithTable() + "startxref\n" + std::to_string(at) + "\n%%EOF\n";
}

struct Crafted {
    const char* name;
    std::function<std::string()> make;
    TPDFLoadStatus expected;
};

const Crafted kCrafted[] = {
    {"StreamsSearchedToTheEnd", StreamsSearchedToTheEnd, TPDFLoadStatus::lsOk},
    {"OverlappingStreams", OverlappingStreams, TPDFLoadStatus::lsDamaged},
    {"ObjectStreamBombs", ObjectStreamBombs, TPDFLoadStatus::lsDamaged},
    {"ManyXRefSections", ManyXRefSections, TPDFLoadStatus::lsDamaged},
    {"UnterminatedStringsListed", [] { return UnterminatedStrings(true); },
     TPDFLoadStatus::lsDamaged},
    {"UnterminatedStringsScanned", [] { return UnterminatedStrings(false); }, TPDFLoadStatus::lsOk},
    {"DeepNesting", DeepNesting, TPDFLoadStatus::lsOk},
    {"IndexBeyond64Bits", [] { return XRefStreamNumbers("/Index [1111111111111111111111111 1]"); },
     TPDFLoadStatus::lsOk},
    {"IndexCountBeyond64Bits",
     [] { return XRefStreamNumbers("/Index [1 99999999999999999999999999999]"); },
     TPDFLoadStatus::lsOk},
    {"PrevBeyond64Bits",
     [] {
         return XRefStreamNumbers("/Index [1 3] /Prev 99999999999999999999999 "
                                  "/XRefStm -99999999999999999999999");
     },
     TPDFLoadStatus::lsOk},
};

class LoaderLimits : public testing::TestWithParam<Crafted> {};

std::size_t StreamBytes(const TPDFDocument& doc) {
    std::size_t total = 0;
    for (const auto& ind : doc.FIndObjList)
        if (auto* s = dynamic_cast<const TPDFStream*>(ind->FObj))
            total += s->Data().size();
    return total;
}

} // namespace

TEST_P(LoaderLimits, CraftedFileStaysWithinItsSize) {
    const std::string file = GetParam().make();
    TPDFDocument doc;
    const std::size_t before = doc.FStructure->ObjectCount();
    TPDFLoadOptions options;
    auto status = LoadPDFDocument({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()},
                                  doc, options);
    EXPECT_EQ(status, GetParam().expected) << file.size() << " bytes";
    // Objects cannot outnumber the bytes that wrote them by much, nor can stream data.
    EXPECT_LE(doc.FStructure->ObjectCount() - before, 4 * file.size() + 65536);
    if (status == TPDFLoadStatus::lsOk) {
        EXPECT_LE(StreamBytes(doc), file.size());
        EXPECT_EQ(doc.PageTree().PageCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Crafted, LoaderLimits, testing::ValuesIn(kCrafted),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

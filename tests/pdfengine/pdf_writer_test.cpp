/*
 * Tests the PDF writer by reading its saved text back. A blank document is checked byte for byte:
 * header, object contents, cross-reference table, trailer and ID. Further tests cover external
 * readers when installed, failed and replacing saves on disk, the encryption hook, object
 * numbering and lookup, info-dictionary order, version raising, date strings and the ID helpers.
 * ExpectConsistentXRef checks each table offset against the file's own text. TZScope fixes the
 * process time zone for one case, and ReversingCrypt counts the hook's calls.
 */
#include "pdfengine/pdf_document.h"
#include "pdfengine/pdf_ids.h"
#include "pdfengine/pdf_page_tree.h"
#include "pdfengine/pdf_text.h"
#include "platform/replacing_file.h"
#include "support/test_support.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

using namespace zembrask::pdf;
using namespace zembrask::test;

namespace {

// An empty string gives false, so an empty field or ID fails the check instead of passing
// vacuously.
bool AllOf(std::string_view s, const char* set) {
    return !s.empty() && s.find_first_not_of(set) == std::string_view::npos;
}

// A cross-reference entry is exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a
// space, n or f, a space and a newline, as in "0000000000 65535 f \n".
bool IsXRefLine(const std::string& e) {
    return e.size() == 20 && AllOf(e.substr(0, 10), "0123456789") && e[10] == ' ' &&
           AllOf(e.substr(11, 5), "0123456789") && e[16] == ' ' && (e[17] == 'n' || e[17] == 'f') &&
           e[18] == ' ' && e[19] == '\n';
}

// The value pdfinfo prints for a field ("Title:   value").
std::string InfoField(const std::string& output, const std::string& field) {
    // The field is first looked for after a newline, then at the very start of the output;
    // rfind(..., 0) == 0 is a prefix test. The ++at steps past the matched newline.
    std::size_t at = output.find("\n" + field + ":");
    if (at == std::string::npos)
        at = output.rfind(field + ":", 0) == 0 ? 0 : std::string::npos;
    else
        ++at;
    if (at == std::string::npos)
        return "<missing>";
    // at + field.size() + 1 is just past the colon, and the spaces that align the values are
    // skipped. If the field is on the last line without a newline, end is npos and substr takes
    // the rest.
    std::size_t start = output.find_first_not_of(' ', at + field.size() + 1);
    std::size_t end = output.find('\n', at);
    return output.substr(start, end - start);
}

// Byte offsets of the cross-reference entries, checked against the file's own text.
void ExpectConsistentXRef(const std::string& pdf, int expectedEntries) {
    // The last startxref is used, and +10 skips "startxref\n"; stoul stops at the following
    // newline.
    std::size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    std::size_t xrefPos = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xrefPos, 5, "xref\n"), 0);
    // The table must be a single subsection starting at object 0 with exactly expectedEntries
    // entries, so objects are numbered 1..n-1 with no gaps.
    std::string header = "xref\n0 " + std::to_string(expectedEntries) + "\n";
    ASSERT_EQ(pdf.compare(xrefPos, header.size(), header), 0);
    std::size_t line = xrefPos + header.size();
    // Each fixed-width entry is 20 bytes, so line advances by 20 per object.
    for (int i = 0; i < expectedEntries; ++i, line += 20) {
        std::string entry = pdf.substr(line, 20);
        ASSERT_TRUE(IsXRefLine(entry)) << entry;
        // Entry 0 is the head of the free list, with generation 65535.
        if (i == 0) {
            EXPECT_EQ(entry, "0000000000 65535 f \n");
            continue;
        }
        // Each offset must land on "i 0 obj\n", which ties entry i to object i with generation 0.
        std::size_t offset = std::stoul(entry.substr(0, 10));
        std::string objLine = std::to_string(i) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(offset, objLine.size(), objLine), 0) << "object " << i;
    }
    // The trailer must follow the last entry directly; any extra entries would make this fail.
    EXPECT_EQ(pdf.compare(line, 8, "trailer\n"), 0);
}

// Sets TZ for one scope and calls tzset so the C library rereads it. The destructor restores the
// previous value, or removes TZ if it had none, so later tests see the original zone.
class TZScope {
public:
    explicit TZScope(const char* tz) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TZScope() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

} // namespace

// A blank save holds six objects plus entry 0: Pages 1, Page 2, Catalog 3, Info 4, an empty
// content stream 5 and the Metadata stream 6.
TEST(PDFWriter, BlankDocumentLayout) {
    TPDFDocument doc;
    doc.CreateBlank();
    std::string pdf = doc.SaveToString();
    ASSERT_FALSE(pdf.empty());
    // 15 bytes: "%PDF-1.4\n" (9), then a comment line of "%", four bytes above 0x7F and a newline.
    EXPECT_EQ(pdf.substr(0, 15), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    ExpectConsistentXRef(pdf, 7);
    EXPECT_NE(pdf.find("trailer\n<<\n/Size 7\n/Root 3 0 R\n/Info 4 0 R\n/ID [ <"),
              std::string::npos);
    EXPECT_NE(pdf.find("1 0 obj\n<<\n/Type /Pages\n/Count 1\n/Kids [ 2 0 R ]\n>>\nendobj\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("2 0 obj\n<<\n/Type /Page\n/Parent 1 0 R\n/MediaBox [ 0 0 612 792 ]\n"
                       "/CropBox [ 0 0 612 792 ]\n/Resources <<\n/ProcSet [ /PDF /Text /ImageB "
                       "/ImageC /ImageI ]\n>>\n/Contents [ 5 0 R ]\n>>\nendobj\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("3 0 obj\n<<\n/Type /Catalog\n/Pages 1 0 R\n/Metadata 6 0 R\n>>\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("5 0 obj\n<<\n/Length 0\n/LC /OrvCS\n>>\nstream\n\nendstream\nendobj\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("6 0 obj\n<<\n/Length "), std::string::npos);
    EXPECT_NE(pdf.find("/Type /Metadata\n/Subtype /XML\n>>\nstream\n<?xpacket begin="),
              std::string::npos);
    EXPECT_TRUE(pdf.ends_with("%%EOF\n"));
    // The ID is two identical 32-digit upper-case hexadecimal strings.
    std::size_t id = pdf.find("/ID [ <");
    ASSERT_NE(id, std::string::npos);
    // "/ID [ <" is 7 bytes, so the first string starts at id+7 and ends at id+39; "> <" takes it
    // to id+42; the second ends at id+74, followed by "> ]\n".
    std::string first = pdf.substr(id + 7, 32), second = pdf.substr(id + 42, 32);
    EXPECT_TRUE(AllOf(first, "0123456789ABCDEF")) << first;
    EXPECT_EQ(pdf.substr(id + 39, 3), "> <");
    EXPECT_EQ(pdf.substr(id + 74, 4), "> ]\n");
    EXPECT_EQ(first, second);
    // Saving again keeps the numbers: still seven entries.
    ExpectConsistentXRef(doc.SaveToString(), 7);
}

TEST(PDFWriter, RealReadersAcceptFileAndInformation) {
    // Skipped, not failed, on machines without these tools.
    if (!HaveTool("qpdf") || !HaveTool("pdfinfo"))
        GTEST_SKIP() << "qpdf or pdfinfo missing";
    TempDir dir;
    TPDFDocument doc;
    doc.CreateBlank();
    // The title mixes characters outside Latin-1 with & and <; the subject carries parentheses and
    // a trailing backslash, which a PDF literal string must escape.
    doc.SetInfo("Title", u"\u010capek \u4e2d\u6587 & <title>");
    doc.SetInfo("Author", u"J\u00fcrgen");
    doc.SetInfo("Subject", u"Subject (with brackets)\\");
    // A title with such characters is stored as UTF-16BE text beginning with the FE FF byte-order
    // mark.
    ASSERT_EQ(doc.InfoDictionary()->Find<TPDFString>("Title")->FValue.substr(0, 2), "\xFE\xFF");
    auto file = dir / "out.pdf";
    ASSERT_TRUE(doc.SaveToFile(file));
    auto check = zembrask::test::Run("qpdf --check " + Quote(file));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    auto info = zembrask::test::Run("pdfinfo -enc UTF-8 " + Quote(file));
    ASSERT_EQ(info.exitCode, 0) << info.output;
    // pdfinfo is asked for UTF-8, so the expected title is the same text in UTF-8.
    EXPECT_EQ(InfoField(info.output, "Title"), "\xC4\x8C"
                                               "apek \xE4\xB8\xAD\xE6\x96\x87 & <title>");
    EXPECT_EQ(InfoField(info.output, "Author"), "J\xC3\xBCrgen");
    EXPECT_EQ(InfoField(info.output, "Subject"), "Subject (with brackets)\\");
    EXPECT_EQ(InfoField(info.output, "Pages"), "1");
    EXPECT_EQ(InfoField(info.output, "PDF version"), "1.4");
    EXPECT_EQ(InfoField(info.output, "Metadata Stream"), "yes");
    if (HaveTool("mutool")) {
        // stderr is merged into the output so that any error message mutool prints is caught by
        // the find below.
        auto mu = zembrask::test::Run("mutool info " + Quote(file) + " 2>&1");
        EXPECT_EQ(mu.exitCode, 0) << mu.output;
        EXPECT_EQ(mu.output.find("error"), std::string::npos) << mu.output;
    }
}

TEST(PDFWriter, SaveToMissingFolderFailsAndLeavesNothing) {
    TempDir dir;
    TPDFDocument doc;
    doc.CreateBlank();
    // A missing parent folder is not created by the save.
    EXPECT_FALSE(doc.SaveToFile(dir / "missing" / "out.pdf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_FALSE(doc.SaveToFile(dir.path())); // a folder is not a file name
    // The folder is still empty, so neither failed attempt left a temporary file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PDFWriter, FailedSaveLeavesOldFileUntouchedAndNoTemporary) {
    TempDir dir;
    auto file = dir / "keep.pdf";
    WriteText(file, "old contents");
    TPDFDocument doc;
    doc.CreateBlank();
    // An Encrypt entry without a security handler cannot be written.
    TPDFDictionary* encrypt = doc.FStructure->NewDictionary();
    encrypt->Add("V", doc.FStructure->NewNumeric(2));
    doc.FTrailer->Add("Encrypt", doc.NewObjRef(encrypt));
    // SaveReplacing returns an outcome and a message that names the file and the cause.
    auto failed = doc.SaveReplacing(file);
    EXPECT_EQ(failed.outcome, zembrask::platform::TReplaceOutcome::roFailed);
    EXPECT_EQ(failed.reason,
              "cannot write \"" + file.string() + "\": the PDF could not be written");
    EXPECT_EQ(ReadText(file), "old contents");
    // Only keep.pdf may remain: the failed write removed its temporary file.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
    // A document that cannot be written saves to an empty string.
    EXPECT_TRUE(doc.SaveToString().empty());
    // Without the Encrypt entry the same document replaces the old file.
    doc.FTrailer->DeleteEntryByKeyName("Encrypt");
    EXPECT_TRUE(doc.SaveToFile(file));
    EXPECT_EQ(ReadText(file).substr(0, 8), "%PDF-1.4");
}

// What the user set on the file being replaced stays: its mode, its link, a long name; a
// write-protected file is refused and left alone. Each result checked by qpdf.
TEST(PDFWriter, SavingReplacesAsACarefulEditorDoes) {
    TempDir dir;
    TPDFDocument doc;
    doc.CreateBlank();
    // Each file is checked with qpdf only when qpdf is installed; otherwise the lambda does
    // nothing.
    auto check = [](const std::filesystem::path& pdf) {
        if (!HaveTool("qpdf"))
            return;
        auto r = zembrask::test::Run("qpdf --check " + Quote(pdf) + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.output;
    };
    auto longName = dir / (std::string(226, 'x') + ".pdf"); // 230 bytes
    // The first save creates the file; the next one writes over the existing file of the same
    // name.
    auto r = doc.SaveReplacing(longName);
    ASSERT_TRUE(r.Written()) << r.reason;
    ASSERT_TRUE(doc.SaveToFile(longName)); // and again, over itself
    check(longName);

    std::filesystem::create_directory(dir / "real");
    auto target = dir / "real" / "private.pdf";
    WriteText(target, "old");
    std::filesystem::permissions(target, std::filesystem::perms(0600));
    // A relative link: saving through it must write real/private.pdf, keep link.pdf a symlink and
    // keep mode 0600.
    std::filesystem::create_symlink("real/private.pdf", dir / "link.pdf");
    r = doc.SaveReplacing(dir / "link.pdf");
    ASSERT_TRUE(r.Written()) << r.reason;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.pdf"));
    EXPECT_EQ(ReadText(target).substr(0, 8), "%PDF-1.4");
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0600));
    check(dir / "link.pdf");

    auto locked = dir / "locked.pdf";
    WriteText(locked, "old");
    // With mode 0444 the save is refused with roWriteProtected, and the old contents stay.
    std::filesystem::permissions(locked, std::filesystem::perms(0444));
    r = doc.SaveReplacing(locked);
    EXPECT_EQ(r.outcome, zembrask::platform::TReplaceOutcome::roWriteProtected);
    EXPECT_EQ(r.reason, "cannot write \"" + locked.string() + "\": the file is write-protected");
    EXPECT_EQ(ReadText(locked), "old");

    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 4u); // long name, real/, link, locked: no temporary file
}

namespace {
// Reverses every string of an object; records the calls.
class ReversingCrypt : public TPDFObjectCrypt {
public:
    // Reversing a string twice restores it, so the decrypt call after a save returns the
    // document's strings to their plain values.
    void EncryptObject(TPDFIndObj& obj) override { Flip(obj.FObj, 0), ++encrypted; }
    void DecryptObject(TPDFIndObj& obj) override { Flip(obj.FObj, 0), ++decrypted; }
    int encrypted = 0, decrypted = 0;

private:
    // Recursion stops below depth 20, so values nested more deeply are left as they are.
    void Flip(TPDFObject* o, int depth) {
        if (depth > 20)
            return;
        if (auto* s = dynamic_cast<TPDFString*>(o))
            s->FValue.assign(s->FValue.rbegin(), s->FValue.rend());
        else if (auto* d = dynamic_cast<TPDFDictionary*>(o))
            for (auto& e : d->Entries)
                Flip(e.Value, depth + 1);
        else if (auto* a = dynamic_cast<TPDFArray*>(o))
            for (auto* item : a->Items)
                Flip(item, depth + 1);
    }
};
} // namespace

TEST(PDFWriter, EncryptionHookWrapsEveryObjectButTheEncryptionDictionary) {
    TPDFDocument doc;
    doc.CreateBlank();
    doc.SetInfo("Title", u"abc");
    TPDFDictionary* encrypt = doc.FStructure->NewDictionary();
    encrypt->Add("V", doc.FStructure->NewNumeric(1));
    encrypt->Add("O", doc.FStructure->NewString("xyz"));
    doc.FTrailer->Add("Encrypt", doc.NewObjRef(encrypt));
    // DictionaryObjNum names the object the writer leaves unencrypted.
    doc.FEncryption.DictionaryObjNum = encrypt->FIndObjNum;
    auto handler = std::make_unique<ReversingCrypt>();
    ReversingCrypt* crypt = handler.get();
    doc.FEncryption.Handler = std::move(handler);
    std::string pdf = doc.SaveToString();
    ASSERT_FALSE(pdf.empty());
    EXPECT_NE(pdf.find("/Title (cba)"), std::string::npos);
    EXPECT_NE(pdf.find("/O (xyz)"), std::string::npos); // written plain
    // Each of the five encrypted objects was decrypted again after writing, so the in-memory
    // document keeps its plain strings.
    EXPECT_EQ(doc.GetInfo("Title"), u"abc");            // the document stays plain
    EXPECT_EQ(pdf.find("/Metadata"), std::string::npos);
    EXPECT_EQ(crypt->encrypted, 5); // objects 1-5; object 6 is the encryption dictionary
    EXPECT_EQ(crypt->decrypted, 5);
    // Seven entries: object 0, objects 1-5 and the encryption dictionary 6.
    ExpectConsistentXRef(pdf, 7);
}

TEST(PDFDocumentObjects, NumbersFollowCreationAndSizeTracksThem) {
    TPDFDocument doc;
    doc.CreateBlank(); // objects 1-5
    // CreateBlank used numbers 1-5, so the next new object gets 6, and trailer Size becomes
    // highest number + 1 = 7.
    TPDFIndRef* ref = doc.NewObjRef(doc.FStructure->NewNumeric(42));
    EXPECT_EQ(ref->Output(), "6 0 R");
    EXPECT_EQ(doc.FTrailer->IntValue("Size", 0), 7);
    EXPECT_EQ(ref->Obj()->Output(), "42");
    EXPECT_EQ(doc.FindObj(3)->FObj, doc.Catalog());
    EXPECT_EQ(doc.FindObj(99), nullptr);
    // Object 0 is only the free-list head, so lookup never finds it.
    EXPECT_EQ(doc.FindObj(0), nullptr);
}

TEST(PDFDocumentObjects, IndexFindsObjectsAppendedOutOfOrder) {
    TPDFDocument doc;
    const std::int32_t numbers[] = {9, 3, 17, 1, 12, 4, 30, 2, 25, 7, 5};
    for (auto n : numbers)
        doc.AppendIndirectObject(doc.FStructure->NewNumeric(n), n, 0);
    // RebuildIndex is called after all appends and before any lookup.
    doc.RebuildIndex();
    for (auto n : numbers) {
        ASSERT_NE(doc.FindObj(n), nullptr) << n;
        EXPECT_EQ(doc.FindObj(n)->FObjNum, n);
    }
    EXPECT_EQ(doc.FindObj(6), nullptr);
    // MaxObjNum is the largest number appended (30), not the count of objects (11).
    EXPECT_EQ(doc.MaxObjNum(), 30);
}

TEST(PDFDocumentInfo, ReplacesInPlaceAndKeepsDefaultOrder) {
    TPDFDocument doc;
    doc.CreateBlank();
    TPDFDictionary* info = doc.InfoDictionary();
    // A blank document's Info starts with four entries, Producer first and ModDate fourth.
    ASSERT_EQ(info->GetCount(), 4u);
    EXPECT_EQ(info->Entries[0].Key->FValue, "Producer");
    EXPECT_EQ(info->Entries[3].Key->FValue, "ModDate");
    // Setting an existing key changes its value in place; a new key such as Title is appended as
    // entry 4.
    doc.SetInfo("Producer", u"Other");
    doc.SetInfo("Title", u"T");
    EXPECT_EQ(info->Entries[0].Key->FValue, "Producer");
    EXPECT_EQ(doc.GetInfo("Producer"), u"Other");
    EXPECT_EQ(info->Entries[4].Key->FValue, "Title");
    // A dc: key adds no Info entry; the count stays 5.
    doc.SetInfo("dc:subject", u"only XMP");
    EXPECT_EQ(info->GetCount(), 5u);
}

// The version only rises: a lower or equal request leaves it as it is, and "1.10", "x.y" and ""
// change nothing.
TEST(PDFDocument, SetMinimumVersionTable) {
    struct Case {
        const char* current;
        const char* wanted;
        const char* result;
    } cases[] = {
        {"1.4", "1.6", "1.6"},  {"1.7", "1.6", "1.7"}, {"1.4", "1.4", "1.4"}, {"1.4", "2.0", "2.0"},
        {"1.4", "1.10", "1.4"}, {"1.4", "x.y", "1.4"}, {"1.4", "", "1.4"},
    };
    for (const auto& c : cases) {
        TPDFDocument doc;
        doc.FVersion = c.current;
        doc.SetMinimumVersion(c.wanted);
        EXPECT_EQ(doc.FVersion, c.result) << c.current << " " << c.wanted;
    }
}

// POSIX TZ offsets are written west-positive, so "XST-2" is two hours east: 13:30 UTC becomes
// 15:30 and is written with +02'00'.
TEST(PDFDateString, TimeZonesEastWestAndUtc) {
    const std::time_t moment = 1553607000; // 2019-03-26 13:30:00 UTC
    struct Case {
        const char* tz;
        const char* text;
    } cases[] = {
        {"XST-2", "D:20190326153000+02'00'"},
        {"EST5", "D:20190326083000-05'00'"},
        {"UTC0", "D:20190326133000Z"},
        {"IST-5:30", "D:20190326190000+05'30'"},
        {"NST3:30", "D:20190326100000-03'30'"},
        // Daylight saving in force counts: New York is at -04'00' in late March.
        {"EST5EDT,M3.2.0,M11.1.0", "D:20190326093000-04'00'"},
    };
    for (const auto& c : cases) {
        TZScope scope(c.tz);
        EXPECT_EQ(PDFDateString(zembrask::platform::ToLocalTime(moment)), c.text) << c.tz;
    }
    // With zoneKnown false, the 3600-second offset is ignored and the date is written as UTC with
    // Z.
    zembrask::platform::LocalTime unknown;
    unknown.year = 2020;
    unknown.utcOffsetSeconds = 3600;
    unknown.zoneKnown = false;
    EXPECT_EQ(PDFDateString(unknown), "D:20200101000000Z");
}

TEST(PDFIds, NumberTextDigestAndSuffix) {
    zembrask::platform::LocalTime t;
    t.year = 2019;
    t.month = 3;
    t.day = 26;
    t.hour = 12;
    // Days since 1899-12-30 plus the fraction of the day: 26 March 2019 is day 43550, and noon
    // adds .5.
    EXPECT_EQ(DateTimeNumberText(t), "43550.5");
    t.year = 1899;
    t.month = 12;
    t.day = 30;
    t.hour = 0;
    EXPECT_EQ(DateTimeNumberText(t), "0");
    // RFC 1321 test vector.
    std::string d = MD5Digest("abc");
    EXPECT_EQ(d,
              std::string("\x90\x01\x50\x98\x3c\xd2\x4f\xb0\xd6\x96\x3f\x7d\x28\xe1\x7f\x72", 16));
    // 16 raw bytes, which the trailer writes as 32 hexadecimal digits.
    EXPECT_EQ(NewDocumentID().size(), 16u);
    // Two calls in a row must differ; each gives eight lower-case hexadecimal digits.
    std::string a = MakeUniqueSuffix(), b = MakeUniqueSuffix();
    EXPECT_EQ(a.size(), 8u);
    EXPECT_TRUE(AllOf(a, "0123456789abcdef")) << a;
    EXPECT_NE(a, b);
}

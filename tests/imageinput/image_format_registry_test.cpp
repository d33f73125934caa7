/*
 * Tests the format registry from three sides: looking up records by extension or by type, deciding
 * whether a file name carries a readable image extension, and building the open-dialog filter list
 * from a registry. BuildImageFormatRegistry(flag) builds the classic list with or without the HD
 * Photo record. ImageFormatRegistry() is the process-wide registry, which the tests expect to hold
 * that list plus four newer formats. Some expectations depend on what the build provides, so they
 * are taken from HDPhotoAvailable(), FindFormatByType or a record's Readable flag rather than
 * fixed. The helpers before the filter tests work out a record's dialog patterns on their own, so
 * OpenDialogFilters is checked against an independent derivation.
 */
#include "imageinput/image_format_registry.h"
#include "imageinput/image_reader.h"
#include "imageinput/open_dialog_filter.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace zembrask::image;
using enum ImageFileType;

// The table shows that lookup ignores case and a single leading dot. It rejects a second dot, an
// empty or lone-dot extension, and names that merely start with a known extension ("jpgx").
TEST(FindFormatByExtension, CaseDotAndRegistryOrder) {
    const auto registry = BuildImageFormatRegistry(true);
    struct Case {
        const char* extension;
        // iftUnknown doubles as the expected result for "no record found", since no record is
        // expected to carry it.
        ImageFileType type; // iftUnknown: no record
    } const cases[] = {
        {"jpg", iftJPEG},
        {".JPG", iftJPEG},
        {"Jpeg", iftJPEG},
        {".jif", iftJPEG},
        {"tiff", iftTIFF},
        {".xif", iftTIFF},
        {"v2", iftDICOM},
        {".cr2", iftRAW},
        {"SR2", iftRAW},
        {"eps", iftPS},
        {"pbm", iftPXM},
        {"wdp", iftHDP},
        {"hdp", iftHDP},
        {"", iftUnknown},
        {".", iftUnknown},
        {"..jpg", iftUnknown},
        {"avi", iftUnknown},
        {"jpgx", iftUnknown},
        {"txt", iftUnknown},
        // The extensions users' files carry beside the classic list's.
        {"pnm", iftPXM},
        {".PAM", iftPXM},
        {"jxr", iftHDP},
        {"jfif", iftJPEG},
        {"tpic", iftTGA},
        {"jpg2", iftJP2},
        {"dng", iftRAW},
        {"ARW", iftRAW},
        {"nrw", iftRAW},
        {"rw2", iftRAW},
        {"cr3", iftRAW},
        {"kdc", iftRAW},
        {"k25", iftRAW},
    };
    for (const Case& c : cases) {
        // A null record is mapped to iftUnknown, so found and not-found cases share one
        // comparison.
        const TImageFormatInfo* record = FindFormatByExtension(registry, c.extension);
        EXPECT_EQ(record ? record->FileType : iftUnknown, c.type) << c.extension;
    }
    EXPECT_EQ(FindFormatByExtension(BuildImageFormatRegistry(false), "wdp"), nullptr);
    // The one-argument overload searches the process-wide registry, which is expected to hold an
    // HD Photo record only when HDPhotoAvailable().
    EXPECT_EQ(FindFormatByExtension("hdp") != nullptr, HDPhotoAvailable());
    // "avifs" must resolve to AVIF exactly when the build has an AVIF record, and to nothing
    // otherwise.
    const TImageFormatInfo* avifs = FindFormatByExtension("avifs");
    EXPECT_EQ(avifs ? avifs->FileType : iftUnknown,
              FindFormatByType(iftAVIF) ? iftAVIF : iftUnknown);
}

// What a folder contributes: the files whose extension, in any case, is one of a format that
// can be read; documents, formats without a reader and names without an extension are not.
TEST(HasReadableImageExtension, ImageExtensionsOfReadableFormatsOnly) {
    const bool raw = FindFormatByType(iftRAW)->Readable;
    const struct {
        const char* name;
        bool image;
    } cases[] = {
        {"scan1.JPG", true},
        {"hopper.pnm", true},
        {"/a/b.c/x.pam", true},
        {"shot.dng", raw},
        {"photo.jxr", HDPhotoAvailable()},
        {"clip.avifs", FindFormatByType(iftAVIF) != nullptr},
        {"README.md", false},
        {"MANIFEST.txt", false},
        {"album.pdf", false},
        {"print.eps", false},
        {"clip.avi", false},
        {"jpg", false},
        {"archive.png.gz", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasReadableImageExtension(c.name), c.image) << c.name;
}

// The extension is the last dot of the final path component and what follows it, lowercased.
// "/a/b.c/photo" gives "" because the dot sits in a directory name, a trailing dot gives ".", and
// a leading-dot name is all extension.
TEST(FindFormatByExtension, ExtensionOfAFileName) {
    struct Case {
        const char* name;
        const char* extension;
    } const cases[] = {
        {"photo.JPG", ".jpg"}, {"/a/b.c/photo.tar.Gz", ".gz"}, {"/a/b.c/photo", ""},
        {"photo.", "."},       {".hidden", ".hidden"},         {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNameExtension(c.name), c.extension) << c.name;
    }
}

// Each record adds its type number plus "w" when it has a writer. The expected string therefore
// pins both the registry order (21 between 5 and 6, 16 before 13) and which formats can be
// written.
TEST(ImageFormatRegistry, OrderAndHooks) {
    std::string order;
    for (const TImageFormatInfo& r : BuildImageFormatRegistry(true)) {
        order += std::to_string(ToInt(r.FileType)) + (r.WriteFunction ? "w " : " ");
        // Every record of the classic list must be internal and have a read function.
        EXPECT_TRUE(r.InternalFormat && r.ReadFunction) << r.FullName;
    }
    EXPECT_EQ(order,
              "1w 2w 3w 4w 5w 21w 6w 7 8w 28 9 10 11w 12w 16w 13w 14w 17w 18w 19w 20 24w 29w ");
    EXPECT_EQ(FindFormatByType(iftHDP) != nullptr, HDPhotoAvailable());
    // The newer formats follow the classic list in the process-wide registry.
    std::string newer;
    // Newer formats are picked out by a type number at or above iftWEBP. None of them carries "w",
    // so none is expected to have a writer.
    for (const TImageFormatInfo& r : ImageFormatRegistry())
        if (ToInt(r.FileType) >= ToInt(iftWEBP))
            newer += r.FullName + (r.WriteFunction ? "w " : " ");
    EXPECT_EQ(newer, "WebP Image HEIF Image AVIF Image JPEG XL Image ");
    // The process-wide registry is the classic list (with HD Photo only when available) plus
    // exactly four records.
    EXPECT_EQ(ImageFormatRegistry().size(),
              BuildImageFormatRegistry(HDPhotoAvailable()).size() + 4);
}

// A record says whether its format can be read: exactly the formats with a registered reader
// (HD Photo is registered only when it has one).
TEST(ImageFormatRegistry, ReadableMeansARegisteredReader) {
    std::string readable;
    // Readable must agree with FindImageReader for every record. Comparing the readable list with
    // the order above, types 21, 17 and 18 have records but no reader.
    for (const TImageFormatInfo& r : BuildImageFormatRegistry(true)) {
        EXPECT_EQ(r.Readable, FindImageReader(r.FileType) != nullptr) << r.FullName;
        if (r.Readable)
            readable += std::to_string(ToInt(r.FileType)) + " ";
    }
    EXPECT_EQ(readable, "1 2 3 4 5 6 7 8 28 9 10 11 12 16 13 14 19 20 24 29 ");
    EXPECT_EQ(HDPhotoAvailable(), FindImageReader(iftHDP) != nullptr);
    // PostScript is registered but not readable, which is why the filter test expects no
    // "PostScript Level 2" entry.
    const TImageFormatInfo* ps = FindFormatByType(iftPS);
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->Readable);
    EXPECT_TRUE(FindFormatByType(iftPNG)->Readable);
}

// The patterns a dialog should offer for a record, worked out apart from the filter code.
std::vector<std::string> ExpectedPatterns(const std::string& extensions) {
    // Splits the semicolon-separated list and lowercases each piece behind "*.". For example,
    // "JPG;Jpeg" gives {"*.jpg", "*.jpeg"}. The appended ";" flushes the last piece. An empty list
    // would yield {"*."}, but the caller skips records with no extensions.
    std::vector<std::string> patterns;
    std::string current;
    for (const char c : extensions + ";") {
        if (c == ';') {
            patterns.push_back("*." + current);
            current.clear();
        } else {
            current += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return patterns;
}

// Returns the first filter with exactly this caption, or null when there is none.
const TOpenDialogFilter* FindFilter(const std::vector<TOpenDialogFilter>& filters,
                                    const std::string& caption) {
    const auto it = std::find_if(filters.begin(), filters.end(),
                                 [&](const auto& f) { return f.caption == caption; });
    return it == filters.end() ? nullptr : &*it;
}

// Exact, case-sensitive match against a filter's patterns.
bool Offers(const TOpenDialogFilter& filter, const std::string& pattern) {
    return std::find(filter.patterns.begin(), filter.patterns.end(), pattern) !=
           filter.patterns.end();
}

// Every format as if each had a reader.
std::vector<TImageFormatInfo> AllReadable(bool withHDPhoto) {
    // Only the flag is forced; no reader is registered. This lets the filter checks cover every
    // record regardless of which readers this build has.
    std::vector<TImageFormatInfo> registry = BuildImageFormatRegistry(withHDPhoto);
    for (TImageFormatInfo& r : registry)
        r.Readable = true;
    return registry;
}

// What a user picking a file relies on: every format we read is offered with all its
// extensions, alone and among the common files; nothing we cannot read is offered.
void ExpectFiltersMatchRegistry(std::span<const TImageFormatInfo> registry) {
    const std::vector<TOpenDialogFilter> filters = OpenDialogFilters(registry);
    // At least three entries are needed for the fixed layout checked next: the common entry, then
    // "All Files", then JPEG as the first per-format entry.
    ASSERT_GE(filters.size(), 3u);
    const TOpenDialogFilter& common = filters[0];
    EXPECT_EQ(common.caption, "Common Graphic Files");
    EXPECT_EQ(filters[1], (TOpenDialogFilter{"All Files", {"*.*"}}));
    EXPECT_EQ(filters[2].caption, "JPEG Bitmap");
    for (const TImageFormatInfo& r : registry) {
        SCOPED_TRACE(r.FullName);
        const TOpenDialogFilter* entry = FindFilter(filters, r.FullName);
        // A record that cannot be read, or that lists no extensions, must get no entry under its
        // full name.
        if (!r.Readable || r.Extensions.empty()) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        const std::vector<std::string> patterns = ExpectedPatterns(r.Extensions);
        EXPECT_EQ(entry->patterns, patterns);
        // The common entry holds a format's first pattern exactly when the record is an internal
        // format.
        EXPECT_EQ(Offers(common, patterns.front()), r.InternalFormat);
    }
    // The converse check: every pattern in the common entry must also appear in some per-format
    // entry. The search starts at index 2 to skip the common entry and "All Files".
    for (const std::string& pattern : common.patterns) {
        const bool offeredAlone = std::any_of(filters.begin() + 2, filters.end(),
                                              [&](const auto& f) { return Offers(f, pattern); });
        EXPECT_TRUE(offeredAlone) << pattern;
    }
    // Whatever the registry holds, the list must end with this fixed video entry.
    EXPECT_EQ(filters.back(), (TOpenDialogFilter{"Windows Media Video", {"*.wmv"}}));
}

TEST(OpenDialogFilters, OfferWhatTheRegistryReads) {
    ExpectFiltersMatchRegistry(ImageFormatRegistry());
    // Without an argument, OpenDialogFilters still omits unreadable PostScript, and its common
    // entry includes WebP from the newer formats.
    const auto filters = OpenDialogFilters();
    EXPECT_EQ(FindFilter(filters, "PostScript Level 2"), nullptr);
    EXPECT_TRUE(Offers(filters[0], "*.webp"));
}

TEST(OpenDialogFilters, HDPhotoOnlyWhenRegistered) {
    // With every record forced readable, the HD Photo entry and the "*.wdp" common pattern depend
    // only on whether the record was built in.
    for (const bool withHDPhoto : {true, false}) {
        SCOPED_TRACE(withHDPhoto);
        const auto registry = AllReadable(withHDPhoto);
        ExpectFiltersMatchRegistry(registry);
        const auto filters = OpenDialogFilters(registry);
        EXPECT_EQ(FindFilter(filters, "Microsoft HD Photo") != nullptr, withHDPhoto);
        EXPECT_EQ(Offers(filters[0], "*.wdp"), withHDPhoto);
    }
}

} // namespace

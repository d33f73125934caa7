/*
 * Orders file names as file managers show them. KeyOf splits a name into stem and extension, and
 * each of those into alternating runs of digits and other characters in UTF-32 text. CompareKeys
 * compares stems, then extensions, then leading-zero counts, and last the raw bytes. SortNaturally
 * builds each key once and sorts indices into them, while NaturalLess builds both keys on every
 * call.
 */
#include "conversion/natural_order.h"

#include "platform/unicode_text.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace zembrask::conversion {

using platform::Utf16ToCodePoints;
using platform::Utf8ToUtf16;

namespace {

// Wide copies char32_t code points into a wstring, and the ctype and collate facets work on
// wchar_t, so each wchar_t must hold a whole code point.
static_assert(sizeof(wchar_t) == sizeof(char32_t), "file names collate as UTF-32");

struct TRun {
    bool number = false;
    std::wstring text; // a number's digits without leading zeros; other text lower-cased
};

// What a name is compared by, worked out once per name instead of once per comparison.
struct TNameKey {
    std::vector<TRun> stem, extension;
    // Collected across stem and extension in run order, and compared lexicographically only after
    // every run has tied.
    std::vector<std::size_t> zeros; // leading zeros of each digit run
    std::string bytes;
};

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

std::wstring Wide(std::string_view utf8) {
    const std::u32string points = Utf16ToCodePoints(Utf8ToUtf16(utf8));
    return {points.begin(), points.end()};
}

std::vector<TRun> Runs(std::string_view utf8, const std::ctype<wchar_t>& ctype,
                       std::vector<std::size_t>& zeros) {
    const std::wstring text = Wide(utf8);
    std::vector<TRun> runs;
    for (std::size_t i = 0; i < text.size();) {
        const bool number = IsDigit(text[i]);
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end]) == number)
            ++end;
        TRun run{number, text.substr(i, end - i)};
        if (number) {
            const std::size_t lead =
                std::min(run.text.find_first_not_of(L'0'), run.text.size() - 1);
            run.text.erase(0, lead);
            zeros.push_back(lead);
        } else {
            ctype.tolower(run.text.data(), run.text.data() + run.text.size());
        }
        runs.push_back(std::move(run));
        i = end;
    }
    return runs;
}

TNameKey KeyOf(std::string_view name, const std::ctype<wchar_t>& ctype) {
    // As a file manager splits it: a leading dot starts a hidden name, not an extension.
    const std::size_t dot = name.rfind('.');
    // The extension keeps its dot and only the last dot splits. "scan.tar.gz" gives the stem
    // "scan.tar" and the extension ".gz". ".bashrc" and "readme" are all stem.
    const std::size_t split = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    TNameKey key;
    key.stem = Runs(name.substr(0, split), ctype, key.zeros);
    key.extension = Runs(name.substr(split), ctype, key.zeros);
    key.bytes = name;
    return key;
}

int Sign(auto a, auto b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

int CompareRuns(const std::vector<TRun>& a, const std::vector<TRun>& b,
                const std::collate<wchar_t>& collate) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const TRun& x = a[i];
        const TRun& y = b[i];
        int c = 0;
        // At the same position, a digit run sorts before a text run.
        if (x.number != y.number)
            c = x.number ? -1 : 1;
        else if (x.number)
            c = x.text.size() != y.text.size() ? Sign(x.text.size(), y.text.size())
                                               : x.text.compare(y.text);
        else
            c = collate.compare(x.text.data(), x.text.data() + x.text.size(), y.text.data(),
                                y.text.data() + y.text.size());
        if (c != 0)
            return c;
    }
    // When all shared runs tie, the name with fewer runs comes first: "img" before "img1".
    return Sign(a.size(), b.size());
}

int CompareKeys(const TNameKey& a, const TNameKey& b, const std::collate<wchar_t>& collate) {
    if (const int c = CompareRuns(a.stem, b.stem, collate); c != 0)
        return c;
    if (const int c = CompareRuns(a.extension, b.extension, collate); c != 0)
        return c;
    // "img01" against "img1": the runs tie, zeros {1} against {0}, so "img1" comes first.
    if (a.zeros != b.zeros)
        return a.zeros < b.zeros ? -1 : 1;
    // Names that still tie, such as "A.jpg" and "a.jpg" after lower-casing, are told apart by
    // their bytes. Only identical names give 0.
    return a.bytes.compare(b.bytes);
}

} // namespace

bool NaturalLess(std::string_view a, std::string_view b, const std::locale& locale) {
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
    return CompareKeys(KeyOf(a, ctype), KeyOf(b, ctype),
                       std::use_facet<std::collate<wchar_t>>(locale)) < 0;
}

std::locale EnvironmentLocale() {
    try {
        // std::locale("") throws runtime_error when the environment names a locale this system
        // lacks.
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

void SortNaturally(std::vector<std::filesystem::path>& files, const std::locale& locale) {
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
    const auto& collate = std::use_facet<std::collate<wchar_t>>(locale);
    std::vector<TNameKey> keys;
    keys.reserve(files.size());
    for (const std::filesystem::path& f : files)
        keys.push_back(KeyOf(f.filename().string(), ctype));
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = CompareKeys(keys[a], keys[b], collate);
        // Equal keys mean the same file name, so the full path decides. That makes the order fixed
        // even though std::sort is not stable.
        return c != 0 ? c < 0 : files[a] < files[b];
    });
    std::vector<std::filesystem::path> sorted;
    sorted.reserve(files.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(files[i]));
    files = std::move(sorted);
}

} // namespace zembrask::conversion

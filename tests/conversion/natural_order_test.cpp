#include "conversion/natural_order.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace zembrask::conversion {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Sorted(std::vector<std::string> names, const std::locale& locale) {
    std::vector<fs::path> files(names.begin(), names.end());
    SortNaturally(files, locale);
    std::vector<std::string> out;
    for (const fs::path& f : files)
        out.push_back(f.string());
    return out;
}

// Each list is in the order a file manager shows it; sorting any shuffle of it gives it back.
TEST(NaturalOrder, AsFileManagersSort) {
    const std::vector<std::vector<std::string>> lists = {
        // Digit runs are numbers.
        {"img1.jpg", "img2.jpg", "img10.jpg", "img20.jpg"},
        {"scan1.tif", "scan2.tif", "scan9.tif", "scan10.tif", "scan99.tif", "scan100.tif",
         "scan120.tif"},
        {"2024-1-5.png", "2024-1-30.png", "2024-11-2.png", "2024-12-1.png"},
        {"page 9 of 12.png", "page 10 of 12.png", "page 11 of 2.png", "page 11 of 12.png"},
        {"a99999999999999999999999.jpg", "a100000000000000000000000.jpg"},
        // Letters without regard to case.
        {"a.jpg", "B.gif", "c.png"},
        {"Holiday2.jpg", "holiday10.jpg", "HOLIDAY11.jpg"},
        // Leading zeros count as the same number; the name with fewer comes first.
        {"p1.png", "p01.png", "p001.png", "p2.png", "p010.png", "p11.png"},
        // The name before its extension decides first, then the extension.
        {"img.jpg", "img1.jpg", "img1.png", "img-2.jpg"},
        {"a.jpg", "a.png", "a1.jpg"},
        // A number before text; same-looking names by their bytes.
        {"1.jpg", "a.jpg"},
        {"A.jpg", "a.jpg"},
    };
    for (const auto& list : lists) {
        std::vector<std::string> shuffled(list.rbegin(), list.rend());
        std::rotate(shuffled.begin(), shuffled.begin() + 1, shuffled.end());
        EXPECT_EQ(Sorted(shuffled, std::locale::classic()), list) << list.front();
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            EXPECT_TRUE(NaturalLess(list[i], list[i + 1], std::locale::classic())) << list[i];
            EXPECT_FALSE(NaturalLess(list[i + 1], list[i], std::locale::classic())) << list[i];
        }
    }
}

// Names that differ only by their folder keep a fixed order; names in other scripts are
// ordered and lower-cased by the locale, not by their UTF-8 bytes.
TEST(NaturalOrder, FoldersAndOtherScripts) {
    EXPECT_EQ(Sorted({"/b/x10.jpg", "/a/x10.jpg", "/c/x9.jpg"}, std::locale::classic()),
              (std::vector<std::string>{"/c/x9.jpg", "/a/x10.jpg", "/b/x10.jpg"}));
    std::locale utf8;
    try {
        utf8 = std::locale("C.UTF-8");
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no C.UTF-8 locale";
    }
    EXPECT_EQ(Sorted({"Ωmega2.png", "ωmega10.png", "Äb.png", "äa.png"}, utf8),
              (std::vector<std::string>{"äa.png", "Äb.png", "Ωmega2.png", "ωmega10.png"}));
}

// Text runs go through the locale's collation: a locale whose collation puts "z" first
// orders by it.
TEST(NaturalOrder, TextUsesTheLocalesCollation) {
    struct ZFirst : std::collate<wchar_t> {
        int do_compare(const wchar_t* a, const wchar_t* aEnd, const wchar_t* b,
                       const wchar_t* bEnd) const override {
            auto rank = [](wchar_t c) { return c == L'z' ? -1 : int(c); };
            for (; a != aEnd && b != bEnd; ++a, ++b)
                if (rank(*a) != rank(*b))
                    return rank(*a) < rank(*b) ? -1 : 1;
            return a == aEnd ? (b == bEnd ? 0 : -1) : 1;
        }
    };
    const std::locale zFirst(std::locale::classic(), new ZFirst);
    EXPECT_EQ(Sorted({"a2.jpg", "Z10.jpg", "z2.jpg", "a10.jpg"}, zFirst),
              (std::vector<std::string>{"z2.jpg", "Z10.jpg", "a2.jpg", "a10.jpg"}));
}

} // namespace
} // namespace zembrask::conversion

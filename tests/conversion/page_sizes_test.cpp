#include "conversion/page_sizes.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace zembrask::conversion {
namespace {

// The list's own names and the short names people type, in any letter case.
TEST(FindPredefinedPageSize, ListNamesAndShortNames) {
    const struct {
        const char* typed;
        const char* entry; // "" when nothing matches
    } cases[] = {
        {"Letter paper", "Letter paper"},
        {"letter PAPER", "Letter paper"},
        {"letter", "Letter paper"},
        {"LETTER", "Letter paper"},
        {"legal", "Legal paper"},
        {"Ledger", "Ledger"},
        {"ledger", "Ledger"},
        {"TABLOID", "Tabloid"},
        {"a3", "A3"},
        {"A4", "A4"},
        {"a5", "A5"},
        {"b4", "B4(ISO)"},
        {"B5", "B5(ISO)"},
        {"b5(iso)", "B5(ISO)"},
        {"Executive", "Executive"},
        {"foolscap", ""},
        {"letters", ""},
        {"a4 ", ""},
        {"b6", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto index = FindPredefinedPageSize(c.typed);
        EXPECT_EQ(index ? std::string(PredefinedPageSizes()[std::size_t(*index)].name) : "",
                  c.entry)
            << c.typed;
    }
    // Every short name is lower case and names an entry whose name starts with it.
    for (const TPageSizeShortName& n : PageSizeShortNames()) {
        ASSERT_GE(n.index, 0);
        ASSERT_LT(n.index, kPredefinedSizeCount);
        std::string entry(PredefinedPageSizes()[std::size_t(n.index)].name);
        for (char& ch : entry)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(entry.rfind(n.name, 0), 0u) << n.name;
    }
}

} // namespace
} // namespace zembrask::conversion

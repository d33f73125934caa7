/*
 * Turns the page-layout command-line options into deferred changes to a settings model.
 * ParseLayoutOption looks at the option at args[i], takes its value when it needs one, validates
 * it and appends a lambda that applies the result later; it returns true for every layout option,
 * leaving a message in error when the value is bad, and false only for options that are not its
 * own. Lengths carry a unit suffix and are converted to inches by ParseLengthInches, which
 * ParseMargins also uses for each of its four sides. kLayoutUsage is the matching help text.
 */
#include "cli/layout_options.h"

#include "cli/number_text.h"
#include "conversion/units.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace zembrask::cli {

using namespace conversion;

namespace {

// The index of a name is cast straight to TCellAlign, so this order must match that enumeration.
constexpr std::array<std::string_view, 9> kAlignNames = {"top-left",    "top",    "top-right",
                                                         "left",        "center", "right",
                                                         "bottom-left", "bottom", "bottom-right"};

// A linear search; the first matching name wins and an unknown name gives nullopt.
template <typename T, std::size_t N>
std::optional<T> FindName(std::string_view text,
                          const std::array<std::pair<std::string_view, T>, N>& names) {
    for (const auto& [name, value] : names)
        if (name == text)
            return value;
    return std::nullopt;
}

// TOP,RIGHT,BOTTOM,LEFT, each with its unit.
std::optional<std::array<double, 4>> ParseMargins(std::string_view text) {
    // Exactly four parts are needed: a comma must follow each of the first three and not the last,
    // so "1cm,2cm,3cm" fails at the third part and "1,2,3,4,5" at the fourth.
    std::array<double, 4> sides{};
    for (std::size_t k = 0; k < sides.size(); ++k) {
        const std::size_t comma = text.find(',');
        if ((comma == std::string_view::npos) != (k == sides.size() - 1))
            return std::nullopt;
        auto side = ParseLengthInches(text.substr(0, comma));
        if (!side)
            return std::nullopt;
        sides[k] = *side;
        // After the last part the remaining text is emptied.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return sides;
}

} // namespace

std::optional<double> ParseLengthInches(std::string_view text) {
    // Each factor turns one unit into inches; 36pt gives 36 / 72 = 0.5 in.
    const std::pair<std::string_view, double> units[] = {{"cm", 10 / kMillimetresPerInch},
                                                         {"mm", 1 / kMillimetresPerInch},
                                                         {"in", 1},
                                                         {"pt", 1 / 72.0}};
    for (auto [suffix, inches] : units) {
        // The suffix must be preceded by at least one character, so "cm" alone and numbers with no
        // unit are rejected; suffixes are case-sensitive.
        if (text.size() <= suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
            continue;
        auto v = ParseNumber(text.substr(0, text.size() - suffix.size()));
        // Negative lengths and lengths above kMaxMarginInches, checked after conversion to inches,
        // are rejected.
        if (!v || *v < 0 || *v * inches > kMaxMarginInches)
            return std::nullopt;
        return *v * inches;
    }
    return std::nullopt;
}

bool ParseLayoutOption(const std::vector<std::string>& args, std::size_t& i,
                       TSettingsChanges& changes, std::string& error) {
    const std::string& a = args[i];
    static const std::string_view kTaking[] = {
        "--align",   "--orientation",  "--margin",       "--margins",
        "--caption", "--caption-size", "--page-numbers", "--page-numbers-at"};
    // Only the options listed in kTaking consume the next argument.
    bool takesValue = false;
    for (std::string_view name : kTaking)
        takesValue = takesValue || a == name;
    if (!takesValue) {
        if (a != "--bookmarks")
            return false;
        // --bookmarks is the only layout flag without a value.
        changes.push_back([](TSettingsModel& m) { m.SetBookmarks(true); });
        return true;
    }
    // A missing value still returns true, so the caller sees an error for a recognised option.
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return true;
    }
    // i is advanced past the value, so the caller continues with the argument after it.
    const std::string v = args[++i];
    if (a == "--align") {
        for (std::size_t k = 0; k < kAlignNames.size(); ++k)
            if (kAlignNames[k] == v) {
                changes.push_back([k](TSettingsModel& m) { m.SetCellAlign(TCellAlign(k)); });
                return true;
            }
        error = "--align takes top-left, top, top-right, left, center, right, bottom-left, "
                "bottom or bottom-right";
    } else if (a == "--orientation") {
        const std::array<std::pair<std::string_view, TOrientation>, 3> names = {
            {{"portrait", TOrientation::orPortrait},
             {"landscape", TOrientation::orLandscape},
             {"auto", TOrientation::orAutomatic}}};
        if (auto o = FindName(v, names))
            changes.push_back([o = *o](TSettingsModel& m) { m.SetOrientation(o); });
        else
            error = "--orientation takes auto, portrait or landscape";
    } else if (a == "--margin" || a == "--margins") {
        std::optional<std::array<double, 4>> sides;
        if (a == "--margin") {
            if (auto one = ParseLengthInches(v))
                sides = std::array<double, 4>{*one, *one, *one, *one};
        } else {
            sides = ParseMargins(v);
        }
        if (sides)
            changes.push_back(
                [s = *sides](TSettingsModel& m) { m.SetMargins(s[0], s[1], s[2], s[3]); });
        else
            error = a == "--margin" ? "--margin takes a length with cm, mm, in or pt (0..20in)"
                                    : "--margins takes TOP,RIGHT,BOTTOM,LEFT, each a length with "
                                      "cm, mm, in or pt (0..20in)";
    } else if (a == "--caption") {
        const std::array<std::pair<std::string_view, TCaptionMode>, 4> names = {
            {{"none", TCaptionMode::cmNone},
             {"name", TCaptionMode::cmName},
             {"stem", TCaptionMode::cmStem},
             {"number", TCaptionMode::cmNumber}}};
        if (auto c = FindName(v, names))
            changes.push_back([c = *c](TSettingsModel& m) { m.SetCaption(c); });
        else
            error = "--caption takes name, stem, number or none";
    } else if (a == "--caption-size") {
        auto pt = ParseInt(v);
        if (pt && *pt >= 4 && *pt <= 72)
            changes.push_back([pt = *pt](TSettingsModel& m) { m.SetCaptionSize(pt); });
        else
            error = "--caption-size takes 4..72 points";
    } else if (a == "--page-numbers") {
        // The pattern is stored as given, with no check of its placeholders here.
        changes.push_back([v](TSettingsModel& m) { m.SetPageNumbers(v); });
    } else {
        // The last option in kTaking left unmatched is --page-numbers-at.
        const std::array<std::pair<std::string_view, TPageNumberPlace>, 2> names = {
            {{"center", TPageNumberPlace::pnpCenter}, {"right", TPageNumberPlace::pnpRight}}};
        if (auto p = FindName(v, names))
            changes.push_back([p = *p](TSettingsModel& m) { m.SetPageNumbersAt(p); });
        else
            error = "--page-numbers-at takes center or right";
    }
    return true;
}

// Help lines for the layout options, indented to line up with the rest of the usage text.
const char* const kLayoutUsage =
    R"(      --align POS         where each image sits in its cell: top-left (default), top,
                          top-right, left, center, right, bottom-left, bottom, bottom-right
      --orientation O     portrait | landscape | auto: each page turned to suit its first image
      --margin LEN        the same margin on every side, with a unit: 1cm, 0.5in, 10mm, 12pt
      --margins T,R,B,L   a margin for each side: top, right, bottom, left
      --caption WHAT      a line under each image: name, stem (name without extension),
                          number (its running number) or none
      --caption-size PT   caption size, 4..72 points (default 10)
      --page-numbers PAT  a page number at the bottom: {n} the page, {N} the page count,
                          e.g. "{n} / {N}" or "Page {n} of {N}"
      --page-numbers-at P center (default) | right
      --bookmarks         an outline item per input file, shown when the document opens
)";

} // namespace zembrask::cli

/*
 * Reads and writes the text values of profile files. Each parser trims spaces, tabs and line
 * breaks, then accepts the whole remaining text or returns no value, so trailing junk is never
 * half-read. Integers and reals go through std::from_chars, which does not depend on the locale.
 * Reals also take a comma as separator and are written back with a point.
 */
#include "conversion/profile_values.h"

#include <charconv>
#include <cmath>

namespace zembrask::conversion {

namespace {

std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsLower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<bool> ParseProfileBool(std::string_view text) {
    text = Trim(text);
    if (EqualsLower(text, "true"))
        return true;
    if (EqualsLower(text, "false"))
        return false;
    // A whole number of any size: only whether it is zero matters.
    std::size_t i = (!text.empty() && text.front() == '-') ? 1 : 0;
    // A lone "-" or empty text is no number. "-000" reads as false and "12" as true; the digits
    // are only tested for zero, so no length overflows.
    if (i == text.size())
        return std::nullopt;
    bool zero = true;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        zero = zero && text[i] == '0';
    }
    return !zero;
}

std::optional<int> ParseProfileInt(std::string_view text) {
    text = Trim(text);
    int value = 0;
    // from_chars rejects a leading '+' and reports a value beyond int as an error, so
    // "99999999999" gives no value.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseProfileReal(std::string_view text) {
    std::string copy(Trim(text));
    for (char& c : copy)
        if (c == ',')
            c = '.';
    double value = 0;
    auto [end, ec] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    // from_chars also reads "inf" and "nan", which isfinite turns away; "3,5" reaches here as
    // "3.5" and gives 3.5.
    if (copy.empty() || ec != std::errc() || end != copy.data() + copy.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatProfileReal(double value) {
    // Negative zero compares equal to 0, so it is written "0" too.
    if (!std::isfinite(value) || value == 0)
        return "0";
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    if (ec != std::errc())
        return "0";
    return std::string(text, end);
}

} // namespace zembrask::conversion

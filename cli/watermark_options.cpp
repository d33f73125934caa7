/*
 * Turns the watermark options of the command line into a TWatermarkOptions, checks them, and
 * writes them into a settings model. ParseWatermarkOption is given one argument at a time: it
 * recognises ten option names, takes the value that follows and sets error when that value is
 * wrong. A rejected value can still be left in its field, so error has to be checked before the
 * options are used. CheckWatermarkOptions refuses text together with a picture.
 * ApplyWatermarkOptions changes only the settings whose options were given, so everything else
 * keeps what the model already held.
 */
#include "cli/watermark_options.h"

#include "cli/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace zembrask::cli {

using namespace conversion;

namespace {

// Beyond this a font dialog offers no size.
constexpr int kMaxPointSize = 1638;

// "bold,italic" and so on; "regular" for none.
std::optional<int> Style(std::string_view text) {
    // "regular" is accepted only on its own; mixed with other words it fails the word match below.
    // For example "bold,italic" gives fsBold | fsItalic.
    if (text == "regular")
        return 0;
    int style = 0;
    // Each pass takes the word before the next comma. For "bold,italic" the first pass ORs bold
    // and cuts "bold,", and the second finds no comma and returns.
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view word = text.substr(0, comma);
        if (word == "bold")
            style |= fsBold;
        else if (word == "italic")
            style |= fsItalic;
        else if (word == "underline")
            style |= fsUnderline;
        else if (word == "strikeout")
            style |= fsStrikeOut;
        else
            return std::nullopt;
        if (comma == std::string_view::npos)
            return style;
        text.remove_prefix(comma + 1);
        // A trailing comma, as in "bold,", is refused. An empty word between two commas fails the
        // word match instead.
        if (text.empty())
            return std::nullopt;
    }
    // Reached only when the text was empty from the start.
    return std::nullopt;
}

// #RRGGBB as the window system's 0x00BBGGRR.
std::optional<int> Color(std::string_view text) {
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    unsigned rgb = 0;
    // Base 16 must consume all six digits. For example "#12345G" stops early and is refused.
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    if (ec != std::errc() || end != text.data() + 7)
        return std::nullopt;
    // Red moves to the low byte. For example #FF8000 gives r 0xFF, g 0x80, b 0 and returns
    // 0x000080FF.
    const unsigned r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return int(r | (g << 8) | (b << 16));
}

// Only these exact lower-case abbreviations are accepted.
std::optional<TUnit> Unit(std::string_view text) {
    if (text == "in")
        return TUnit::unInches;
    if (text == "cm")
        return TUnit::unCentimeters;
    if (text == "mm")
        return TUnit::unMillimeters;
    return std::nullopt;
}

// "X,Y" is split at the first comma. For example "1.5,2" sets offsetX 1.5 and offsetY 2. Both are
// set together or neither is changed.
bool Offset(std::string_view text, TWatermarkOptions& o) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    auto x = ParseNumber(text.substr(0, comma)), y = ParseNumber(text.substr(comma + 1));
    if (!x || !y || *x < 0 || *y < 0)
        return false;
    o.offsetX = *x;
    o.offsetY = *y;
    return true;
}

} // namespace

bool ParseWatermarkOption(const std::vector<std::string>& args, std::size_t& i,
                          TWatermarkOptions& o, std::string& error) {
    static constexpr std::string_view kNames[] = {
        "--watermark-text",  "--watermark-font",  "--watermark-size", "--watermark-style",
        "--watermark-color", "--watermark-image", "--opacity",        "--rotation",
        "--offset",          "--offset-unit"};
    const std::string& a = args[i];
    // Any other argument is left untouched with i unchanged, so the caller can try its own options
    // on it.
    if (std::find(std::begin(kNames), std::end(kNames), a) == std::end(kNames))
        return false;
    // A recognised option with no value still returns true, with error set and i not advanced.
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return true;
    }
    const std::string& v = args[++i];
    // fail only records the message; the assignments after it still run.
    auto fail = [&](const char* what) { error = a + " takes " + what; };
    if (a == "--watermark-text") {
        if (v.empty())
            fail("a text that is not empty");
        o.text = v;
    } else if (a == "--watermark-font") {
        if (v.empty())
            fail("a font family name");
        o.font = v;
    } else if (a == "--watermark-size") {
        // The parsed number is stored before its range is checked, so a size of 0 stays in o.size
        // next to the error.
        o.size = ParseInt(v);
        if (!o.size || *o.size < 1 || *o.size > kMaxPointSize)
            fail("1..1638 points");
    } else if (a == "--watermark-style") {
        // The assignment happens inside the test, so a refused style also leaves o.style empty.
        if (!(o.style = Style(v)))
            fail("regular, or bold, italic, underline and strikeout joined by commas");
    } else if (a == "--watermark-color") {
        if (!(o.color = Color(v)))
            fail("a colour as #RRGGBB");
    } else if (a == "--watermark-image") {
        if (v.empty())
            fail("a picture file");
        o.image = v;
    } else if (a == "--opacity") {
        o.opacity = ParseNumber(v);
        if (!o.opacity || *o.opacity < 0 || *o.opacity > 100)
            fail("0..100 percent");
    } else if (a == "--rotation") {
        o.rotation = ParseNumber(v);
        if (!o.rotation || *o.rotation < -90 || *o.rotation > 90)
            fail("-90..90 degrees");
    } else if (a == "--offset") {
        if (!Offset(v, o))
            fail("X,Y: two numbers of 0 or more, in the offset unit");
    } else if (a == "--offset-unit") {
        if (!(o.offsetUnit = Unit(v)))
            fail("in, cm or mm");
    }
    // True for every recognised option; the caller learns about a bad value only from error.
    return true;
}

std::string CheckWatermarkOptions(const TWatermarkOptions& o) {
    if (o.text && o.image)
        return "--watermark-text and --watermark-image exclude each other: a watermark is "
               "one text or one picture";
    return {};
}

void ApplyWatermarkOptions(const TWatermarkOptions& o, TSettingsModel& model) {
    // Opacity, rotation and the offsets change a watermark's settings but do not turn watermarks
    // on by themselves.
    const bool textual = o.text || o.font || o.size || o.style || o.color;
    if (textual || o.image) {
        model.SetWatermarkEnabled(true);
        // A picture selects picture mode; only text, font, size, style or colour selects text
        // mode.
        model.SetWatermarkMode(o.image ? TWatermarkMode::wmImage : TWatermarkMode::wmText);
    }
    if (o.text)
        model.SetWatermarkText(*o.text);
    if (o.image)
        model.SetWatermarkImagePath(*o.image);
    // Starts from the model's current font so that an option left out keeps its value.
    // SetWatermarkFont runs only if something really changed.
    TWatermarkFont font = model.Settings().watermark.font;
    if (o.font)
        font.name = *o.font;
    if (o.size)
        font.size = *o.size;
    if (o.style)
        font.style = *o.style;
    if (o.color)
        font.color = *o.color;
    if (font != model.Settings().watermark.font)
        model.SetWatermarkFont(font);
    if (o.opacity)
        model.SetWatermarkOpacity(*o.opacity);
    if (o.rotation)
        model.SetWatermarkRotation(*o.rotation);
    if (o.offsetUnit)
        model.SetWatermarkOffsetUnit(*o.offsetUnit);
    // Offset sets offsetX and offsetY together, so offsetY is present whenever offsetX is.
    if (o.offsetX) {
        model.SetWatermarkOffsetLeft(*o.offsetX);
        model.SetWatermarkOffsetTop(*o.offsetY);
    }
}

const char* const kWatermarkUsage =
    R"(      --watermark-text TEXT    a text watermark on every page, on top of the images
      --watermark-font FAMILY  its font (default Tahoma, or what fontconfig puts for it)
      --watermark-size PT      its size in points, 1..1638
      --watermark-style STYLE  bold,italic,underline,strikeout (any of them) or regular
      --watermark-color #RRGGBB
      --watermark-image FILE   a picture watermark instead, at its size at 96 dpi
                          (any of these six turns watermarks on)
      --opacity PCT       of the watermark, 0..100 (100: opaque)
      --rotation DEG      of a text watermark, -90..90, counter-clockwise
      --offset X,Y        the watermark's distance from the page's top-left corner
      --offset-unit UNIT  of --offset: in (the default), cm or mm
)";

} // namespace zembrask::cli

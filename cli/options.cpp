/*
 * Turns the program's arguments into TCliOptions in one pass. Plain words become inputs. Each
 * option either sets a field directly or appends a closure to the ordered changes list, so no
 * TSettingsModel is touched while parsing. Options not matched here are offered in turn to the
 * layout, security and watermark parsers. The first error stops the loop, and the watermark
 * options are then checked as a whole. UsageText joins this file's lines with the usage lines of
 * those three option groups.
 */
#include "cli/options.h"

#include "cli/layout_options.h"
#include "cli/number_text.h"
#include "conversion/page_sizes.h"
#include "conversion/units.h"

#include <charconv>
#include <cmath>

namespace zembrask::cli {

using namespace conversion;

namespace {

// std::to_chars gives the shortest text that reads back as the same double, so 0.5 prints as 0.5,
// not 0.500000; on failure the text is empty.
std::string FormatBound(double value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

// Moves any callable onto the ordered list, so the list keeps each lambda's captured copies after
// the parsing pass ends.
template <typename F>
void Change(TCliOptions& o, F f) {
    o.changes.push_back(std::move(f));
}

// WIDTHxHEIGHT with a unit: 21x29.7cm, 8.5x11in, 210x297mm.
std::string ParseCustomSize(std::string_view text, TCliOptions& o) {
    // Each suffix is matched only at the end of the text. In "210x297mm" the cm test fails and mm
    // leaves "210x297". The text must be longer than its suffix, so a bare "cm" matches none.
    const std::pair<std::string_view, TUnit> units[] = {
        {"cm", TUnit::unCentimeters}, {"mm", TUnit::unMillimeters}, {"in", TUnit::unInches}};
    for (auto [suffix, unit] : units) {
        if (text.size() <= suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
            continue;
        std::string_view size = text.substr(0, text.size() - suffix.size());
        std::size_t x = size.find('x');
        // Text without an x gives no numbers. find takes the first x, so "1x2x3cm" leaves "2x3"
        // for the height, which ParseNumber refuses.
        auto w = x == std::string_view::npos ? std::nullopt : ParseNumber(size.substr(0, x));
        auto h = x == std::string_view::npos ? std::nullopt : ParseNumber(size.substr(x + 1));
        // A bad number leaves the loop instead of trying the other suffixes, since the text ends
        // in only one of them, and falls to the unknown-size message.
        if (!w || !h)
            break;
        // Both sides are checked against the unit's bounds before any change is queued, and the
        // message gives the bounds in the same unit as the value.
        TBounds b = PageSizeBounds(unit);
        if (*w < b.minimum || *w > b.maximum || *h < b.minimum || *h > b.maximum)
            return "page size out of range: each side " + FormatBound(b.minimum) + ".." +
                   FormatBound(b.maximum) + std::string(suffix);
        // unit = unit copies the structured binding, which a lambda cannot capture by name before
        // C++20.
        o.changes.push_back([unit = unit, w = *w, h = *h](TSettingsModel& m) {
            m.SetSizeMode(TPageSizeMode::psmCustom);
            m.SetPageUnit(unit);
            m.SetPageWidth(w);
            m.SetPageHeight(h);
        });
        return {};
    }
    return "unknown page size \"" + std::string(text) +
           "\" (a predefined name, or WIDTHxHEIGHT with cm, mm or in)";
}

std::string ParsePageSize(std::string_view text, TCliOptions& o) {
    // image is tested before the list lookup, so a page-size list entry of that name would never
    // be reached.
    if (text == "image") {
        Change(o, [](TSettingsModel& m) { m.SetSizeMode(TPageSizeMode::psmImage); });
        return {};
    }
    // A name from the page-size list is preferred; only text the list does not know is tried as
    // WIDTHxHEIGHT.
    if (auto index = FindPredefinedPageSize(text)) {
        o.changes.push_back([i = *index](TSettingsModel& m) {
            m.SetSizeMode(TPageSizeMode::psmPredefined);
            m.SelectPredefinedSize(i);
        });
        return {};
    }
    return ParseCustomSize(text, o);
}

// "3x2" gives 3 rows and 2 columns. "3x" and "x2" fail because ParseInt refuses empty text, and
// "0x2" or "11x1" fail the 1..10 range.
std::string ParseGrid(std::string_view text, TCliOptions& o) {
    std::size_t x = text.find('x');
    auto r = x == std::string_view::npos ? std::nullopt : ParseInt(text.substr(0, x));
    auto c = x == std::string_view::npos ? std::nullopt : ParseInt(text.substr(x + 1));
    if (!r || !c || *r < 1 || *r > 10 || *c < 1 || *c > 10)
        return "--grid takes ROWSxCOLUMNS, each 1..10";
    o.changes.push_back([r = *r, c = *c](TSettingsModel& m) {
        m.SetRowCount(r);
        m.SetColumnCount(c);
    });
    return {};
}

} // namespace

TParseResult ParseCommandLine(const std::vector<std::string>& args) {
    TParseResult result;
    TCliOptions& o = result.options;
    // Once -- is seen, every later word is an input, even one starting with -.
    bool onlyInputs = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty word and a lone "-" count as inputs, not options.
        if (onlyInputs || a.empty() || a[0] != '-' || a == "-") {
            o.inputs.push_back(a);
            continue;
        }
        // Takes the next word as the value whatever it looks like, so "-o --help" gives the output
        // path "--help". At the end of args it sets the error and returns false, and each caller
        // then breaks.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--") {
            onlyInputs = true;
        } else if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "-o" || a == "--output") {
            if (!value(v))
                break;
            Change(o, [v](TSettingsModel& m) { m.SetSavePath(v); });
        } else if (a == "-p" || a == "--profile") {
            if (!value(v))
                break;
            // Kept as fields rather than queued as changes; a second --profile replaces the first.
            o.profile = v;
        } else if (a == "--save-profile") {
            if (!value(v))
                break;
            o.saveProfile = v;
        } else if (a == "--individual") {
            Change(o, [](TSettingsModel& m) { m.SetOutputMode(TOutputMode::omMultiPDF); });
        } else if (a == "--if-exists") {
            if (!value(v))
                break;
            TFileExistMode mode;
            // Only these three lower-case words are accepted; "Overwrite" is a usage error.
            if (v == "overwrite")
                mode = TFileExistMode::femOverwrite;
            else if (v == "timestamp")
                mode = TFileExistMode::femDefaultName;
            else if (v == "ask")
                mode = TFileExistMode::femConfirmation;
            else {
                result.error = "--if-exists takes overwrite, timestamp or ask";
                break;
            }
            Change(o, [mode](TSettingsModel& m) { m.SetFileExistMode(mode); });
        } else if (a == "--page-size") {
            if (!value(v))
                break;
            // The helper returns its error text. Assigning it inside the if keeps it for the
            // caller and stops the loop when it is not empty.
            if (result.error = ParsePageSize(v, o); !result.error.empty())
                break;
        } else if (a == "--portrait" || a == "--landscape") {
            // Both options share one branch; given both, the later queued change comes last.
            TOrientation or_ =
                a == "--portrait" ? TOrientation::orPortrait : TOrientation::orLandscape;
            Change(o, [or_](TSettingsModel& m) { m.SetOrientation(or_); });
        } else if (a == "--grid") {
            if (!value(v))
                break;
            if (result.error = ParseGrid(v, o); !result.error.empty())
                break;
        } else if (a == "--space") {
            if (!value(v))
                break;
            auto px = ParseInt(v);
            if (!px || *px < 0 || *px > 100) {
                result.error = "--space takes 0..100 pixels";
                break;
            }
            Change(o, [px = *px](TSettingsModel& m) { m.SetAroundSpace(px); });
        } else if (a == "--fit") {
            // --fit only turns auto fit on, while --scale turns it off and sets the percentage.
            // With "--scale 50 --fit", auto fit ends on with scale 50 still set.
            Change(o, [](TSettingsModel& m) { m.SetAutoFit(true); });
        } else if (a == "--scale") {
            if (!value(v))
                break;
            auto pct = ParseNumber(v);
            // 0 passes the range check, and fractions such as 37.5 are taken.
            if (!pct || *pct < 0 || *pct > 100) {
                result.error = "--scale takes 0..100 percent";
                break;
            }
            Change(o, [pct = *pct](TSettingsModel& m) {
                m.SetAutoFit(false);
                m.SetScale(pct);
            });
        } else if (a == "--no-split") {
            Change(o, [](TSettingsModel& m) { m.SetSplitFrames(false); });
        } else if (a == "--no-rotate") {
            Change(o, [](TSettingsModel& m) { m.SetAutoRotate(false); });
        } else if (a == "--full-resolution") {
            Change(o, [](TSettingsModel& m) { m.SetFullResolution(true); });
        } else if (a == "--pdfa") {
            Change(o, [](TSettingsModel& m) { m.SetPdfA(true); });
        } else if (a == "--resolution") {
            if (!value(v))
                break;
            auto ppi = ParseInt(v);
            if (!ppi || *ppi < 72 || *ppi > 1200) {
                result.error = "--resolution takes 72..1200 pixels per inch";
                break;
            }
            Change(o, [ppi = *ppi](TSettingsModel& m) {
                m.SetResolutionForImages(true);
                m.SetResolution(ppi);
            });
        } else if (a == "--quality") {
            if (!value(v))
                break;
            // auto becomes 0, which the model receives as the quality. A literal "0" also parses
            // to 0 but fails, because v is not "auto".
            auto q = v == "auto" ? std::optional<int>(0) : ParseInt(v);
            if (!q || *q > 100 || (*q < 1 && v != "auto")) {
                result.error = "--quality takes 1..100 or auto";
                break;
            }
            Change(o, [q = *q](TSettingsModel& m) { m.SetJpegQuality(q); });
        } else if (a == "--title" || a == "--subject" || a == "--author" || a == "--keywords") {
            if (!value(v))
                break;
            // Picks a pointer to the matching member setter, called through .*, so the four
            // options share one lambda; each one also turns document information on.
            auto setter = a == "--title"     ? &TSettingsModel::SetTitle
                          : a == "--subject" ? &TSettingsModel::SetSubject
                          : a == "--author"  ? &TSettingsModel::SetAuthor
                                             : &TSettingsModel::SetKeywords;
            Change(o, [setter, v](TSettingsModel& m) {
                m.SetAddInfo(true);
                (m.*setter)(v);
            });
        } else if (a == "--ocr") {
            if (!value(v))
                break;
            // Only the shape is checked. Empty text, a + at either end or "++" fail, so "eng+deu"
            // passes and "eng+" does not. The codes themselves are not checked here.
            if (v.empty() || v.front() == '+' || v.back() == '+' ||
                v.find("++") != std::string::npos) {
                result.error = "--ocr takes LANG[+LANG...], e.g. eng+deu";
                break;
            }
            // Kept on the options as given, as well as queued as a model change.
            o.recognitionLanguages = v;
            Change(o, [v](TSettingsModel& m) {
                m.SetRecognitionEnabled(true);
                m.SetRecognitionLanguages(v);
            });
        } else if (a == "--ocr-rotate") {
            Change(o, [](TSettingsModel& m) { m.SetRecognitionTurnUpright(true); });
        } else if (a == "--ocr-deskew") {
            Change(o, [](TSettingsModel& m) { m.SetRecognitionStraighten(true); });
        } else if (a == "--ocr-text") {
            if (!value(v))
                break;
            o.recognisedTextFile = v;
        } else if (a == "--list-ocr-languages") {
            o.listRecognitionLanguages = true;
        } else if (a == "--skip-unreadable") {
            o.skipUnreadable = true;
        } else if (a == "--progress") {
            // --progress and --quiet clear each other, so the later one decides.
            o.progress = true;
            o.quiet = false;
        } else if (a == "--quiet") {
            o.quiet = true;
            o.progress = false;
        } else if (ParseLayoutOption(args, i, o.changes, result.error)) {
            if (!result.error.empty())
                break;
        } else if (ParseSecurityOption(args, i, o.security, result.error)) {
            if (!result.error.empty())
                break;
        } else if (ParseWatermarkOption(args, i, o.watermark, result.error)) {
            if (!result.error.empty())
                break;
        } else {
            result.error = "unknown option " + a;
            break;
        }
    }
    // The watermark options are checked together only when no earlier error exists, so the first
    // usage error is the one reported.
    if (result.error.empty())
        result.error = CheckWatermarkOptions(o.watermark);
    return result;
}

// Built from this file's lines plus the layout, watermark and security parts, in that order.
std::string UsageText() {
    return R"(Usage: zembrask-convert [OPTIONS] INPUT...
Turns image files into PDF documents.

  INPUT                   image files, or folders (the files with an image extension, in
                          natural order: scan2 before scan10; not recursive)
  -o, --output PATH       output path: a .pdf file, or a folder for time-stamped names
  -p, --profile FILE      start from this profile (default: the built-in default profile)
      --save-profile FILE write the effective settings as a profile, then go on
      --individual        one PDF per page (default: one PDF)
      --if-exists MODE    overwrite | timestamp | ask
      --page-size SIZE    a name of the page-size list (A4, "Letter paper", Ledger ...),
                          a short name: letter, legal, ledger, tabloid, a3, a4, a5, b4, b5,
                          executive (any letter case), or WIDTHxHEIGHT with a unit:
                          21x29.7cm, 8.5x11in, 210x297mm, or image: each page the size
                          of its image at its resolution (only with a 1x1 grid)
      --portrait | --landscape
      --grid RxC          rows x columns, 1..10 each
      --space PX          around space, 0..100 pixels of 1/96 inch
      --fit | --scale PCT auto fit, or scale in percent (0..100)
      --no-split          keep each file one image: no split of animated GIFs and WebPs,
                          TIFF and DCX pages, DICOM frames or HEIF collections
      --no-rotate         do not turn images by their orientation tag
      --skip-unreadable   leave out images that cannot be read (each is named with the
                          reason) instead of stopping the conversion
      --full-resolution   keep every image's own pixels: JPEGs copied unchanged (turned by
                          the page, not re-encoded), others lossless; the layout stays the same
      --resolution PPI    resample images to PPI (72..1200) pixels per inch of their printed
                          size, never above their own pixels (default: 96)
      --quality Q         JPEG quality of the page images, 1..100, or auto: 100 when fitted,
                          90 with --scale (default: the profile's, else auto)
      --title T --subject S --author A --keywords K   (any of them turns document information on)
      --pdfa              write PDF/A-2b for archiving (it cannot be encrypted)
      --ocr LANG[+LANG...]   make the text searchable: recognise it in these languages
                          (Tesseract codes: eng, deu, eng+deu; --list-ocr-languages)
      --ocr-rotate        turn pages upright (by 90, 180 or 270 degrees) as their text reads
      --ocr-deskew        straighten slightly turned pages before recognising them
      --ocr-text FILE     also write the recognised text to FILE (UTF-8, a form feed
                          between pages)
      --list-ocr-languages   print the installed recognition languages and stop
)" + std::string(kLayoutUsage) +
           std::string(kWatermarkUsage) + std::string(kSecurityUsage) +
           R"(      --progress | --quiet
  -h, --help | --version

Prints the path of every PDF written. Exit status: 0 when every document was written,
1 when the conversion failed, 2 for a usage error, when no input image remains or when the
output path is one of the inputs; 130 or 143 when stopped by SIGINT or SIGTERM.
)";
}

} // namespace zembrask::cli

/*
 * Reads and writes conversion profiles as XML through pugixml. Loading parses the bytes, then for
 * each of five named groups found under the root it gives a reader over that group's direct
 * children to a loader, which pushes values into the settings model through its setters. Values
 * that are absent, unparsable or out of range keep the model's value or fall back to a stated
 * default. Saving reopens the existing file when it parses and is within the size limit, so
 * unknown elements and comments survive, then rewrites each known element's text; otherwise it
 * starts a fresh document.
 */
#include "conversion/profile_file.h"

#include "conversion/encrypt_algorithm_codes.h"
#include "conversion/page_sizes.h"
#include "conversion/profile_values.h"
#include "platform/replacing_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace zembrask::conversion {

namespace fs = std::filesystem;

namespace {

// 16 << 20 bytes is 16 MiB; on load a larger file is reported unreadable, and on save it is
// replaced by a fresh profile.
constexpr std::uintmax_t kMaxProfileBytes = 16u << 20;

// Declarations, comments, processing instructions and the doctype are kept in the tree, so a
// profile that SaveProfile reopens and writes back keeps them.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration |
                                   pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

// The first element of that name anywhere below the root, depth first.
pugi::xml_node FindGroup(pugi::xml_node root, const char* name) {
    // Returns a null node when nothing matches, which callers test as false.
    return root.find_node([name](pugi::xml_node n) {
        return n.type() == pugi::node_element && std::string_view(n.name()) == name;
    });
}

// Reads the direct children of one group.
class TGroupReader {
public:
    explicit TGroupReader(pugi::xml_node group) : group_(group) {}

    // Reads only the first direct child of that name. child_value gives its first text child, so
    // an element that is present but empty reads as empty text, not nullopt.
    std::optional<std::string> Text(const char* name) const {
        pugi::xml_node n = group_.child(name);
        if (!n)
            return std::nullopt;
        return std::string(n.child_value());
    }
    // Absent elements read as empty text.
    std::string TextOrEmpty(const char* name) const { return Text(name).value_or(""); }
    // nullopt both when the element is absent and when ParseProfileInt gives no value.
    std::optional<int> Int(const char* name) const {
        auto t = Text(name);
        return t ? ParseProfileInt(*t) : std::nullopt;
    }
    std::optional<double> Real(const char* name) const {
        auto t = Text(name);
        return t ? ParseProfileReal(*t) : std::nullopt;
    }
    // absent is returned both for a missing element and for text that ParseProfileBool does not
    // accept.
    bool Bool(const char* name, bool absent) const {
        auto t = Text(name);
        return t ? ParseProfileBool(*t).value_or(absent) : absent;
    }

private:
    pugi::xml_node group_;
};

// True only for a present value in 0..end-1; for example, InRange(v, 3) accepts 0, 1 and 2.
bool InRange(std::optional<int> v, int end) {
    return v && *v >= 0 && *v < end;
}

// Empty text fields are skipped, so a blank title in the file keeps the model's current title.
// Booleans missing from the file are set to false.
void LoadDocInfo(const TGroupReader& g, TSettingsModel& m) {
    if (auto v = g.Int("OutMode"); InRange(v, 2))
        m.SetOutputMode(TOutputMode(*v));
    if (auto v = g.TextOrEmpty("SavePath"); !v.empty())
        m.SetSavePath(v);
    if (auto v = g.Int("FileExistMode"); InRange(v, 3))
        m.SetFileExistMode(TFileExistMode(*v));
    m.SetOpenFolder(g.Bool("CanOpenFolder", false));
    m.SetAddInfo(g.Bool("CanAddInfoToDoc", false));
    if (auto v = g.TextOrEmpty("DocTitle"); !v.empty())
        m.SetTitle(v);
    if (auto v = g.TextOrEmpty("DocSubject"); !v.empty())
        m.SetSubject(v);
    if (auto v = g.TextOrEmpty("DocAuthor"); !v.empty())
        m.SetAuthor(v);
    if (auto v = g.TextOrEmpty("DocKeyword"); !v.empty())
        m.SetKeywords(v);
    m.SetBookmarks(g.Bool("Bookmarks", false));
    m.SetPdfA(g.Bool("PDFA2b", false));
}

// -1 marks a real that is absent or not to be applied.
std::optional<double> RealUnlessMinusOne(const TGroupReader& g, const char* name) {
    auto v = g.Real(name);
    if (v && *v == -1)
        return std::nullopt;
    return v;
}

void LoadPageSetting(const TGroupReader& g, TSettingsModel& m) {
    if (auto v = g.Int("PageSizeMode"); InRange(v, 3))
        m.SetSizeMode(TPageSizeMode(*v));
    // The predefined size as listed, then the orientation turns it when it disagrees (Ledger
    // in landscape stays 17 x 11); a stored width and height are shown as stored after that.
    TOrientation orientation = m.Settings().page.orientation;
    if (auto v = g.Int("PageOrientation"); InRange(v, 3))
        orientation = TOrientation(*v);
    // Orientation is forced to portrait before the size is selected, so the listed width and
    // height are applied as listed; the stored or current orientation is set right after.
    if (auto v = g.Int("PageSizePredefined"); InRange(v, kPredefinedSizeCount)) {
        m.SetOrientation(TOrientation::orPortrait);
        m.SelectPredefinedSize(*v);
    }
    m.SetOrientation(orientation);
    // Either side may be nullopt; SetPageSizeInUnit receives them as they are, together with the
    // stored unit or, failing that, the model's current unit.
    auto width = RealUnlessMinusOne(g, "PageSizeCustWidth");
    auto height = RealUnlessMinusOne(g, "PageSizeCustHeight");
    TUnit unit = m.Settings().page.unit;
    if (auto v = g.Int("PageSizeUnit"); InRange(v, 3))
        unit = TUnit(*v);
    m.SetPageSizeInUnit(unit, width, height);
    // First, as it widens the range the resolution is kept within.
    m.SetResolutionForImages(g.Bool("GraphicResForImages", false));
    // An absent value or -1 leaves the resolution, and likewise the scale below, unchanged.
    if (auto v = RealUnlessMinusOne(g, "GraphicRes"))
        m.SetResolution(*v);
    if (auto v = RealUnlessMinusOne(g, "GraphicScale"))
        m.SetScale(*v);
    // Each missing margin becomes 0, which matches the writer leaving out margins of 0.
    m.SetMargins(g.Real("PageMarginTop").value_or(0), g.Real("PageMarginRight").value_or(0),
                 g.Real("PageMarginBottom").value_or(0), g.Real("PageMarginLeft").value_or(0));
}

void LoadPageLayout(const TGroupReader& g, TSettingsModel& m) {
    // A row or column count that is 0 or absent is skipped. The alignment, caption and page-number
    // place fall back to a default-constructed TLayoutSettings when absent or out of range.
    if (int v = g.Int("PageRowCount").value_or(0); v != 0)
        m.SetRowCount(v);
    if (int v = g.Int("PageColumnCount").value_or(0); v != 0)
        m.SetColumnCount(v);
    m.SetAroundSpace(g.Int("PageAroundSpace").value_or(0));
    m.SetAutoFit(g.Bool("ImageAutoFit", true));
    m.SetSplitFrames(g.Bool("ImageSplitFrame", true));
    m.SetAutoRotate(g.Bool("ImageAutoRotate", true));
    m.SetFullResolution(g.Bool("ImageFullResolution", false));
    // A missing quality passes 0 to the model.
    m.SetJpegQuality(g.Int("ImageJpegQuality").value_or(0));
    const TLayoutSettings absent;
    if (auto v = g.Int("ImageAlign"); InRange(v, 9))
        m.SetCellAlign(TCellAlign(*v));
    else
        m.SetCellAlign(absent.align);
    if (auto v = g.Int("ImageCaption"); InRange(v, 4))
        m.SetCaption(TCaptionMode(*v));
    else
        m.SetCaption(absent.caption);
    m.SetCaptionSize(g.Int("ImageCaptionSize").value_or(absent.captionSize));
    // A missing element clears the page numbers text to empty.
    m.SetPageNumbers(g.TextOrEmpty("PageNumbers"));
    if (auto v = g.Int("PageNumbersAt"); InRange(v, 2))
        m.SetPageNumbersAt(TPageNumberPlace(*v));
    else
        m.SetPageNumbersAt(absent.pageNumbersAt);
    m.SetRecognitionEnabled(g.Bool("TextRecognition", false));
    if (std::string languages = g.TextOrEmpty("TextRecognitionLanguages"); !languages.empty())
        m.SetRecognitionLanguages(languages);
    m.SetRecognitionTurnUpright(g.Bool("TextRecognitionRotate", false));
    m.SetRecognitionStraighten(g.Bool("TextRecognitionDeskew", false));
}

void LoadWatermarks(const TGroupReader& g, TSettingsModel& m) {
    m.SetWatermarkEnabled(g.Bool("AddWatermarks", false));
    if (auto v = g.Int("WatermarksMode"); InRange(v, 2))
        m.SetWatermarkMode(TWatermarkMode(*v));
    m.SetWatermarkText(g.TextOrEmpty("WatermarksText"));
    // The font starts from the model's current font. Each numeric field is overwritten only by a
    // stored value other than -1, and an empty name keeps the current name.
    TWatermarkFont font = m.Settings().watermark.font;
    if (auto v = g.TextOrEmpty("TextFontname"); !v.empty())
        font.name = v;
    auto intUnlessMinusOne = [&](const char* name, int& field) {
        if (auto v = g.Int(name); v && *v != -1)
            field = *v;
    };
    intUnlessMinusOne("TextFontcolor", font.color);
    intUnlessMinusOne("TextFontsize", font.size);
    intUnlessMinusOne("TextFontcharset", font.charset);
    intUnlessMinusOne("TextFontstyle", font.style);
    m.SetWatermarkFont(font);
    m.SetWatermarkImagePath(g.TextOrEmpty("ImageWatermarksPath"));
    // Opacity defaults to 100 and rotation to 0 when absent.
    m.SetWatermarkOpacity(g.Real("WatermarkOpacity").value_or(100));
    m.SetWatermarkRotation(g.Real("WatermarksRotation").value_or(0));
    if (auto v = g.Int("WatermarksOffsetUnits"); InRange(v, 3))
        m.SetWatermarkOffsetUnit(TUnit(*v));
    m.SetWatermarkOffsetLeft(g.Real("WatermarksOffsetLeft").value_or(0));
    m.SetWatermarkOffsetTop(g.Real("WatermarksOffsetTop").value_or(0));
}

void LoadSecurity(const TGroupReader& g, TSettingsModel& m) {
    m.SetSecurityEnabled(g.Bool("EnabledPassword", false));
    m.SetRequireOpenPassword(g.Bool("RequirePassword", false));
    m.SetOpenPassword(g.TextOrEmpty("OpenPassword"));
    m.SetRequirePermissionPassword(g.Bool("RequirePermission", false));
    m.SetPermissionPassword(g.TextOrEmpty("PermissionPassword"));
    m.SetEnableCopy(g.Bool("EnabledCopy", false));
    m.SetEnablePrint(g.Bool("EnabledPrint", false));
    // A code that EncryptAlgorithmOfProfileCode does not map leaves the algorithm unchanged.
    if (auto v = g.Int("EncryptAlogrithm"))
        if (auto algorithm = EncryptAlgorithmOfProfileCode(*v))
            m.SetEncryptAlgorithm(*algorithm);
}

void ApplyDocument(const pugi::xml_document& doc, TSettingsModel& model) {
    pugi::xml_node root = doc.document_element();
    using Loader = void (*)(const TGroupReader&, TSettingsModel&);
    static const std::pair<const char*, Loader> groups[] = {
        {"DocInfo", LoadDocInfo},       {"PageSetting", LoadPageSetting},
        {"PageLayout", LoadPageLayout}, {"Watermarks", LoadWatermarks},
        {"Security", LoadSecurity},
    };
    // Groups are applied in the listed order, each once from the first matching element. A missing
    // group leaves its settings as they are.
    for (const auto& [name, load] : groups)
        if (pugi::xml_node group = FindGroup(root, name))
            load(TGroupReader(group), model);
}

// --- Writing ---

class TGroupWriter {
public:
    // Reuses the first group of that name anywhere in the tree, otherwise appends one directly
    // under root.
    TGroupWriter(pugi::xml_node root, const char* name) {
        group_ = FindGroup(root, name);
        if (!group_)
            group_ = root.append_child(name);
    }
    // Reuses the first child of that name or appends one. Only its text and CDATA children are
    // removed, so comments or nested elements inside it stay. The new text is prepended so that it
    // is the first text child, which is what child_value reads back.
    void Text(const char* name, std::string_view value) {
        pugi::xml_node n = group_.child(name);
        if (!n)
            n = group_.append_child(name);
        // Replace the text, keep any other content of the element.
        for (pugi::xml_node c = n.first_child(); c;) {
            pugi::xml_node next = c.next_sibling();
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                n.remove_child(c);
            c = next;
        }
        if (!value.empty())
            n.prepend_child(pugi::node_pcdata).set_value(std::string(value).c_str());
    }
    void Int(const char* name, int value) { Text(name, std::to_string(value)); }
    // Elements that profiles without them read as their default are left out when default.
    template <typename T, typename Write>
    void Unless(const char* name, const T& value, const T& absent, Write write) {
        // Removes only the first child of that name. For example, margins of 0.0 are dropped from
        // the file, and the loader reads them back as 0 through value_or(0).
        if (value == absent)
            group_.remove_child(name);
        else
            write(*this, name, value);
    }
    void Real(const char* name, double value) { Text(name, FormatProfileReal(value)); }
    void Bool(const char* name, bool value) { Text(name, FormatProfileBool(value)); }

private:
    pugi::xml_node group_;
};

// Each known element is updated in place or appended, except the values that Unless leaves out as
// equal to the loader's default.
void WriteSettings(pugi::xml_node root, const TConversionSettings& s) {
    TGroupWriter d(root, "DocInfo");
    d.Int("OutMode", int(s.general.outputMode));
    d.Text("SavePath", s.general.savePath);
    d.Int("FileExistMode", int(s.general.fileExistMode));
    d.Bool("CanOpenFolder", s.general.openFolder);
    d.Bool("CanAddInfoToDoc", s.general.addInfo);
    d.Text("DocTitle", s.general.title);
    d.Text("DocSubject", s.general.subject);
    d.Text("DocAuthor", s.general.author);
    d.Text("DocKeyword", s.general.keywords);
    const auto boolean = [](TGroupWriter& w, const char* n, bool v) { w.Bool(n, v); };
    const auto integer = [](TGroupWriter& w, const char* n, auto v) { w.Int(n, int(v)); };
    const auto real = [](TGroupWriter& w, const char* n, double v) { w.Real(n, v); };
    const auto text = [](TGroupWriter& w, const char* n, const std::string& v) { w.Text(n, v); };
    // false is left out for both, matching the loader's false default when the element is absent.
    d.Unless("Bookmarks", s.general.bookmarks, false, boolean);
    d.Unless("PDFA2b", s.general.pdfa, false, boolean);

    TGroupWriter p(root, "PageSetting");
    p.Int("PageSizeMode", int(s.page.sizeMode));
    // The predefined index, custom width, height and unit are all written whatever the size mode.
    p.Int("PageSizePredefined", s.page.predefinedIndex);
    p.Real("PageSizeCustWidth", s.page.width);
    p.Real("PageSizeCustHeight", s.page.height);
    p.Int("PageSizeUnit", int(s.page.unit));
    p.Real("GraphicRes", s.page.resolution);
    p.Bool("GraphicResForImages", s.page.resolutionForImages);
    p.Real("GraphicScale", s.page.scale);
    p.Int("PageOrientation", int(s.page.orientation));
    p.Unless("PageMarginTop", s.page.marginTop, 0.0, real);
    p.Unless("PageMarginRight", s.page.marginRight, 0.0, real);
    p.Unless("PageMarginBottom", s.page.marginBottom, 0.0, real);
    p.Unless("PageMarginLeft", s.page.marginLeft, 0.0, real);

    TGroupWriter l(root, "PageLayout");
    l.Int("PageRowCount", s.layout.rows);
    l.Int("PageColumnCount", s.layout.columns);
    l.Int("PageAroundSpace", s.layout.aroundSpace);
    l.Bool("ImageAutoFit", s.layout.autoFit);
    l.Bool("ImageSplitFrame", s.layout.splitFrames);
    l.Bool("ImageAutoRotate", s.layout.autoRotate);
    l.Bool("ImageFullResolution", s.layout.fullResolution);
    l.Int("ImageJpegQuality", s.layout.jpegQuality);
    const TLayoutSettings absent;
    // Compared with a default-constructed TLayoutSettings, the same values the loader falls back
    // to when an element is missing.
    l.Unless("ImageAlign", s.layout.align, absent.align, integer);
    l.Unless("ImageCaption", s.layout.caption, absent.caption, integer);
    l.Unless("ImageCaptionSize", s.layout.captionSize, absent.captionSize, integer);
    l.Unless("PageNumbers", s.layout.pageNumbers, absent.pageNumbers, text);
    l.Unless("PageNumbersAt", s.layout.pageNumbersAt, absent.pageNumbersAt, integer);
    l.Bool("TextRecognition", s.recognition.enabled);
    l.Text("TextRecognitionLanguages", s.recognition.languages);
    l.Bool("TextRecognitionRotate", s.recognition.turnUpright);
    l.Bool("TextRecognitionDeskew", s.recognition.straighten);

    const auto& w = s.watermark;
    TGroupWriter g(root, "Watermarks");
    g.Bool("AddWatermarks", w.enabled);
    g.Int("WatermarksMode", int(w.mode));
    g.Text("WatermarksText", w.text);
    g.Text("TextFontname", w.font.name);
    g.Int("TextFontcolor", w.font.color);
    g.Int("TextFontsize", w.font.size);
    g.Int("TextFontcharset", w.font.charset);
    g.Int("TextFontstyle", w.font.style);
    g.Text("ImageWatermarksPath", w.imagePath);
    g.Real("WatermarkOpacity", w.opacity);
    g.Real("WatermarksRotation", w.rotation);
    g.Int("WatermarksOffsetUnits", int(w.offsetUnit));
    g.Real("WatermarksOffsetLeft", w.offsetLeft);
    g.Real("WatermarksOffsetTop", w.offsetTop);

    // Passwords never go to disk; a profile that holds one is still read.
    TGroupWriter sec(root, "Security");
    sec.Bool("EnabledPassword", s.security.enabled);
    sec.Bool("RequirePassword", s.security.requireOpenPassword);
    // Empty text removes any password text that a reused file held.
    sec.Text("OpenPassword", "");
    sec.Bool("RequirePermission", s.security.requirePermissionPassword);
    sec.Text("PermissionPassword", "");
    sec.Bool("EnabledCopy", s.security.enableCopy);
    sec.Bool("EnabledPrint", s.security.enablePrint);
    sec.Int("EncryptAlogrithm", ProfileCodeOf(s.security.algorithm));
}

// Discards whatever the document held, leaving a UTF-8 declaration and an empty profile root
// element.
void NewProfileDocument(pugi::xml_document& doc) {
    doc.reset();
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child("profile");
}

std::string Serialize(const pugi::xml_document& doc) {
    std::ostringstream out;
    // Tab indentation and UTF-8 output, so the output matches the encoding that SaveProfile writes
    // into the declaration.
    doc.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

} // namespace

TProfileLoadResult LoadProfileFromBytes(std::span<const std::uint8_t> bytes,
                                        TSettingsModel& model) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
    // A missing root element reports psEmpty. Any other parse failure reports the pugixml
    // description and byte offset, for example "... at byte 120".
    if (!parsed) {
        if (parsed.status == pugi::status_no_document_element)
            return {TProfileStatus::psEmpty, "no root element"};
        return {TProfileStatus::psUnreadable,
                std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset)};
    }
    // A tree that parsed but has no root element is also reported as empty. Success returns a
    // default-constructed result.
    if (!doc.document_element())
        return {TProfileStatus::psEmpty, "no root element"};
    ApplyDocument(doc, model);
    return {};
}

TProfileLoadResult LoadProfile(const fs::path& path, TSettingsModel& model) {
    std::error_code ec;
    // A path that is not a regular file, or whose status cannot be read, counts as missing.
    if (!fs::is_regular_file(path, ec))
        return {TProfileStatus::psMissing, {}};
    std::uintmax_t size = fs::file_size(path, ec);
    // The size is checked before the buffer is allocated, so an oversized file is never read into
    // memory.
    if (ec || size > kMaxProfileBytes)
        return {TProfileStatus::psUnreadable, ec ? ec.message() : "file too large"};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read, for example when the file shrinks after its size was taken, reports
    // unreadable.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return {TProfileStatus::psUnreadable, "cannot read the file"};
    return LoadProfileFromBytes(bytes, model);
}

std::string ProfileText(const TConversionSettings& settings) {
    pugi::xml_document doc;
    // Built from a fresh document, so no file on disk is consulted.
    NewProfileDocument(doc);
    WriteSettings(doc.document_element(), settings);
    return Serialize(doc);
}

std::string SaveProfile(const fs::path& path, const TConversionSettings& settings) {
    pugi::xml_document doc;
    std::error_code ec;
    bool kept = false;
    // An existing profile within the size limit that parses and has a root element is updated in
    // place, keeping its other content.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) <= kMaxProfileBytes) {
        kept = doc.load_file(path.c_str(), kParseOptions, pugi::encoding_auto) &&
               doc.document_element();
    }
    // A file that is not a profile we can read is replaced by a fresh one.
    if (!kept)
        NewProfileDocument(doc);
    else if (pugi::xml_node decl = doc.find_child(
                 [](pugi::xml_node n) { return n.type() == pugi::node_declaration; }))
        decl.attribute("encoding").set_value("UTF-8"); // what we write, whatever it said
    WriteSettings(doc.document_element(), settings);
    // Returns the reason text reported by the replacing write.
    return platform::WriteFileReplacing(path, Serialize(doc)).reason;
}

} // namespace zembrask::conversion

/*
 * Builds the built-in default profile as XML text and picks the profile to open at start-up.
 * DefaultProfileText fills the template's one variable line, the save path, from DefaultSettings.
 * PrepareStartupProfile asks GetProfileFolder where profiles live, writes that text there as
 * default.xml when it is absent, and otherwise falls back to the copy beside the program.
 */
#include "conversion/default_profile.h"

#include "conversion/settings_model.h"
#include "platform/replacing_file.h"
#include "platform/special_folders.h"

#include <system_error>

namespace zembrask::conversion {

namespace fs = std::filesystem;

namespace {

// Replaces &, < and > with entities so the text can sit inside an element; quotes pass unchanged
// because the value is never put in an attribute. For example, "a<b&c" becomes "a&lt;b&amp;c".
std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string DefaultProfileText() {
    const std::string savePath = EscapeXml(DefaultSettings().general.savePath);
    // Each entry becomes one line ending in CR LF. The null entry marks the SavePath line, which
    // is built below, and the final empty entry makes the text end with a blank line after
    // </profile>.
    const char* lines[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<profile>",
        "\t<DocInfo>",
        "\t\t<OutMode>0</OutMode>",
        nullptr, // SavePath
        "\t\t<FileExistMode>0</FileExistMode>",
        "\t\t<CanOpenFolder>true</CanOpenFolder>",
        "\t\t<CanAddInfoToDoc>false</CanAddInfoToDoc>",
        "\t\t<DocTitle/>",
        "\t\t<DocSubject/>",
        "\t\t<DocAuthor/>",
        "\t\t<DocKeyword/>",
        "\t</DocInfo>",
        "\t<PageSetting>",
        "\t\t<PageSizeMode>0</PageSizeMode>",
        "\t\t<PageSizePredefined>9</PageSizePredefined>",
        "\t\t<PageSizeCustWidth>8.27</PageSizeCustWidth>",
        "\t\t<PageSizeCustHeight>11.69</PageSizeCustHeight>",
        "\t\t<PageSizeUnit>0</PageSizeUnit>",
        "\t\t<GraphicRes>72</GraphicRes>",
        "\t\t<GraphicScale>100</GraphicScale>",
        "\t\t<PageOrientation>0</PageOrientation>",
        "\t</PageSetting>",
        "\t<PageLayout>",
        "\t\t<PageRowCount>1</PageRowCount>",
        "\t\t<PageColumnCount>1</PageColumnCount>",
        "\t\t<PageAroundSpace>0</PageAroundSpace>",
        "\t\t<ImageAutoFit>true</ImageAutoFit>",
        "\t\t<ImageSplitFrame>true</ImageSplitFrame>",
        "\t</PageLayout>",
        "\t<Watermarks>",
        "\t\t<AddWatermarks>false</AddWatermarks>",
        "\t\t<WatermarksMode>0</WatermarksMode>",
        "\t\t<WatermarksText/>",
        "\t\t<TextFontname>Tahoma</TextFontname>",
        "\t\t<TextFontcolor>0</TextFontcolor>",
        "\t\t<TextFontsize>8</TextFontsize>",
        "\t\t<TextFontcharset>1</TextFontcharset>",
        "\t\t<TextFontstyle>0</TextFontstyle>",
        "\t\t<ImageWatermarksPath/>",
        "\t\t<WatermarkOpacity>100</WatermarkOpacity>",
        "\t\t<WatermarksRotation>0</WatermarksRotation>",
        "\t\t<WatermarksOffsetUnits>0</WatermarksOffsetUnits>",
        "\t\t<WatermarksOffsetLeft>0</WatermarksOffsetLeft>",
        "\t\t<WatermarksOffsetTop>0</WatermarksOffsetTop>",
        "\t</Watermarks>",
        "\t<Security>",
        "\t\t<EnabledPassword>false</EnabledPassword>",
        "\t\t<RequirePassword>false</RequirePassword>",
        "\t\t<OpenPassword/>",
        "\t\t<RequirePermission>false</RequirePermission>",
        "\t\t<PermissionPassword/>",
        "\t\t<EnabledCopy>false</EnabledCopy>",
        "\t\t<EnabledPrint>false</EnabledPrint>",
        "\t\t<EncryptAlogrithm>0</EncryptAlogrithm>",
        "\t</Security>",
        "</profile>",
        "",
    };
    std::string text;
    for (const char* line : lines) {
        // std::string(line) makes both branches of the conditional strings, so the null entry can
        // be replaced by the escaped save path.
        text += line ? std::string(line) : "\t\t<SavePath>" + savePath + "</SavePath>";
        text += "\r\n";
    }
    return text;
}

fs::path GetProfileFolder(const fs::path& exeName) {
    fs::path folder = platform::DocumentsFolder();
    // Without a Documents folder, nothing is created and the program's own folder is used.
    if (folder.empty())
        return exeName.parent_path();
    folder = (folder / "Zembrask").lexically_normal();
    // Parents too: a fresh Linux account may not have its Documents folder yet.
    std::error_code ignored;
    // Errors are ignored, so a folder that cannot be made is still returned; writing into it then
    // fails and PrepareStartupProfile falls back.
    if (!fs::is_directory(folder, ignored))
        fs::create_directories(folder, ignored);
    return folder;
}

std::optional<fs::path> PrepareStartupProfile(const fs::path& exeName) {
    fs::path first = GetProfileFolder(exeName) / "default.xml";
    std::error_code ec;
    // An existing default.xml is never overwritten; if existence cannot be checked, exists gives
    // false and a write is tried.
    if (!fs::exists(first, ec))
        platform::WriteFileReplacing(first,
                                     DefaultProfileText()); // failures fall through to the next
    // This check comes after the write, so it accepts both a file that was already there and one
    // just written; a directory with that name is passed over.
    if (fs::is_regular_file(first, ec))
        return first;
    fs::path second = exeName.parent_path() / "default.xml";
    if (fs::is_regular_file(second, ec))
        return second;
    return std::nullopt;
}

} // namespace zembrask::conversion

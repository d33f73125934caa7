/*
 * Holds the English names of page sizes, image presets, file types and recognition languages,
 * marked with QT_TRANSLATE_NOOP so the translation tools collect them while the strings stay
 * English at run time. The name functions translate a name when it is asked for, in the same
 * context as its mark, and give back any name not in their table unchanged. The span functions
 * hand the English tables to callers that list every entry. Unit names and labels are translated
 * directly, with inches as the case that any other value also reaches.
 */
#include "app/translated_names.h"

#include "conversion/text_recognition.h"

#include <QCoreApplication>

namespace zembrask::app {

namespace {

// The order here is the order TranslatedPageSizeNames gives. Each entry must be spelled exactly as
// the English name looked up, since Lookup compares whole strings.
constexpr const char* kPageSizes[] = {
    QT_TRANSLATE_NOOP("PageSizes", "10x11"),        QT_TRANSLATE_NOOP("PageSizes", "10x14"),
    QT_TRANSLATE_NOOP("PageSizes", "11x17"),        QT_TRANSLATE_NOOP("PageSizes", "12x11"),
    QT_TRANSLATE_NOOP("PageSizes", "15x11"),        QT_TRANSLATE_NOOP("PageSizes", "6 3/4 Letter"),
    QT_TRANSLATE_NOOP("PageSizes", "9x11"),         QT_TRANSLATE_NOOP("PageSizes", "A2"),
    QT_TRANSLATE_NOOP("PageSizes", "A3"),           QT_TRANSLATE_NOOP("PageSizes", "A4"),
    QT_TRANSLATE_NOOP("PageSizes", "A5"),           QT_TRANSLATE_NOOP("PageSizes", "A6"),
    QT_TRANSLATE_NOOP("PageSizes", "B4(ISO)"),      QT_TRANSLATE_NOOP("PageSizes", "B5(ISO)"),
    QT_TRANSLATE_NOOP("PageSizes", "B6(JIS)"),      QT_TRANSLATE_NOOP("PageSizes", "C size sheet"),
    QT_TRANSLATE_NOOP("PageSizes", "D size sheet"), QT_TRANSLATE_NOOP("PageSizes", "E size sheet"),
    QT_TRANSLATE_NOOP("PageSizes", "Executive"),    QT_TRANSLATE_NOOP("PageSizes", "Folio"),
    QT_TRANSLATE_NOOP("PageSizes", "Ledger"),       QT_TRANSLATE_NOOP("PageSizes", "PRC 16K"),
    QT_TRANSLATE_NOOP("PageSizes", "PRC 32K"),      QT_TRANSLATE_NOOP("PageSizes", "Quarto"),
    QT_TRANSLATE_NOOP("PageSizes", "Statement"),    QT_TRANSLATE_NOOP("PageSizes", "Super A"),
    QT_TRANSLATE_NOOP("PageSizes", "Super B"),      QT_TRANSLATE_NOOP("PageSizes", "Tabloid"),
    QT_TRANSLATE_NOOP("PageSizes", "Notepaper"),    QT_TRANSLATE_NOOP("PageSizes", "Envelope"),
    QT_TRANSLATE_NOOP("PageSizes", "Envelope #10"), QT_TRANSLATE_NOOP("PageSizes", "Envelope #11"),
    QT_TRANSLATE_NOOP("PageSizes", "Envelope #12"), QT_TRANSLATE_NOOP("PageSizes", "Envelope #14"),
    QT_TRANSLATE_NOOP("PageSizes", "Envelope #9"),  QT_TRANSLATE_NOOP("PageSizes", "Letter paper"),
    QT_TRANSLATE_NOOP("PageSizes", "Legal paper"),
};

// The context "ImagePresets" must be the same here and in ImagePresetName, or
// QCoreApplication::translate finds no translation.
constexpr const char* kImagePresets[] = {
    QT_TRANSLATE_NOOP("ImagePresets", "Screen (96 ppi)"),
    QT_TRANSLATE_NOOP("ImagePresets", "Print (300 ppi, quality 90)"),
    QT_TRANSLATE_NOOP("ImagePresets", "Archive (full resolution)"),
    QT_TRANSLATE_NOOP("ImagePresets", "Small (150 ppi, quality 75)"),
};

// File type names as TranslatedFileTypeNames lists them; FileTypeName translates a name only when
// it matches an entry exactly.
constexpr const char* kFileTypes[] = {
    QT_TRANSLATE_NOOP("FileTypes", "Common Graphic Files"),
    QT_TRANSLATE_NOOP("FileTypes", "All Files"),
    QT_TRANSLATE_NOOP("FileTypes", "TIFF Bitmap"),
    QT_TRANSLATE_NOOP("FileTypes", "CompuServe Bitmap"),
    QT_TRANSLATE_NOOP("FileTypes", "JPEG Bitmap"),
    QT_TRANSLATE_NOOP("FileTypes", "PaintBrush"),
    QT_TRANSLATE_NOOP("FileTypes", "Windows Bitmap"),
    QT_TRANSLATE_NOOP("FileTypes", "Raw Bitmap"),
    QT_TRANSLATE_NOOP("FileTypes", "Windows Icon"),
    QT_TRANSLATE_NOOP("FileTypes", "Windows Cursor"),
    QT_TRANSLATE_NOOP("FileTypes", "Portable Network Graphics"),
    QT_TRANSLATE_NOOP("FileTypes", "DICOM Bitmap"),
    QT_TRANSLATE_NOOP("FileTypes", "Windows Metafile"),
    QT_TRANSLATE_NOOP("FileTypes", "Enhanced Windows Metafile"),
    QT_TRANSLATE_NOOP("FileTypes", "Targa Bitmap"),
    QT_TRANSLATE_NOOP("FileTypes", "Portable Pixmap, GrayMap, BitMap"),
    QT_TRANSLATE_NOOP("FileTypes", "Wireless Bitmap"),
    QT_TRANSLATE_NOOP("FileTypes", "JPEG2000"),
    QT_TRANSLATE_NOOP("FileTypes", "JPEG2000 Code Stream"),
    QT_TRANSLATE_NOOP("FileTypes", "PostScript Level 2"),
    QT_TRANSLATE_NOOP("FileTypes", "Adobe PDF"),
    QT_TRANSLATE_NOOP("FileTypes", "Multipage PCX"),
    QT_TRANSLATE_NOOP("FileTypes", "Camera RAW"),
    QT_TRANSLATE_NOOP("FileTypes", "Photoshop PSD"),
    QT_TRANSLATE_NOOP("FileTypes", "Microsoft HD Photo"),
    QT_TRANSLATE_NOOP("FileTypes", "WebP Image"),
    QT_TRANSLATE_NOOP("FileTypes", "HEIF Image"),
    QT_TRANSLATE_NOOP("FileTypes", "AVIF Image"),
    QT_TRANSLATE_NOOP("FileTypes", "JPEG XL Image"),
    QT_TRANSLATE_NOOP("FileTypes", "Video for Windows"),
    QT_TRANSLATE_NOOP("FileTypes", "Mpeg"),
    QT_TRANSLATE_NOOP("FileTypes", "Windows Media Video"),
};

// Tesseract's codes with the English names the core gives them.
constexpr const char* kLanguages[][2] = {
    {"ara", QT_TRANSLATE_NOOP("Languages", "Arabic")},
    {"ces", QT_TRANSLATE_NOOP("Languages", "Czech")},
    {"chi_sim", QT_TRANSLATE_NOOP("Languages", "Chinese (simplified)")},
    {"chi_tra", QT_TRANSLATE_NOOP("Languages", "Chinese (traditional)")},
    {"dan", QT_TRANSLATE_NOOP("Languages", "Danish")},
    {"deu", QT_TRANSLATE_NOOP("Languages", "German")},
    {"ell", QT_TRANSLATE_NOOP("Languages", "Greek")},
    {"eng", QT_TRANSLATE_NOOP("Languages", "English")},
    {"est", QT_TRANSLATE_NOOP("Languages", "Estonian")},
    {"fin", QT_TRANSLATE_NOOP("Languages", "Finnish")},
    {"fra", QT_TRANSLATE_NOOP("Languages", "French")},
    {"heb", QT_TRANSLATE_NOOP("Languages", "Hebrew")},
    {"hin", QT_TRANSLATE_NOOP("Languages", "Hindi")},
    {"hrv", QT_TRANSLATE_NOOP("Languages", "Croatian")},
    {"hun", QT_TRANSLATE_NOOP("Languages", "Hungarian")},
    {"ita", QT_TRANSLATE_NOOP("Languages", "Italian")},
    {"jpn", QT_TRANSLATE_NOOP("Languages", "Japanese")},
    {"kor", QT_TRANSLATE_NOOP("Languages", "Korean")},
    {"lav", QT_TRANSLATE_NOOP("Languages", "Latvian")},
    {"lit", QT_TRANSLATE_NOOP("Languages", "Lithuanian")},
    {"nld", QT_TRANSLATE_NOOP("Languages", "Dutch")},
    {"nor", QT_TRANSLATE_NOOP("Languages", "Norwegian")},
    {"pol", QT_TRANSLATE_NOOP("Languages", "Polish")},
    {"por", QT_TRANSLATE_NOOP("Languages", "Portuguese")},
    {"ron", QT_TRANSLATE_NOOP("Languages", "Romanian")},
    {"rus", QT_TRANSLATE_NOOP("Languages", "Russian")},
    {"slk", QT_TRANSLATE_NOOP("Languages", "Slovak")},
    {"spa", QT_TRANSLATE_NOOP("Languages", "Spanish")},
    {"swe", QT_TRANSLATE_NOOP("Languages", "Swedish")},
    {"tur", QT_TRANSLATE_NOOP("Languages", "Turkish")},
};

// `english` translated in `context` when the table has it, else as it is.
QString Lookup(const char* context, std::span<const char* const> table, std::string_view english) {
    // A linear search comparing the characters of each entry with `english`, so case and spaces
    // count: "a4" matches nothing and comes back as "a4".
    for (const char* name : table)
        if (english == name)
            return QCoreApplication::translate(context, name);
    // Copies exactly `english.size()` bytes read as UTF-8, so the view needs no terminating zero.
    return QString::fromUtf8(english.data(), qsizetype(english.size()));
}

} // namespace

QString PageSizeName(std::string_view english) {
    return Lookup("PageSizes", kPageSizes, english);
}

// Centimetres and millimetres have their own texts; unInches breaks out to the shared return
// below.
QString TranslatedUnitName(conversion::TUnit unit) {
    switch (unit) {
    case conversion::TUnit::unCentimeters:
        return QCoreApplication::translate("Units", "Centimeters");
    case conversion::TUnit::unMillimeters:
        return QCoreApplication::translate("Units", "Millimeters");
    case conversion::TUnit::unInches:
        break;
    }
    return QCoreApplication::translate("Units", "Inchs");
}

// Short labels for values, in the same "Units" context as the names.
QString TranslatedUnitLabel(conversion::TUnit unit) {
    switch (unit) {
    case conversion::TUnit::unCentimeters:
        return QCoreApplication::translate("Units", "cm");
    case conversion::TUnit::unMillimeters:
        return QCoreApplication::translate("Units", "mm");
    case conversion::TUnit::unInches:
        break;
    }
    return QCoreApplication::translate("Units", "Inch");
}

QString ImagePresetName(std::string_view english) {
    return Lookup("ImagePresets", kImagePresets, english);
}

QString FileTypeName(std::string_view english) {
    return Lookup("FileTypes", kFileTypes, english);
}

// Codes match exactly, so "deu" gives the translation of German while "DEU" does not. A code not
// in the table takes the name conversion::LanguageName gives, untranslated.
QString RecognitionLanguageName(const std::string& code) {
    for (const auto& [known, name] : kLanguages)
        if (code == known)
            return QCoreApplication::translate("Languages", name);
    return QString::fromStdString(conversion::LanguageName(code));
}

// The spans point at the static tables, so they stay valid for the whole run. Their strings are
// English and need translating in the matching context.
std::span<const char* const> TranslatedPageSizeNames() {
    return kPageSizes;
}

std::span<const char* const> TranslatedImagePresetNames() {
    return kImagePresets;
}

std::span<const char* const> TranslatedFileTypeNames() {
    return kFileTypes;
}

// Each entry pairs the code with its English name, and the name belongs to the "Languages"
// context.
std::span<const char* const [2]> TranslatedLanguages() { return kLanguages; }

} // namespace zembrask::app

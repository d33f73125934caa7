#pragma once
// The names the core keeps in English (page sizes, units, image presets, file types in the
// open dialogs, recognition languages) in the window's language. Each table lists the
// English names so that lupdate extracts them; a name missing from its table is shown as the
// core gives it.

#include "conversion/settings.h"

#include <QString>
#include <span>
#include <string>
#include <string_view>

namespace zembrask::app {

QString PageSizeName(std::string_view english);
QString TranslatedUnitName(conversion::TUnit unit);  // "Centimeters"
QString TranslatedUnitLabel(conversion::TUnit unit); // "cm", beside a value
QString ImagePresetName(std::string_view english);
QString FileTypeName(std::string_view english);           // a caption of an open dialog's filter
QString RecognitionLanguageName(const std::string& code); // by Tesseract's language code

// The English names each table holds, for the tests that check them against the core's lists.
std::span<const char* const> TranslatedPageSizeNames();
std::span<const char* const> TranslatedImagePresetNames();
std::span<const char* const> TranslatedFileTypeNames();
// Pairs of a language code and its English name.
std::span<const char* const[2]> TranslatedLanguages();

} // namespace zembrask::app

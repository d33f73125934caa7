#pragma once
// Dialog filters in Qt's form ("Name (*.a *.b);;...").

#include "conversion/input_files.h"

#include <QString>
#include <span>

namespace zembrask::app {

QString QtFilterOf(std::span<const conversion::TFileFilter> filters);

// The image formats the image list accepts.
QString ImageFilesFilter();

// The filters of the profile and PDF dialogs.
QString ProfileFilter();
QString PdfFilter();

} // namespace zembrask::app

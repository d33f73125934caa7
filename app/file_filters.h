#pragma once
// Dialog filters in Qt's form ("Name (*.a *.b);;...").

#include <QString>
#include <string_view>

namespace zembrask::app {

// From caption|patterns pairs joined by "|", patterns separated by ";".
QString QtFilterOf(std::string_view pairs);

// The image formats the image list accepts.
QString ImageFilesFilter();

inline const char* kProfileFilter = "Coverter Profile (*.xml)";
inline const char* kPdfFilter = "PDF Document (*.pdf)";

} // namespace zembrask::app

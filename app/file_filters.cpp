/*
 * Formats file-type filters for Qt file dialogs as translated "Caption (*.a *.b)" entries joined
 * with ";;".
 */
#include "app/file_filters.h"

#include "app/translated_names.h"

#include <QCoreApplication>
#include <QStringList>

namespace zembrask::app {

QString QtFilterOf(std::span<const conversion::TFileFilter> filters) {
    QStringList parts;
    for (const conversion::TFileFilter& f : filters) {
        QStringList patterns;
        for (const std::string& p : f.patterns)
            patterns << QString::fromStdString(p);
        // The caption is translated through FileTypeName; the patterns are joined with single
        // spaces.
        parts << QString("%1 (%2)").arg(FileTypeName(f.caption), patterns.join(' '));
    }
    return parts.join(";;");
}

QString ProfileFilter() {
    // Looked up in the "FileTypes" translation context; only the caption is translated, while the
    // pattern stays fixed.
    return QCoreApplication::translate("FileTypes", "Coverter Profile") + " (*.xml)";
}

QString PdfFilter() {
    return QCoreApplication::translate("FileTypes", "PDF Document") + " (*.pdf)";
}

QString ImageFilesFilter() {
    return QtFilterOf(conversion::ImageFileFilters());
}

} // namespace zembrask::app

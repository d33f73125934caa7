#include "app/file_filters.h"

#include <QStringList>

namespace zembrask::app {

QString QtFilterOf(std::span<const conversion::TFileFilter> filters) {
    QStringList parts;
    for (const conversion::TFileFilter& f : filters) {
        QStringList patterns;
        for (const std::string& p : f.patterns)
            patterns << QString::fromStdString(p);
        parts << QString("%1 (%2)").arg(QString::fromStdString(f.caption), patterns.join(' '));
    }
    return parts.join(";;");
}

QString ImageFilesFilter() {
    return QtFilterOf(conversion::ImageFileFilters());
}

} // namespace zembrask::app

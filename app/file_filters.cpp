#include "app/file_filters.h"

#include "imageinput/open_dialog_filter.h"

#include <QStringList>

namespace zembrask::app {

QString QtFilterOf(std::string_view pairs) {
    const QStringList parts =
        QString::fromUtf8(pairs.data(), static_cast<qsizetype>(pairs.size())).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i];
        if (const qsizetype open = caption.indexOf(" ("); open >= 0)
            caption.truncate(open);
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << QString("%1 (%2)").arg(caption.trimmed(), patterns.trimmed());
    }
    return filters.join(";;");
}

QString ImageFilesFilter() {
    return QtFilterOf(image::BuildStrFilter());
}

} // namespace zembrask::app

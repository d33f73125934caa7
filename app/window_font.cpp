/*
 * Sets the application-wide font to 8 points, in DejaVu Sans when the font database lists it,
 * otherwise in the family the application already had.
 */
#include "app/window_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace zembrask::app {

void UseWindowFont(QApplication& app) {
    QFont font = QApplication::font();
    if (QFontDatabase::families().contains("DejaVu Sans"))
        font.setFamily("DejaVu Sans");
    font.setPointSize(8);
    app.setFont(font);
}

} // namespace zembrask::app

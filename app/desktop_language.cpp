#include "app/desktop_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <string_view>

namespace zembrask::app {

namespace {

// lupdate names the contexts of the window's classes without their namespace (it does not
// read `namespace zembrask::app {`), while tr() asks with it.
class TWindowTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        constexpr std::string_view kNamespace = "zembrask::app::";
        if (context && std::string_view(context).starts_with(kNamespace))
            context += kNamespace.size();
        return QTranslator::translate(context, source, disambiguation, n);
    }
};

// The application owns an installed translator and keeps it for its whole life.
void Install(QCoreApplication& app, std::unique_ptr<QTranslator> translator) {
    translator->setParent(&app);
    QCoreApplication::installTranslator(translator.release());
}

} // namespace

QString TranslationsFolder() {
    return QCoreApplication::applicationDirPath() + "/../share/zembrask/translations";
}

void UseDesktopLanguage(QCoreApplication& app) {
    const QLocale locale = QLocale::system();
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        Install(app, std::move(qt));
    auto window = std::make_unique<TWindowTranslator>();
    if (window->load(locale, "zembrask", "_", TranslationsFolder()))
        Install(app, std::move(window));
}

bool UseTranslationFile(QCoreApplication& app, const QString& qmFile) {
    auto window = std::make_unique<TWindowTranslator>();
    if (!window->load(qmFile))
        return false;
    Install(app, std::move(window));
    return true;
}

} // namespace zembrask::app

#pragma once
// The about box: product, version, maker, web and mail links.

#include "app/links.h"

#include <QDialog>
#include <functional>

class QUrl;

namespace zembrask::app {

class TAboutDialog : public QDialog {
    Q_OBJECT
public:
    TAboutDialog(const TLinks& links, std::function<void(const QUrl&)> openUrl, QWidget* parent);
};

} // namespace zembrask::app

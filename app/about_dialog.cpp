/*
 * Builds the about box: an icon beside a grid of product name, version and maker, then website and
 * mail rows, each only when its link is non-empty, and a Close button at the bottom right. The
 * link labels do not open anything themselves. Each one passes its activation to the `openUrl`
 * callback given to the constructor, along with the URL it was built with.
 */
#include "app/about_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zembrask::app {

namespace {

// Both the URL and the shown text are HTML-escaped, so characters such as & or < in them cannot
// break the anchor markup.
QLabel* LinkLabel(const QString& shown, const QUrl& target,
                  const std::function<void(const QUrl&)>& openUrl, QWidget* parent) {
    auto* label = new QLabel(QString("<a href=\"%1\">%2</a>")
                                 .arg(target.toString().toHtmlEscaped(), shown.toHtmlEscaped()),
                             parent);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The href string Qt passes is ignored and the captured QUrl is used instead. `openUrl` is
    // captured by copy because the reference argument does not outlive this call, and the label is
    // the context object, so the connection ends with the label.
    QObject::connect(label, &QLabel::linkActivated, label,
                     [openUrl, target](const QString&) { openUrl(target); });
    return label;
}

} // namespace

TAboutDialog::TAboutDialog(const TLinks& links, std::function<void(const QUrl&)> openUrl,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmAbout");
    setWindowTitle(tr("About"));
    // The size is fixed, so every optional row has to fit within 338 by 183.
    setFixedSize(338, 183);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(":/zembrask.png").pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);

    auto* text = new QGridLayout;
    auto* product = new QLabel("Zembrask", this);
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    product->setFont(bold);
    text->addWidget(product, 0, 0, 1, 2);
    text->addWidget(new QLabel(tr("Version %1").arg("2.0"), this), 1, 0, 1, 2);
    text->addWidget(new QLabel(links.maker, this), 2, 0, 1, 2);
    // A missing website leaves grid row 3 unused; the mail row stays in row 4 either way.
    if (!links.website.isEmpty()) {
        text->addWidget(new QLabel(tr("WebSite:"), this), 3, 0);
        text->addWidget(LinkLabel(links.website, QUrl(links.website), openUrl, this), 3, 1);
    }
    if (!links.mail.isEmpty()) {
        text->addWidget(new QLabel(tr("E-mail:"), this), 4, 0);
        // The "mailto:" scheme is added only to the URL handed to the callback; the label still
        // shows the bare address.
        text->addWidget(LinkLabel(links.mail, QUrl("mailto:" + links.mail), openUrl, this), 4, 1);
    }
    // Column 1 takes the spare width, so the captions in column 0 keep their natural size.
    text->setColumnStretch(1, 1);
    top->addLayout(text, 1);
    layout->addLayout(top);
    // This stretch pushes the Close row down to the dialog's bottom edge.
    layout->addStretch(1);

    auto* close = new QPushButton(tr("Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
}

} // namespace zembrask::app

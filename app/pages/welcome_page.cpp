/*
 * Builds the welcome page: a large greeting, the product name, links that trigger the given New
 * and Open Profile actions, and a row of three colour swatches at the bottom right. A left press
 * on a swatch emits Chosen, which the page forwards as SchemeChosen. The page does not restyle the
 * swatches itself; a caller has to call ShowScheme for the matching swatch to get its accent
 * border.
 */
#include "app/pages/welcome_page.h"

#include "app/pages/action_link.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zembrask::app {

TColorSwatch::TColorSwatch(TColorScheme scheme, QWidget* parent) : QFrame(parent), scheme_(scheme) {
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    switch (scheme) {
    case TColorScheme::csBlue:
        setToolTip(tr("Blue Color Scheme"));
        break;
    case TColorScheme::csSilver:
        setToolTip(tr("Silver Color Scheme"));
        break;
    case TColorScheme::csBlack:
        setToolTip(tr("Black Color Scheme"));
        break;
    }
    // Starts unselected with a grey border, so the swatch has its stylesheet from construction
    // until ShowScheme sets the real selection.
    ShowSelected(false, Qt::gray);
}

void TColorSwatch::ShowSelected(bool selected, const QColor& accent) {
    const QString border =
        selected ? QString("2px solid %1").arg(accent.name()) : QStringLiteral("1px solid gray");
    // The background is always the swatch's own scheme colour; only the border depends on
    // selection and on the accent passed in.
    setStyleSheet(QString("QFrame { background: %1; border: %2; }")
                      .arg(SchemeColors(scheme_).swatch.name(), border));
    // The state is also recorded as the dynamic property "selected", readable through property().
    setProperty("selected", selected);
}

void TColorSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit Chosen(scheme_);
    // Passing the press on keeps QFrame's own handling after the signal.
    QFrame::mousePressEvent(event);
}

TWelcomePage::TWelcomePage(QAction* newProfile, QAction* openProfile, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 20);
    auto* welcome = new QLabel(tr("Welcome"), this);
    QFont big = welcome->font();
    // The greeting is 2.2 times the default point size, for example 9 pt becomes 19.8 pt.
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    welcome->setFont(big);
    layout->addWidget(welcome);
    auto* product = new QLabel("Zembrask", this);
    QFont name = product->font();
    name.setPointSizeF(name.pointSizeF() * 1.5);
    product->setFont(name);
    layout->addWidget(product);
    layout->addSpacing(24);
    layout->addWidget(ActionLink(newProfile, tr("New Profile..."), this), 0, Qt::AlignLeft);
    layout->addWidget(ActionLink(openProfile, tr("Open Profile..."), this), 0, Qt::AlignLeft);
    layout->addStretch(1);

    auto* swatchRow = new QHBoxLayout;
    swatchRow->addStretch(1);
    const TColorScheme order[] = {TColorScheme::csBlue, TColorScheme::csSilver,
                                  TColorScheme::csBlack};
    // `order` must have as many entries as `swatches_` (three), since the loop bound is the
    // array's size.
    for (std::size_t i = 0; i < swatches_.size(); ++i) {
        swatches_[i] = new TColorSwatch(order[i], this);
        connect(swatches_[i], &TColorSwatch::Chosen, this, &TWelcomePage::SchemeChosen);
        swatchRow->addWidget(swatches_[i]);
    }
    layout->addLayout(swatchRow);
}

void TWelcomePage::ShowScheme(TColorScheme scheme) {
    const QColor accent = SchemeColors(scheme).accent;
    // Every swatch is restyled with the chosen scheme's accent, so switching from Blue to Black
    // turns the Blue swatch grey and borders the Black one in Black's accent.
    for (TColorSwatch* s : swatches_)
        s->ShowSelected(s->Scheme() == scheme, accent);
}

} // namespace zembrask::app

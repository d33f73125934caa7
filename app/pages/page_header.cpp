/*
 * Builds the header panel used at the top of the settings pages: a bold title two points larger
 * than the label's default font, above an indented line of description.
 */
#include "app/pages/page_header.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zembrask::app {

QFrame* MakePageHeader(const QString& title, const QString& text, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName("pageHeader");
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(2);
    auto* titleLabel = new QLabel(title, panel);
    titleLabel->setObjectName("pageTitle");
    QFont bold = titleLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    titleLabel->setFont(bold);
    layout->addWidget(titleLabel);
    auto* textLabel = new QLabel(text, panel);
    textLabel->setObjectName("pageText");
    // The 12-pixel left margin indents the description under the title.
    textLabel->setContentsMargins(12, 0, 0, 0);
    layout->addWidget(textLabel);
    return panel;
}

} // namespace zembrask::app

/*
 * Builds a page holding only the header, with a stretch below it so the header stays at the top.
 */
#include "app/pages/plain_page.h"

#include "app/pages/page_header.h"

#include <QVBoxLayout>

namespace zembrask::app {

QWidget* MakePlainPage(const QString& title, const QString& text, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakePageHeader(title, text, page));
    layout->addStretch(1);
    return page;
}

} // namespace zembrask::app

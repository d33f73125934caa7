/*
 * Builds the side panel of flat link buttons, one per settings page, and reports a click as
 * PageChosen with that page's index. The constructor fills links_ keyed by page index. Link looks
 * a button up by index, MarkCurrent bolds the chosen page's button and records the page in
 * current_, and SetLinksEnabled switches every button at once. Welcome and Add Images get no
 * button, so Link returns null for them.
 */
#include "app/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zembrask::app {

TNavigator::TNavigator(QWidget* parent) : QFrame(parent) {
    setObjectName("navigator");
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(2);
    auto* header = new QLabel(tr("Navigator"), this);
    header->setObjectName("navigatorHeader");
    header->setAutoFillBackground(true);
    header->setContentsMargins(10, 6, 10, 6);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    layout->addWidget(header);
    layout->addSpacing(6);
    // QT_TR_NOOP only marks the captions for translation; they are translated when each button is
    // made. The recognition entry has no caption here and gets its text from the tr fallback in
    // the loop.
    const std::pair<int, const char*> pages[] = {{piGeneral, QT_TR_NOOP("General Settings")},
                                                 {piPage, QT_TR_NOOP("Page Settings")},
                                                 {piLayout, QT_TR_NOOP("Layout Settings")},
                                                 {piWatermark, QT_TR_NOOP("Watermark Settings")},
                                                 {piSecurity, QT_TR_NOOP("Security Settings")},
                                                 {piRecognition, nullptr}};
    for (const auto& [page, caption] : pages) {
        auto* link = new QPushButton(caption ? tr(caption) : tr("Text Recognition"), this);
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet("text-align: left; padding: 4px 14px;");
        link->setFocusPolicy(Qt::TabFocus);
        // The page is captured by value, so each button keeps emitting its own index after the
        // loop has moved on.
        connect(link, &QPushButton::clicked, this, [this, p = page] { emit PageChosen(p); });
        layout->addWidget(link);
        links_[page] = link;
    }
    layout->addStretch(1);
}

QPushButton* TNavigator::Link(int page) const {
    auto it = links_.find(page);
    return it == links_.end() ? nullptr : it->second;
}

void TNavigator::MarkCurrent(int page) {
    for (auto& [index, link] : links_) {
        QFont f = link->font();
        f.setBold(index == page);
        link->setFont(f);
    }
    // A page without a button, such as piWelcome or -1, leaves every button normal and sets
    // current_ to -1.
    current_ = Link(page) ? page : -1;
}

void TNavigator::SetLinksEnabled(bool on) {
    for (auto& [index, link] : links_)
        link->setEnabled(on);
}

} // namespace zembrask::app

#include "app/pages/images_page.h"

#include "app/pages/action_link.h"
#include "app/pages/page_header.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zembrask::app {

TImagesPage::TImagesPage(const TActions& actions, QAbstractItemModel* images,
                         QItemSelectionModel* selection, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakePageHeader("Add Images", "Add images to convert", this));

    auto* links = new QHBoxLayout;
    links->setContentsMargins(10, 4, 10, 0);
    links->addWidget(ActionLink(actions.addImages, "Add...", this));
    links->addWidget(ActionLink(actions.remove, "Remove", this));
    links->addWidget(ActionLink(actions.clear, "Clear", this));
    links->addWidget(ActionLink(actions.moveUp, "MoveUp", this));
    links->addWidget(ActionLink(actions.moveDown, "MoveDown", this));
    links->addStretch(1);
    auto* views = new QToolButton(this);
    views->setText("List view");
    views->setAutoRaise(true);
    views->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(views);
    menu->addAction(actions.listView);
    menu->addAction(actions.thumbView);
    views->setMenu(menu);
    links->addWidget(views);
    layout->addLayout(links);

    list_ = new QListView(this);
    list_->setObjectName("lstImages");
    list_->setModel(images);
    list_->setSelectionModel(selection);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* listBox = new QVBoxLayout;
    listBox->setContentsMargins(10, 0, 10, 10);
    listBox->addWidget(list_);
    layout->addLayout(listBox, 1);
}

} // namespace zembrask::app

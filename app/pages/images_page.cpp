/*
 * Builds the Add Images page. It has a header, a row of links that run the shared image-list
 * actions, and a menu button offering the list and thumbnail view actions. Below them a stacked
 * widget holds a grid and a thumbnail view of the same model and selection. ShowList and
 * ShowThumbnails switch the stacked widget and retitle the menu button, and ThumbnailsShown
 * reports which view is on top. This page only places the view actions in the menu; switching
 * happens through ShowList and ShowThumbnails.
 */
#include "app/pages/images_page.h"

#include "app/image_views.h"
#include "app/pages/action_link.h"
#include "app/pages/page_header.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zembrask::app {

namespace {
// These are the stacked widget's page indexes; the views are inserted at these indexes so each
// value names its view.
enum TImagesTab { itList = 0, itThumbnails = 1 };
}

TImagesPage::TImagesPage(const TActions& actions, QAbstractItemModel* images,
                         QItemSelectionModel* selection, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakePageHeader(tr("Add Images"), tr("Add images to convert"), this));

    auto* links = new QHBoxLayout;
    links->setContentsMargins(10, 4, 10, 0);
    links->addWidget(ActionLink(actions.addImages, tr("Add..."), this));
    links->addWidget(ActionLink(actions.remove, tr("Remove"), this));
    links->addWidget(ActionLink(actions.clear, tr("Clear"), this));
    links->addWidget(ActionLink(actions.moveUp, tr("MoveUp"), this));
    links->addWidget(ActionLink(actions.moveDown, tr("MoveDown"), this));
    links->addStretch(1);
    viewLink_ = new QToolButton(this);
    viewLink_->setObjectName("lnkViews");
    viewLink_->setText(tr("List view"));
    viewLink_->setAutoRaise(true);
    // InstantPopup opens the menu on any click, since the button has no action of its own to run.
    viewLink_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(viewLink_);
    menu->addAction(actions.listView);
    menu->addAction(actions.thumbView);
    viewLink_->setMenu(menu);
    links->addWidget(viewLink_);
    layout->addLayout(links);

    notebook_ = new QStackedWidget(this);
    notebook_->setObjectName("nbImages");
    list_ = MakeImageGrid(images, selection, notebook_);
    list_->setObjectName("lstImages");
    // Both views share one model and one selection model, so selecting images in one view selects
    // them in the other.
    thumbnails_ = new TThumbnailView(images, selection, notebook_);
    thumbnails_->setObjectName("imgView");
    notebook_->insertWidget(itList, list_);
    notebook_->insertWidget(itThumbnails, thumbnails_);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(10, 0, 10, 10);
    box->addWidget(notebook_);
    layout->addLayout(box, 1);
}

void TImagesPage::ShowList() {
    notebook_->setCurrentIndex(itList);
    // The button's caption names the view now shown, not the one a click would switch to.
    viewLink_->setText(tr("List view"));
}

void TImagesPage::ShowThumbnails() {
    notebook_->setCurrentIndex(itThumbnails);
    viewLink_->setText(tr("Thumb view"));
}

bool TImagesPage::ThumbnailsShown() const {
    return notebook_->currentIndex() == itThumbnails;
}

} // namespace zembrask::app

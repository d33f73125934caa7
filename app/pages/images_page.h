#pragma once
// Add Images: the image list commands as links, and a small notebook showing the list either
// as a grid or as thumbnails.

#include "app/actions.h"

#include <QWidget>

class QAbstractItemModel;
class QItemSelectionModel;
class QListView;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace zembrask::app {

class TImagesPage : public QWidget {
    Q_OBJECT
public:
    TImagesPage(const TActions& actions, QAbstractItemModel* images, QItemSelectionModel* selection,
                QWidget* parent);

    void ShowList();
    void ShowThumbnails();
    bool ThumbnailsShown() const;

    QTableView* List() const { return list_; }
    QListView* Thumbnails() const { return thumbnails_; }
    QToolButton* ViewLink() const { return viewLink_; }

private:
    QStackedWidget* notebook_;
    QTableView* list_;
    QListView* thumbnails_;
    QToolButton* viewLink_;
};

} // namespace zembrask::app

#pragma once
// The two views of the image list: the grid of paths, types, sizes and resolutions, and the
// thumbnails. Both take their rows from the one list model and share its selection; rows are
// dragged to a new place in either, and files dropped on them are added.

#include <QListView>

class QAbstractItemModel;
class QItemSelectionModel;
class QTableView;

namespace zembrask::app {

QTableView* MakeImageGrid(QAbstractItemModel* images, QItemSelectionModel* selection,
                          QWidget* parent);

class TThumbnailView : public QListView {
    Q_OBJECT
public:
    TThumbnailView(QAbstractItemModel* images, QItemSelectionModel* selection, QWidget* parent);

protected:
    void dropEvent(QDropEvent* event) override;
};

} // namespace zembrask::app

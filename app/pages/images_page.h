#pragma once
// Add Images: the image list commands as links and a list of the files.

#include "app/actions.h"

#include <QWidget>

class QAbstractItemModel;
class QItemSelectionModel;
class QListView;

namespace zembrask::app {

class TImagesPage : public QWidget {
    Q_OBJECT
public:
    TImagesPage(const TActions& actions, QAbstractItemModel* images, QItemSelectionModel* selection,
                QWidget* parent);

    QListView* List() const { return list_; }

private:
    QListView* list_;
};

} // namespace zembrask::app

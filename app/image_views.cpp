#include "app/image_views.h"

#include "app/image_list_model.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace zembrask::app {

namespace {

constexpr int kSpacing = 5, kCaptionHeight = 18, kFrame = 2;

void AllowDragAndDrop(QAbstractItemView* view) {
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::MoveAction);
    view->setDragDropOverwriteMode(false);
    view->setDropIndicatorShown(true);
}

// A thumbnail in a frame with the file's name below it, in the palette's colours.
class TThumbnailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kThumbnailSide + 2 * kFrame + 8, kThumbnailSide + 2 * kFrame + kCaptionHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect,
                          selected ? option.palette.highlight() : option.palette.base());
        const int box = kThumbnailSide + 2 * kFrame;
        const QRect frame(option.rect.left() + (option.rect.width() - box) / 2, option.rect.top(),
                          box, box);
        painter->fillRect(frame, option.palette.base());
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawRect(frame.adjusted(0, 0, -1, -1));
        const QImage image = index.data(kThumbnailRole).value<QImage>();
        if (!image.isNull()) {
            QRect target(QPoint(0, 0), image.size());
            target.moveCenter(frame.center());
            painter->drawImage(target, image);
        }
        const QRect caption(option.rect.left() + 2, frame.bottom() + 1, option.rect.width() - 4,
                            kCaptionHeight);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QString name = QFileInfo(index.data(Qt::DisplayRole).toString()).fileName();
        painter->drawText(caption, Qt::AlignCenter,
                          option.fontMetrics.elidedText(name, Qt::ElideMiddle, caption.width()));
        painter->restore();
    }
};

} // namespace

QTableView* MakeImageGrid(QAbstractItemModel* images, QItemSelectionModel* selection,
                          QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setModel(images);
    grid->setSelectionModel(selection);
    AllowDragAndDrop(grid);
    grid->setShowGrid(false);
    grid->setWordWrap(false);
    grid->setSortingEnabled(false); // the order is the conversion's
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int widths[] = {438, 100, 100, 100};
    for (int c = 0; c < icColumnCount; ++c)
        grid->setColumnWidth(c, widths[c]);
    // The path takes what the other columns and the scroll bar leave, so the grid never
    // needs a horizontal scroll bar.
    grid->horizontalHeader()->setSectionResizeMode(icPath, QHeaderView::Stretch);
    return grid;
}

TThumbnailView::TThumbnailView(QAbstractItemModel* images, QItemSelectionModel* selection,
                               QWidget* parent)
    : QListView(parent) {
    setModel(images);
    setSelectionModel(selection);
    setViewMode(QListView::IconMode);
    // Static: icons stay in list order; a drag moves the row, never just the icon.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(kSpacing);
    setItemDelegate(new TThumbnailDelegate(this));
    AllowDragAndDrop(this);
    viewport()->setAcceptDrops(true); // Static movement turned it off
}

void TThumbnailView::dropEvent(QDropEvent* event) {
    // The icon view's own drop handling would only move the icon on the screen; here the drop
    // goes to the model, before the thumbnail under it (its left half) or after it.
    const QPoint at = event->position().toPoint();
    const QModelIndex under = indexAt(at);
    int row = model()->rowCount();
    if (under.isValid())
        row = at.x() < visualRect(under).center().x() ? under.row() : under.row() + 1;
    const Qt::DropAction action =
        event->source() == this ? Qt::MoveAction : event->proposedAction();
    if (model()->dropMimeData(event->mimeData(), action, row, 0, {})) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

} // namespace zembrask::app

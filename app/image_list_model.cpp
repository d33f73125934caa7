/*
 * Keeps the ordered entries behind both image views and serves them through Qt's table-model and
 * drag-and-drop interfaces. Appending requests a thumbnail per new row, and the provider's Ready
 * signal becomes a dataChanged for every row with that file. A drag carries a private payload of
 * list identity and rows, plus the rows' files as URLs for other targets. Dropping the payload
 * back reorders through MoveRowsTo; other local files are passed on through FilesDropped. Removing
 * and clearing forget thumbnails of files no longer listed.
 */
#include "app/image_list_model.h"

#include "app/dragged_rows.h"
#include "app/file_size_text.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>
#include <set>

namespace zembrask::app {

namespace {

// The private format marks a drag of rows; IsImageListDrag and DraggedRows both test for it.
const QString kRowsMime = QStringLiteral("application/x-zembrask-image-rows");

QString Shown(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

// Row numbers mean something only to the list they came from.
quint64 ListIdentity(const ImageListModel* model) {
    // Puts the process id into the upper 32 bits and mixes in the model's address;
    // ParseDraggedRows checks a payload against this value and the current row count.
    return (static_cast<quint64>(QCoreApplication::applicationPid()) << 32) ^
           static_cast<quint64>(reinterpret_cast<quintptr>(model));
}

// Empty when there is no data or no row payload, so callers treat that the same as a drag from
// outside.
std::vector<int> DraggedRows(const QMimeData* data, const ImageListModel* model) {
    if (!data || !data->hasFormat(kRowsMime))
        return {};
    const QByteArray payload = data->data(kRowsMime);
    return ParseDraggedRows(std::string_view(payload.constData(), std::size_t(payload.size())),
                            ListIdentity(model), model->rowCount());
}

} // namespace

bool IsImageListDrag(const QMimeData* data) {
    return data && data->hasFormat(kRowsMime);
}

ImageListModel::ImageListModel(QObject* parent)
    : QAbstractTableModel(parent), thumbnails_(kThumbnailSide) {
    connect(&thumbnails_, &TThumbnailProvider::Ready, this, &ImageListModel::ShowThumbnail);
}

int ImageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int ImageListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : icColumnCount;
}

// Rows past the end give an empty value; the thumbnail and tooltip roles are answered the same for
// every column.
QVariant ImageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TImageEntry& e = entries_[static_cast<std::size_t>(index.row())];
    if (role == kThumbnailRole)
        return thumbnails_.Cached(Shown(e.path));
    if (role == Qt::ToolTipRole)
        return Shown(e.path);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case icPath:
        return Shown(e.path);
    case icType:
        return e.typeName;
    case icSize:
        return FormatFileSize(e.size);
    case icResolution:
        // Both numbers must be positive: 800 and 600 give "800x600", while a file whose headers
        // gave no size shows nothing.
        return e.width > 0 && e.height > 0 ? QString("%1x%2").arg(e.width).arg(e.height)
                                           : QString();
    default:
        return {};
    }
}

QVariant ImageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case icPath:
        return tr(" Path");
    case icType:
        return tr("Type");
    case icSize:
        return tr("Size");
    case icResolution:
        return tr("Resolution");
    default:
        return {};
    }
}

Qt::ItemFlags ImageListModel::flags(const QModelIndex& index) const {
    // Drops land between rows, never on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

Qt::DropActions ImageListModel::supportedDropActions() const {
    return Qt::MoveAction | Qt::CopyAction;
}

QStringList ImageListModel::mimeTypes() const {
    return {kRowsMime, QStringLiteral("text/uri-list")};
}

// The set keeps each row once and in ascending order, so selecting all four cells of row 3 drags
// row 3 once; no valid row means no drag.
QMimeData* ImageListModel::mimeData(const QModelIndexList& indexes) const {
    std::set<int> rows;
    for (const QModelIndex& i : indexes)
        if (i.isValid() && i.row() < rowCount())
            rows.insert(i.row());
    if (rows.empty())
        return nullptr;
    auto* data = new QMimeData;
    const std::string payload =
        FormatDraggedRows(ListIdentity(this), std::vector<int>(rows.begin(), rows.end()));
    data->setData(kRowsMime, QByteArray::fromStdString(payload));
    // Dragged elsewhere, the rows are their files.
    QList<QUrl> urls;
    for (int row : rows)
        urls << QUrl::fromLocalFile(Shown(entries_[static_cast<std::size_t>(row)].path));
    data->setUrls(urls);
    return data;
}

// The list's own rows may only be moved; files from outside are taken whether the source offers a
// copy or a move.
bool ImageListModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                     const QModelIndex&) const {
    if (!DraggedRows(data, this).empty())
        return action == Qt::MoveAction;
    return data && data->hasUrls() && (action == Qt::CopyAction || action == Qt::MoveAction);
}

// Runs the same check as the view did before, so a drop never does what canDropMimeData refused.
bool ImageListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                  const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, 0, parent))
        return false;
    if (std::vector<int> rows = DraggedRows(data, this); !rows.empty()) {
        // The target is the gap the view gave, else the row dropped onto, else the end of the
        // list.
        int target = row >= 0 ? row : parent.isValid() ? parent.row() : rowCount();
        MoveRowsTo(std::move(rows), target);
        // True would let the view remove the dragged rows as if they had gone elsewhere.
        return true;
    }
    // Only local files count; when every URL is remote the drop fails and nothing is added.
    QStringList files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty())
        return false;
    emit FilesDropped(files);
    return true;
}

bool ImageListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                              const QModelIndex& destinationParent, int destinationChild) {
    // Nested parents, empty runs and runs past the end are refused, e.g. 5 rows with sourceRow 4
    // and count 2.
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 ||
        sourceRow > rowCount() - count)
        return false;
    std::vector<int> rows(static_cast<std::size_t>(count));
    // A contiguous run: sourceRow 2 and count 3 give rows 2, 3 and 4, and destinationChild is a
    // row of the list as it was, as MoveRowsTo takes it.
    std::iota(rows.begin(), rows.end(), sourceRow);
    return MoveRowsTo(std::move(rows), destinationChild);
}

std::vector<std::filesystem::path> ImageListModel::Paths() const {
    std::vector<std::filesystem::path> paths;
    paths.reserve(entries_.size());
    for (const TImageEntry& e : entries_)
        paths.push_back(e.path);
    return paths;
}

// Reads every header before appending, so a long list holds the calling thread until all are read.
void ImageListModel::Add(const std::vector<std::filesystem::path>& files) {
    std::vector<TImageEntry> entries;
    entries.reserve(files.size());
    for (const auto& f : files)
        entries.push_back(ReadImageEntry(f));
    Append(std::move(entries));
}

void ImageListModel::Append(std::vector<TImageEntry> entries) {
    if (entries.empty())
        return;
    // Thumbnails are requested only after endInsertRows, and only for the rows just added.
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    for (TImageEntry& e : entries)
        entries_.push_back(std::move(e));
    endInsertRows();
    for (int row = first; row < rowCount(); ++row)
        thumbnails_.Request(Shown(entries_[static_cast<std::size_t>(row)].path));
}

void ImageListModel::Remove(std::vector<int> rows) {
    const int count = rowCount();
    // Out-of-range rows go first, then sorting from the bottom up and dropping duplicates.
    std::erase_if(rows, [count](int r) { return r < 0 || r >= count; });
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<TImageEntry> removed;
    // From the bottom up, a run of neighbouring rows at a time, so row numbers stay valid.
    for (std::size_t i = 0; i < rows.size();) {
        // Extends the run while each row is one above the last: for rows 7, 3, 2, 1 the first run
        // removes row 7 alone and the second rows 1 to 3.
        std::size_t j = i + 1;
        while (j < rows.size() && rows[j] == rows[j - 1] - 1)
            ++j;
        const int first = rows[j - 1], last = rows[i];
        beginRemoveRows({}, first, last);
        const auto begin = entries_.begin() + first, end = entries_.begin() + last + 1;
        std::move(begin, end, std::back_inserter(removed));
        entries_.erase(begin, end);
        endRemoveRows();
        i = j;
    }
    // Thumbnails are dropped only after all runs are out, once it is known which files remain.
    ForgetUnlisted(removed);
}

// An empty list sends no reset; otherwise every thumbnail is forgotten along with the rows.
void ImageListModel::Clear() {
    if (entries_.empty())
        return;
    beginResetModel();
    entries_.clear();
    thumbnails_.ForgetAll();
    endResetModel();
}

bool ImageListModel::Move(int row, int delta) {
    const int other = row + delta;
    // Only a step of one is taken, and both rows must be inside the list.
    if ((delta != -1 && delta != 1) || row < 0 || other < 0 || row >= rowCount() ||
        other >= rowCount())
        return false;
    const int upper = std::min(row, other);
    // Moving the upper row below the lower one is the same exchange.
    beginMoveRows({}, upper, upper, {}, upper + 2);
    std::swap(entries_[static_cast<std::size_t>(row)], entries_[static_cast<std::size_t>(other)]);
    endMoveRows();
    return true;
}

// Rows are sorted, deduplicated and range-checked, and the target is clamped to 0..count, so -3
// means the top.
bool ImageListModel::MoveRowsTo(std::vector<int> rows, int target) {
    const int count = rowCount();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [count](int r) { return r < 0 || r >= count; });
    if (rows.empty())
        return false;
    target = std::clamp(target, 0, count);
    // The new order as old row numbers: the rows that stay, with the moved ones in between.
    std::vector<bool> moving(static_cast<std::size_t>(count), false);
    for (int r : rows)
        moving[static_cast<std::size_t>(r)] = true;
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    // With 5 rows, rows {3, 4} and target 1, the order becomes 0, 3, 4, 1, 2: the moved rows go in
    // just before old row 1.
    for (int r = 0; r < count; ++r) {
        if (r == target)
            order.insert(order.end(), rows.begin(), rows.end());
        if (!moving[static_cast<std::size_t>(r)])
            order.push_back(r);
    }
    // A target equal to the count puts the moved rows after every row that stays.
    if (target == count)
        order.insert(order.end(), rows.begin(), rows.end());
    // Moving a run onto itself, such as rows {1, 2} to target 2, keeps the order sorted, so no
    // layout change is sent.
    if (std::is_sorted(order.begin(), order.end()))
        return false;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(static_cast<std::size_t>(count));
    // The inverse of order: for 0, 3, 4, 1, 2 old row 3 becomes row 1 and old row 1 becomes row 3.
    for (int i = 0; i < count; ++i)
        newRowOf[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& i : from)
        to << index(newRowOf[static_cast<std::size_t>(i.row())], i.column());
    std::vector<TImageEntry> reordered;
    reordered.reserve(entries_.size());
    for (int r : order)
        reordered.push_back(std::move(entries_[static_cast<std::size_t>(r)]));
    entries_ = std::move(reordered);
    // Persistent indexes such as the selection and the current item follow their entries to their
    // new rows.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

// Scans every row because the same file may be listed more than once; each match is refreshed in
// the path column.
void ImageListModel::ShowThumbnail(const QString& file) {
    for (int row = 0; row < rowCount(); ++row)
        if (Shown(entries_[static_cast<std::size_t>(row)].path) == file)
            emit dataChanged(index(row, icPath), index(row, icPath), {kThumbnailRole});
}

void ImageListModel::ForgetUnlisted(const std::vector<TImageEntry>& removed) {
    if (removed.empty())
        return;
    // Only files that no remaining row lists lose their thumbnail, since duplicates share the one
    // thumbnail named by the path text.
    std::set<std::filesystem::path> listed;
    for (const TImageEntry& e : entries_)
        listed.insert(e.path);
    for (const TImageEntry& gone : removed)
        if (!listed.contains(gone.path))
            thumbnails_.Forget(Shown(gone.path));
}

} // namespace zembrask::app

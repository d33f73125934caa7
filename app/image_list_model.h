#pragma once
// The files to convert, in conversion order, with what the grid shows of them and their
// thumbnails. The grid and the thumbnail view are two views of this one model, so they always
// show the same files in the same order. The conversion reads Paths().

#include "app/image_entry.h"
#include "app/thumbnail_provider.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <filesystem>
#include <vector>

namespace zembrask::app {

enum TImageColumn { icPath, icType, icSize, icResolution, icColumnCount };
// The thumbnail of a row as a QImage; null while it is being made or when it cannot be.
inline constexpr int kThumbnailRole = Qt::UserRole + 1;
inline constexpr int kThumbnailSide = 96;

// Whether `data` is a drag of rows of an image list (which only a list takes).
bool IsImageListDrag(const QMimeData* data);

class ImageListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ImageListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;

    std::vector<std::filesystem::path> Paths() const;
    const std::vector<TImageEntry>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    TThumbnailProvider& Thumbnails() { return thumbnails_; }

    // Appends in the order given; the same file may be listed more than once. Add reads the
    // files' headers on the calling thread; Append takes entries read elsewhere.
    void Add(const std::vector<std::filesystem::path>& files);
    void Append(std::vector<TImageEntry> entries);
    // Rows outside the list are ignored; duplicates count once.
    void Remove(std::vector<int> rows);
    void Clear();
    // Exchanges `row` with its neighbour `row + delta` (delta -1 or +1); false when either
    // is outside the list.
    bool Move(int row, int delta);
    // Takes `rows` out and puts them back in their order before row `target` of the list as
    // it was (Count() for the end); false when nothing changes.
    bool MoveRowsTo(std::vector<int> rows, int target);

signals:
    // Files or folders dropped from outside the list, to be added.
    void FilesDropped(const QStringList& files);

private:
    void ShowThumbnail(const QString& file);
    void ForgetUnlisted(const std::vector<TImageEntry>& removed);

    std::vector<TImageEntry> entries_;
    TThumbnailProvider thumbnails_;
};

} // namespace zembrask::app

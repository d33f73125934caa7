#pragma once
// The files to convert, in conversion order. The conversion reads Paths(); the views of the
// image list show and select rows of it.

#include <QAbstractListModel>
#include <filesystem>
#include <vector>

namespace zembrask::app {

class ImageListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::vector<std::filesystem::path>& Paths() const { return paths_; }
    std::size_t Count() const { return paths_.size(); }

    // Appends in the order given; the same file may be listed more than once.
    void Add(const std::vector<std::filesystem::path>& files);
    // Rows outside the list are ignored; duplicates count once.
    void Remove(std::vector<int> rows);
    void Clear();
    // Exchanges `row` with its neighbour `row + delta` (delta -1 or +1); false when either
    // is outside the list.
    bool Move(int row, int delta);

private:
    std::vector<std::filesystem::path> paths_;
};

} // namespace zembrask::app

#include "app/image_list_model.h"

#include <QString>
#include <algorithm>
#include <functional>

namespace zembrask::app {

int ImageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(paths_.size());
}

QVariant ImageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& path = paths_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromStdString(path.string());
    return {};
}

QVariant ImageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral(" Path");
    return {};
}

void ImageListModel::Add(const std::vector<std::filesystem::path>& files) {
    if (files.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(files.size()) - 1);
    paths_.insert(paths_.end(), files.begin(), files.end());
    endInsertRows();
}

void ImageListModel::Remove(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        beginRemoveRows({}, row, row);
        paths_.erase(paths_.begin() + row);
        endRemoveRows();
    }
}

void ImageListModel::Clear() {
    if (paths_.empty())
        return;
    beginResetModel();
    paths_.clear();
    endResetModel();
}

bool ImageListModel::Move(int row, int delta) {
    const int other = row + delta;
    if ((delta != -1 && delta != 1) || row < 0 || other < 0 || row >= rowCount() ||
        other >= rowCount())
        return false;
    const int upper = std::min(row, other);
    // Moving the upper row below the lower one is the same exchange.
    beginMoveRows({}, upper, upper, {}, upper + 2);
    std::swap(paths_[static_cast<std::size_t>(row)], paths_[static_cast<std::size_t>(other)]);
    endMoveRows();
    return true;
}

} // namespace zembrask::app

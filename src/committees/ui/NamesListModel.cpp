/*
 * Serves a copied list of names to a grid as a read-only table of two columns, and resets the grid
 * whenever SetRows swaps the copy.
 */
#include "committees/ui/NamesListModel.h"

void NamesListModel::SetRows(const std::vector<NamesList::Row>& rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int NamesListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children, so both counts are 0
    // there.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int NamesListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant NamesListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const NamesList::Row& row = m_rows[size_t(index.row())];
    return index.column() == 0 ? row.name : row.nameType;
}

QVariant NamesListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("NAME") : QStringLiteral("NAMETYPE");
}

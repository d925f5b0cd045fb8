/*
 * Presents a committee list as a two-column, display-only Qt table. The list is referred to and
 * not copied, so it must outlive the model, and views learn of a new order only through Reset.
 */
#include "committees/ui/CommitteeSelectModel.h"

namespace {

const char* const kFields[] = {"FILERID", "NAME"};

} // namespace

int CommitteeSelectModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_list.Rows().size());
}

int CommitteeSelectModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::size(kFields));
}

QVariant CommitteeSelectModel::data(const QModelIndex& index, int role) const {
    // The row count is read afresh here, so an index kept from a longer list gives an empty value
    // instead of reading past the end.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const CommitteeSelect::Row& row = m_list.Rows()[size_t(index.row())];
    return index.column() == 0 ? row.filerId : row.name;
}

QVariant CommitteeSelectModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(std::size(kFields)))
        return {};
    return QString::fromLatin1(kFields[section]);
}

void CommitteeSelectModel::Reset() {
    beginResetModel();
    endResetModel();
}

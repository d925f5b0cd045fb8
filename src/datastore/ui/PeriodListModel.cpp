/*
 * Answers a view's queries straight from the caller's vector of periods, which is held by
 * reference and so must outlive the model.
 */
#include "datastore/ui/PeriodListModel.h"

namespace {

// The order must match the cases in data(): BEGINDATE is entry 3 and case 3 returns BeginDate. The
// length also sets the column count.
const char* const kFields[] = {"CYCLE", "PERIODID", "PERIODNAME", "BEGINDATE", "ENDDATE"};

} // namespace

int PeriodListModel::rowCount(const QModelIndex& parent) const {
    // A table has no nested rows, so a valid parent reports none.
    return parent.isValid() ? 0 : int(m_periods.size());
}

int PeriodListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::size(kFields));
}

QVariant PeriodListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_periods.size()))
        return {};
    const auto& p = m_periods[index.row()];
    const QString format = QStringLiteral("MM/dd/yyyy");
    switch (index.column()) {
    case 0:
        return p.Cycle;
    case 1:
        return p.PeriodId;
    case 2:
        return p.PeriodName;
    case 3:
        return p.BeginDate.toString(format);
    case 4:
        return p.EndDate.toString(format);
    }
    return {};
}

QVariant PeriodListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(std::size(kFields)))
        return {};
    return QString::fromLatin1(kFields[section]);
}

#pragma once

#include "datastore/ui/PeriodSelection.h"

#include <QAbstractTableModel>

// The periods as the ledger grid shows them: columns named after the PERIODS fields, dates
// as mm/dd/yyyy.
class PeriodListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PeriodListModel(const std::vector<PeriodSelection::Period>& periods,
                             QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_periods(periods) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const std::vector<PeriodSelection::Period>& m_periods;
};

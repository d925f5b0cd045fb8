#pragma once

#include "committees/CommitteeSelect.h"

#include <QAbstractTableModel>

// The committees as the ledger grid shows them: columns named after the ORGS fields, in the
// order the list logic keeps them.
class CommitteeSelectModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CommitteeSelectModel(const CommitteeSelect& list, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_list(list) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The list was sorted again: the grid re-reads every row.
    void Reset();

private:
    const CommitteeSelect& m_list;
};

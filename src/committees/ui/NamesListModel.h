#pragma once

#include "committees/NamesList.h"

#include <QAbstractTableModel>
#include <vector>

// The names as the ledger grid reads them: the columns NAME and NAMETYPE.
class NamesListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit NamesListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The grid keeps its own copy of the rows, so the list may be re-read under it.
    void SetRows(const std::vector<NamesList::Row>& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<NamesList::Row> m_rows;
};

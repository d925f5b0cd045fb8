#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// What every list model of the windows shares: its columns are named after the fields the
// grid's cells ask for, and it answers nothing but display text.
class ListModelBase : public QAbstractTableModel {
public:
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_fields.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= int(m_fields.size()))
            return {};
        return m_fields.at(section);
    }

protected:
    ListModelBase(QStringList fields, QObject* parent)
        : QAbstractTableModel(parent), m_fields(std::move(fields)) {}

private:
    QStringList m_fields;
};

// A list model that owns a copy of its rows, so the logic behind a window may re-read or
// re-sort its own list while the grid still draws the old one; SetRows hands the grid the
// new list in one reset. Each column is a field name and how a row shows in it.
template <typename Row> class RowListModel : public ListModelBase {
public:
    struct Column {
        QString field;
        std::function<QVariant(const Row&)> text;
    };

    explicit RowListModel(std::vector<Column> columns, QObject* parent = nullptr)
        : ListModelBase(FieldsOf(columns), parent), m_columns(std::move(columns)) {}

    void SetRows(std::vector<Row> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& Rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_rows.size()) ||
            index.column() >= int(m_columns.size()))
            return {};
        return m_columns[size_t(index.column())].text(m_rows[size_t(index.row())]);
    }

private:
    static QStringList FieldsOf(const std::vector<Column>& columns) {
        QStringList fields;
        for (const Column& c : columns)
            fields << c.field;
        return fields;
    }

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
};

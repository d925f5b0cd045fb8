#pragma once

#include "datastore/TableDef.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;
class QSqlQuery;

// One row of a committee-data table as the windows edit it: values keyed by the upper-case
// column name. Whatever the engine reports (PostgreSQL folds names to lower case), keys are
// stored upper case, so code looks columns up by the names of the schema.
class Record {
public:
    QVariant Value(const QString& column) const;
    QString Text(const QString& column) const;
    // Null, or text that is empty once blanks are removed.
    bool IsEmpty(const QString& column) const;
    void Set(const QString& column, const QVariant& value);
    bool Has(const QString& column) const;
    const QMap<QString, QVariant>& Values() const { return m_values; }
    // Columns whose values differ from `other` (a null and an empty text count as equal).
    QStringList ChangedFrom(const Record& other) const;

    // Reads the query's current row.
    static Record FromQuery(const QSqlQuery& query);

private:
    QMap<QString, QVariant> m_values;
};

// The schema's definition of one table, looked up once; names compare without case.
class TableColumns {
public:
    explicit TableColumns(const QString& table);
    const TableDef& Def() const { return m_def; }
    // The column of that name, or nullptr when the table has none.
    const ColumnDef* Find(const QString& column) const;
    QStringList Names() const;

    // Turns typed text into the value to store in the column: integers must be whole numbers,
    // dates mm/dd/yyyy or yyyy-mm-dd, text no longer than the column. Empty text is null.
    // Raises CivError with the reason otherwise.
    QVariant FromText(Database& db, const QString& column, const QString& text) const;
    // The same for text that went through the field's input mask first: `masked` is what the
    // mask made of `typed`, nothing when it refused it; the result may be no longer than
    // `maxLength` (0: the column's size decides). The messages name the typed text.
    QVariant FromMaskedText(Database& db, const QString& column,
                            const std::optional<QString>& masked, const QString& typed,
                            int maxLength) const;
    // The value as the windows and civctl show it (dates as mm/dd/yyyy hh:mm:ss or mm/dd/yyyy).
    static QString DisplayText(Database& db, const ColumnDef& column, const QVariant& value);

private:
    TableDef m_def;
};

// Inserts `row` (only its non-null columns) into `table`; column names come from the schema.
void InsertRecord(Database& db, const TableColumns& table, const Record& row);
// Writes the named columns of `row` to the rows matching the key columns; returns the count.
int UpdateRecord(Database& db, const TableColumns& table, const Record& row,
                 const QStringList& columns, const QStringList& keyColumns,
                 const QVariantList& keyValues);
// Raises CivError "Field '<label>' must have a value" for the first empty one, in order.
// Labels are the names the record set declares its fields by.
void CheckRequired(const Record& row, const QStringList& labels);

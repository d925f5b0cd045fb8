#pragma once

#include "committees/Record.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Database;

// All committee rows (ORGS), with one of them current: the committee the program works on.
// Rows are read whole; saving writes only the columns that changed, stamped.
class CommitteeStore {
public:
    explicit CommitteeStore(Database& db, std::function<QDateTime()> clock = {});

    Database& Db() { return m_db; }
    QDateTime Now() const;

    // Re-reads every row and the committee types; the current committee stays current while
    // it exists.
    void Reload();
    const std::vector<Record>& Rows() const { return m_rows; }
    bool IsEmpty() const { return m_rows.empty(); }
    const Record* Find(const QString& filerId) const;

    // False (and no current committee) when there is no such row.
    bool SetCurrent(const QString& filerId);
    void ClearCurrent() { m_current.clear(); }
    const Record* Current() const;
    QString CurrentFilerId() const;

    // A row as a new committee starts.
    Record NewRecord() const;
    // Saves a new committee: stamps, required fields, a Filer ID nobody has. Raises CivError.
    void Insert(Record row);
    // Writes the columns of `row` that differ from `original`, stamped. Raises CivError.
    void Update(const Record& original, Record row);

    // Address3, Address, the mailing, chairman, treasurer and candidate pairs, CommitteeType.
    static const QStringList& DerivedFields();
    QMap<QString, QString> Derived(const Record& row) const;
    QString CommitteeTypeDescription(int committeeTypeId) const;

    // Field rules shared by the properties window and civctl.
    static const TableColumns& Columns();
    static const QStringList& RequiredFields();
    static bool IsUpperCase(const QString& column);
    static bool IsZip(const QString& column);
    static bool IsPhone(const QString& column);
    // The longest entry the column's edit accepts.
    static int MaxLength(const QString& column);
    // The value stored for typed text: masks, upper case, type. Raises CivError.
    static QVariant InputValue(Database& db, const QString& column, const QString& text);

    // Check boxes: "Y"/"T" are set, anything else clear; each flag writes its own pair.
    static const QStringList& FlagColumns();
    static bool IsChecked(const QVariant& value);
    static QString CheckValue(const QString& column, bool checked);

private:
    void Stamp(Record& row) const;

    Database& m_db;
    std::function<QDateTime()> m_clock;
    std::vector<Record> m_rows;
    QMap<int, QString> m_types;
    QString m_current;
};

#pragma once

#include "committees/Record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// The names (NAMELIST rows) of one committee: reading, the duplicate rule, numbering and
// saving with the stamps, and the use count that guards deletion.
class NameStore {
public:
    NameStore(Database& db, const QString& filerId, std::function<QDateTime()> clock = {});

    Database& Db() { return m_db; }
    const QString& FilerId() const { return m_filerId; }
    QDateTime Now() const;

    std::optional<Record> Read(int nameId);
    // True when another name of the committee (not `ownNameId`; -1 for a new name) has the
    // same type and exactly the same text.
    bool IsDuplicateName(const QString& name, int nameTypeId, int ownNameId);
    // A row as a new name of that type starts.
    Record NewRecord(int nameTypeId) const;
    // Every text column without the blanks around it: the duplicate check, the limit totals
    // and the reports compare names, addresses and the other texts as saved.
    static void TrimTexts(Record& row);
    // Numbers, stamps and saves a new name (texts trimmed); returns its NAMEID. Raises
    // CivError.
    int Insert(Record row);
    // Writes the columns that differ from `original`, stamped. Raises CivError.
    void Update(const Record& original, Record row);
    // Transactions of the committee that refer to the name in any role.
    int UseCount(int nameId);
    void Delete(int nameId);

    // Field rules shared by the Name Entry window and civctl.
    static const TableColumns& Columns();
    static const QStringList& RequiredFields();
    // Columns a user edits (keys and stamps are set by the program).
    static bool IsEditable(const QString& column);
    static bool IsUpperCase(const QString& column);
    static int MaxLength(const QString& column);
    // The value stored for typed text: masks, upper case, type. Raises CivError.
    static QVariant InputValue(Database& db, const QString& column, const QString& text);

private:
    Database& m_db;
    QString m_filerId;
    std::function<QDateTime()> m_clock;
};

// The duplicate rule for the committee's names, as other windows ask it.
bool IsDuplicateName(Database& db, const QString& filerId, const QString& name, int nameTypeId,
                     int ownNameId);

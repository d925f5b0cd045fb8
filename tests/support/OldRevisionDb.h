#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

class Database;

// Databases as earlier program versions left them, for the upgrade tests.
namespace OldRevisionDb {

// Opens a new, empty test database on its own connection: a file under `folder` named after
// the connection, or a new database on the test server.
std::unique_ptr<Database> Open(const QString& folder, const QString& name);

// Creates every table (no indexes) and the reference rows a database at `revision` held:
// 22 (cycle 2016 still open), 30 or 33. Also holds an older list of county offices.
void Create(Database& db, int revision);

// Every row of a table, ordered by all its columns, one text per row with the values
// separated by "|"; timestamps and numbers rendered the same on every engine.
QStringList DumpTable(Database& db, const QString& table);

// The rows as one text, so that a failed comparison shows a readable difference.
inline std::string Lines(const QStringList& rows) {
    return rows.join(QLatin1Char('\n')).toStdString();
}

// The names of every table, in creation order.
QStringList TableNames();

// A committee with `names` names (NAMEID 1..) and `transactions` contributions received
// (TRANSID 1.., spread over the names), trigger levels 100 and 200, in its own transaction.
void AddCommittee(Database& db, const QString& filerId, int names, int transactions);
// Rows of one committee in ORGS, NAMELIST and TRANSACT.
int CountRows(Database& db, const QString& table, const QString& filerId);

} // namespace OldRevisionDb

#pragma once

#include "datastore/TableDef.h"

#include <QByteArray>
#include <QString>
#include <vector>

class Database;
class Progress;

// Moves the whole data from one database into another, for the move from the file database
// to a server shared by several workstations.
namespace DatabaseCopy {

// Row count and checksum of a table, computed from the values alone (in the order of the
// table's key, compared here rather than by the engine), so that the same rows give the same
// figures on every engine.
struct TableSum {
    qint64 rows = 0;
    QByteArray checksum; // SHA-256, hexadecimal
    bool operator==(const TableSum&) const = default;
};
TableSum Sum(Database& db, const TableDef& table);

struct TableResult {
    QString table;
    TableSum source;
    TableSum target;
};

// Copies every table of the program's schema from `source` into `target`, which must hold no
// table at all. In one transaction of the target it creates the tables, copies the rows,
// creates the indexes and compares the row counts and checksums of both sides; on any
// failure or difference nothing stays behind in the target and CivError says why. The
// source is read in one transaction, so it is copied as it stood at one moment.
std::vector<TableResult> Copy(Database& source, Database& target, Progress* progress = nullptr);

} // namespace DatabaseCopy

#pragma once

#include "datastore/TableDef.h"

#include <vector>

class Database;

// Tables, keys and indexes of the one database every committee of the workstation shares,
// and the revision its reference data is at.
namespace Schema {

// The revision a database reaches after every upgrade step, and at which a new one starts.
constexpr int kCurrentRevision = 46;

// In creation order: a table comes after the tables its foreign keys name.
std::vector<TableDef> Tables();
std::vector<IndexDef> Indexes();
const TableDef* FindTable(const std::vector<TableDef>& tables, const QString& name);

// True when the database holds the revision table, i.e. was set up by this program.
bool Exists(Database& db);
// Every table, index and reference row at the current revision, all or nothing.
void CreateNew(Database& db);
// Adds any index a database created by an earlier build lacks; cheap when all exist.
void EnsureIndexes(Database& db);
// The stored revision; 0 when the revision row is missing or empty.
int ReadRevision(Database& db);
// Stores the revision in the open transaction, creating the one row when it is missing.
void WriteRevision(Database& db, int revision);

} // namespace Schema

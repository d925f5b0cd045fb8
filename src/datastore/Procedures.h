#pragma once

#include <QString>

class Database;

// Multi-table deletions of committee data, each all or nothing. Failures raise
// DatabaseError; the callers word the message.
namespace Procedures {

// Empties ORGS, NAMELIST and TRANSACT (before a restore).
void DeleteAll(Database& db);
// Clears the trigger levels (sets them null) of every committee.
void ClearAllTriggers(Database& db);
// Removes the committee with all its names and transactions.
void DeleteFilerID(Database& db, const QString& filerId);
// Removes the committee's transactions.
void DeleteTransFromFilerid(Database& db, const QString& filerId);
// Removes the committee's names and transactions; the committee stays.
void DeleteFromFilerID(Database& db, const QString& filerId);
// Clears the trigger levels of one committee.
void ClearTriggers(Database& db, const QString& filerId);

} // namespace Procedures

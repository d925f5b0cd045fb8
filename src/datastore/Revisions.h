#pragma once

#include <QString>
#include <functional>

class Database;

// Brings the reference data of a database read at `revisionRead` up to the current
// revision. Each step runs in its own transaction and records its revision there, so a
// step that fails is rolled back alone and the next start resumes with it. The failure is
// logged ("Exception during update database. " + text) and raised as DatabaseError.
// Must be called outside any open transaction.
void UpgradeDatabase(Database& db, int revisionRead,
                     const std::function<void(const QString&)>& log);

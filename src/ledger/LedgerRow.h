#pragma once

#include "datastore/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class Database;

// The columns of a new TRANSACT row that the add operations and the bulk path write.
struct LedgerRow {
    int nameId = 0; // 0: the event has no name
    int debitAccountId = 0;
    int creditAccountId = 0;
    QDate transDate;
    Currency amount;
    int masterTransId = 0; // 0: the row is its own master
    QString memo;
    QString refNo;
    QString paid;                          // PAID; empty leaves it NULL
    QString deleted = QStringLiteral("F"); // DELETED; empty leaves it NULL
    QDateTime stamp; // TRANSTS and MODIFIED_DATE; invalid: the time of the insert
};

namespace LedgerSql {
// Highest TRANSID of the committee plus one (1 for a committee without rows). Inside a
// write transaction after Dialect::LockCommittee, so that two workstations never take the
// same number.
int NextTransId(Database& db, const QString& filerId);

// Inserts the row under the committee's next number and returns that number. Inside a write
// transaction; it takes the committee's lock itself, inside the INSERT where the engine can
// (Dialect::NextTransIdExpression), since on a server each statement is a round trip.
int InsertNextRow(Database& db, const QString& filerId, const LedgerRow& row,
                  const QDateTime& now);

// Inserts the row as `transId` of the committee with one reused prepared statement;
// `now` is the stamp used when the row carries none. MODIFIED_USER is "USER".
void InsertRow(Database& db, const QString& filerId, int transId, const LedgerRow& row,
               const QDateTime& now);
} // namespace LedgerSql

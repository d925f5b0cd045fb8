#pragma once

#include "datastore/Currency.h"
#include "shell/Errors.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class AccountChart;
class Database;

// A row whose debit and credit accounts are equal or not in the chart; nothing was written.
class InvalidAccountPair : public CivError {
public:
    using CivError::CivError;
};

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

// Values of a new TRANSACT row by column name (any case), in the form an edit buffer holds
// them (TransactBuffer): QDateTime for timestamps, an invalid QVariant for NULL.
using TransactValues = std::vector<std::pair<QString, QVariant>>;

namespace LedgerSql {
// Highest TRANSID of the committee plus one (1 for a committee without rows). Inside a
// write transaction after Dialect::LockCommittee, so that two workstations never take the
// same number.
int NextTransId(Database& db, const QString& filerId);

// The one writer of new TRANSACT rows; inside a write transaction. FILERID and TRANSID are
// the writer's to set, and MASTERTRANSID too when `ownMaster` (the row is its own master).
// A `transId` of 0 gives the committee's next number: the writer takes the committee's lock
// and numbers the row inside the INSERT where the engine can
// (Dialect::NextTransIdExpression), since on a server each statement is a round trip, and
// reads the number first elsewhere. Returns the row's TRANSID. Raises InvalidAccountPair
// for a pair `chart` refuses, CivError for a name that is not a TRANSACT column.
int Insert(Database& db, AccountChart& chart, const QString& filerId, int transId,
           const TransactValues& values, bool ownMaster);

// Raises InvalidAccountPair when `chart` refuses the pair.
void CheckPair(Database& db, AccountChart& chart, int debit, int credit);

// The values of a LedgerRow: every column it knows, its stamp or else `now` in TRANSTS and
// MODIFIED_DATE, MODIFIED_USER "USER", MASTERTRANSID unless the row is its own master.
TransactValues ValuesOf(const LedgerRow& row, const QDateTime& now);

// A LedgerRow through the writer, under the committee's next number or as `transId`.
int InsertNextRow(Database& db, AccountChart& chart, const QString& filerId, const LedgerRow& row,
                  const QDateTime& now);
void InsertRow(Database& db, AccountChart& chart, const QString& filerId, int transId,
               const LedgerRow& row, const QDateTime& now);
} // namespace LedgerSql

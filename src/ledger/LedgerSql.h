#pragma once

#include "ledger/TransactionRow.h"
#include "shell/Errors.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class AccountChart;
class Database;
class QSqlQuery;

// A row whose debit and credit accounts are equal or not in the chart; nothing was written.
class InvalidAccountPair : public CivError {
public:
    using CivError::CivError;
};

// The SQL of TRANSACT rows: the one place that names the table's columns (from the schema
// table) and turns a TransactionRow into bound values and back.
namespace LedgerSql {
// The column of a field, upper case, as the schema defines it.
const QString& Column(TransField field);
// Every column in table order, comma separated, for a SELECT that ReadRow reads.
const QString& AllColumns();
// The row a query positioned on a result of AllColumns holds, from column `first` on.
TransactionRow ReadRow(Database& db, const QSqlQuery& query, int first = 0);
// The value to bind for a field: a NULL typed after the column, so that every engine knows
// what it is; a moment as the engine stores it; a day as its midnight.
QVariant Bind(Database& db, const TransactionRow& row, TransField field);
// The fields of a row that are not NULL.
TransFields NonNull(const TransactionRow& row);

// Highest TRANSID of the committee plus one (1 for a committee without rows). Inside a
// write transaction after Dialect::LockCommittee, so that two workstations never take the
// same number.
int NextTransId(Database& db, const QString& filerId);

// The one writer of new TRANSACT rows; inside a write transaction. It writes the `fields`
// of `row`; FILERID and TRANSID are the writer's to set, and MASTERTRANSID too when
// `ownMaster` (the row is its own master). A `transId` of 0 gives the committee's next
// number: the writer takes the committee's lock and numbers the row inside the INSERT where
// the engine can (Dialect::NextTransIdExpression), since on a server each statement is a
// round trip, and reads the number first elsewhere. Returns the row's TRANSID. Raises
// InvalidAccountPair for a pair `chart` refuses.
int Insert(Database& db, AccountChart& chart, const QString& filerId, int transId,
           const TransactionRow& row, TransFields fields, bool ownMaster);

// Writes the `fields` of the committee's row `row.transId`; the number of rows changed.
int Update(Database& db, const QString& filerId, const TransactionRow& row, TransFields fields);

// Raises InvalidAccountPair when `chart` refuses the pair.
void CheckPair(Database& db, AccountChart& chart, int debit, int credit);

// A new entry of the add operations and the bulk path through the writer: its stamp or else
// `now` in TRANSTS and MODIFIED_DATE, MODIFIED_USER "USER", MASTERTRANSID unless the row is
// its own master; under the committee's next number or as `transId`.
int InsertNextRow(Database& db, AccountChart& chart, const QString& filerId,
                  const TransactionRow& row, const QDateTime& now);
void InsertRow(Database& db, AccountChart& chart, const QString& filerId, int transId,
               const TransactionRow& row, const QDateTime& now);
} // namespace LedgerSql

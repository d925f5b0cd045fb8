#include "ledger/LedgerRow.h"

#include "datastore/Database.h"

namespace {
QVariant TextOrNull(const QString& s) {
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}
} // namespace

int LedgerSql::NextTransId(Database& db, const QString& filerId) {
    const QVariant max =
        db.Scalar(QStringLiteral("SELECT MAX(TRANSID) FROM TRANSACT WHERE FILERID = ?"), {filerId});
    return max.toInt() + 1;
}

void LedgerSql::InsertRow(Database& db, const QString& filerId, int transId, const LedgerRow& row,
                          const QDateTime& now) {
    const QVariant stamp = db.DateTimeValue(row.stamp.isValid() ? row.stamp : now);
    const int master = row.masterTransId == 0 ? transId : row.masterTransId;
    db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                              "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, REFNO, "
                              "PAID, TRANSMEMO, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {filerId, transId, stamp, master, db.DateValue(row.transDate), row.amount.ToDouble(),
                row.nameId, row.creditAccountId, row.debitAccountId, TextOrNull(row.refNo),
                TextOrNull(row.paid), TextOrNull(row.memo), stamp, QStringLiteral("USER"),
                TextOrNull(row.deleted)});
}

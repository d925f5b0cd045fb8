#include "ledger/LedgerRow.h"

#include "datastore/Database.h"
#include "shell/Errors.h"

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

namespace {
const QString kColumns = QStringLiteral(
    "INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, "
    "CREDITACCOUNTID, DEBITACCOUNTID, REFNO, PAID, TRANSMEMO, MODIFIED_DATE, MODIFIED_USER, "
    "DELETED) ");
// Both sub-selects are evaluated before the row goes in, so a row that is its own master
// gets the same number twice.
const QString kNextNumber =
    QStringLiteral("(SELECT COALESCE(MAX(TRANSID), 0) + 1 FROM TRANSACT WHERE FILERID = ?)");

QVariantList RowValues(Database& db, const QString& filerId, const QVariant& transId,
                       const QVariant& master, const LedgerRow& row, const QDateTime& now) {
    const QVariant stamp = db.DateTimeValue(row.stamp.isValid() ? row.stamp : now);
    return {filerId,
            transId,
            stamp,
            master,
            db.DateValue(row.transDate),
            row.amount.ToDouble(),
            row.nameId,
            row.creditAccountId,
            row.debitAccountId,
            TextOrNull(row.refNo),
            TextOrNull(row.paid),
            TextOrNull(row.memo),
            stamp,
            QStringLiteral("USER"),
            TextOrNull(row.deleted)};
}
} // namespace

int LedgerSql::InsertNextRow(Database& db, const QString& filerId, const LedgerRow& row,
                             const QDateTime& now) {
    const bool ownMaster = row.masterTransId == 0;
    // The insert's values bind in order; each sub-select takes the committee in its place.
    QVariantList values = RowValues(db, filerId, filerId, ownMaster ? filerId : QVariant(row.masterTransId), row, now);
    const QString master = ownMaster ? kNextNumber : QStringLiteral("?");
    const QVariant id = db.Scalar(kColumns + QStringLiteral("VALUES (?, ") + kNextNumber +
                                      QStringLiteral(", ?, ") + master +
                                      QStringLiteral(", ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                                     "RETURNING TRANSID"),
                                  values);
    if (!id.isValid())
        throw CivError(QStringLiteral("The new transaction was not numbered."));
    return id.toInt();
}

void LedgerSql::InsertRow(Database& db, const QString& filerId, int transId, const LedgerRow& row,
                          const QDateTime& now) {
    const int master = row.masterTransId == 0 ? transId : row.masterTransId;
    db.Execute(kColumns +
                   QStringLiteral("VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               RowValues(db, filerId, transId, master, row, now));
}

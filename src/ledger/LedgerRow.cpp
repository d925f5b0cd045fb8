#include "ledger/LedgerRow.h"

#include "datastore/Database.h"
#include "shell/Errors.h"

namespace {
QVariant TextOrNull(const QString& s) {
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

const QString kColumns = QStringLiteral(
    "INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, "
    "CREDITACCOUNTID, DEBITACCOUNTID, REFNO, PAID, TRANSMEMO, MODIFIED_DATE, MODIFIED_USER, "
    "DELETED) ");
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

int LedgerSql::NextTransId(Database& db, const QString& filerId) {
    const QVariant max =
        db.Scalar(QStringLiteral("SELECT MAX(TRANSID) FROM TRANSACT WHERE FILERID = ?"), {filerId});
    return max.toInt() + 1;
}

int LedgerSql::InsertNextRow(Database& db, const QString& filerId, const LedgerRow& row,
                             const QDateTime& now) {
    const std::optional<SqlExpression> next = db.dialect().NextTransIdExpression(filerId);
    if (!next) {
        db.dialect().LockCommittee(db, filerId);
        const int id = NextTransId(db, filerId);
        InsertRow(db, filerId, id, row, now);
        return id;
    }
    const bool ownMaster = row.masterTransId == 0;
    // The number is selected once and written to both columns of a row that is its own
    // master. Its placeholders come last, in the FROM clause.
    QVariantList values = RowValues(db, filerId, QVariant(), row.masterTransId, row, now);
    values.removeAt(1);
    if (ownMaster)
        values.removeAt(2);
    values += next->values;
    const QString sql = kColumns + QStringLiteral("SELECT ?, N.ID, ?, ") +
                        (ownMaster ? QStringLiteral("N.ID") : QStringLiteral("?")) +
                        QStringLiteral(", ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM (SELECT ") +
                        next->sql + QStringLiteral(" AS ID) N RETURNING TRANSID");
    const QVariant id = db.Scalar(sql, values);
    if (!id.isValid())
        throw CivError(QStringLiteral("The new transaction was not numbered."));
    return id.toInt();
}

void LedgerSql::InsertRow(Database& db, const QString& filerId, int transId, const LedgerRow& row,
                          const QDateTime& now) {
    const int master = row.masterTransId == 0 ? transId : row.masterTransId;
    db.Execute(kColumns + QStringLiteral("VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               RowValues(db, filerId, transId, master, row, now));
}

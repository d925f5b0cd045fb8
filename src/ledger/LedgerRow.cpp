/*
 * Builds and runs the INSERT that writes one row to TRANSACT. ValuesOf turns a LedgerRow into
 * column/value pairs, and Insert checks the account pair, settles the row's number and assembles
 * the statement. The number is either given by the caller, computed inside the statement by the
 * dialect's expression, or read as the next maximum under the committee's lock. InsertRow and
 * InsertNextRow differ only in whether the caller brings the number.
 */
#include "ledger/LedgerRow.h"

#include "datastore/Database.h"
#include "ledger/Accounts.h"
#include "ledger/TransactBuffer.h"
#include "shell/Errors.h"

#include <QStringList>

namespace {
// An empty text is stored as NULL, not as an empty string.
QVariant TextOrNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}
} // namespace

int LedgerSql::NextTransId(Database& db, const QString& filerId) {
    const QVariant max =
        db.Scalar(QStringLiteral("SELECT MAX(TRANSID) FROM TRANSACT WHERE FILERID = ?"), {filerId});
    // For a committee without rows MAX is NULL, which converts to 0, so numbering starts at 1.
    return max.toInt() + 1;
}

void LedgerSql::CheckPair(Database& db, AccountChart& chart, int debit, int credit) {
    if (const std::optional<QString> problem = chart.PairProblem(db, debit, credit))
        throw InvalidAccountPair(*problem);
}

int LedgerSql::Insert(Database& db, AccountChart& chart, const QString& filerId, int transId,
                      const TransactValues& values, bool ownMaster) {
    // If neither account column is among the values, both stay 0 and the pair is refused as two
    // equal accounts.
    int debit = 0, credit = 0;
    for (const auto& [column, value] : values) {
        if (column.compare(QLatin1String("DEBITACCOUNTID"), Qt::CaseInsensitive) == 0)
            debit = value.toInt();
        else if (column.compare(QLatin1String("CREDITACCOUNTID"), Qt::CaseInsensitive) == 0)
            credit = value.toInt();
    }
    CheckPair(db, chart, debit, credit);

    std::optional<SqlExpression> next;
    // A transId of 0 asks for a new number. Without a dialect expression the lock must come before
    // MAX is read, or two writers could read the same maximum and take the same number.
    if (transId == 0) {
        next = db.dialect().NextTransIdExpression(filerId);
        if (!next) {
            db.dialect().LockCommittee(db, filerId);
            transId = NextTransId(db, filerId);
        }
    }
    // Numbered in the statement, the number is selected once (N.ID) and written to both
    // TRANSID and, for its own master, MASTERTRANSID; its placeholders come last.
    const QString idMark = next ? QStringLiteral("N.ID") : QStringLiteral("?");
    // Names, marks and bound values must stay in step. For a row that is its own master and has
    // the given number 42, the marks start ?, ?, ? with filerId, 42, 42 bound; numbered in the
    // statement they start ?, N.ID, N.ID with only filerId bound.
    QStringList names{QStringLiteral("FILERID"), QStringLiteral("TRANSID")};
    QStringList marks{QStringLiteral("?"), idMark};
    QVariantList bound{filerId};
    if (!next)
        bound << transId;
    if (ownMaster) {
        names << QStringLiteral("MASTERTRANSID");
        marks << idMark;
        if (!next)
            bound << transId;
    }
    for (const auto& [column, value] : values) {
        // The names already listed also count as taken, so a value for FILERID or TRANSID, a
        // repeated column, or MASTERTRANSID on a row that is its own master throws before anything
        // is inserted.
        const QString name = column.toUpper();
        // Column names reach the statement only from the table's own list.
        if (!TransactCol::Find(name) || names.contains(name))
            throw CivError(QStringLiteral("TRANSACT has no column ") + column +
                           QStringLiteral(" to write here"));
        names << name;
        marks << QStringLiteral("?");
        bound << TransactCol::Bind(db, name, value);
    }
    const QString insert = QStringLiteral("INSERT INTO TRANSACT (") +
                           names.join(QStringLiteral(", ")) + QStringLiteral(") ");
    if (!next) {
        db.Execute(insert + QStringLiteral("VALUES (") + marks.join(QStringLiteral(", ")) +
                       QLatin1Char(')'),
                   bound);
        return transId;
    }
    // The expression sits in the FROM part, after all the column marks, so its values are appended
    // after theirs.
    bound += next->values;
    const QVariant id =
        db.Scalar(insert + QStringLiteral("SELECT ") + marks.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM (SELECT ") + next->sql +
                      QStringLiteral(" AS ID) N RETURNING TRANSID"),
                  bound);
    if (!id.isValid())
        throw CivError(QStringLiteral("The new transaction was not numbered."));
    return id.toInt();
}

// A valid stamp on the row wins over now, and the same moment goes into both TRANSTS and
// MODIFIED_DATE. The transaction date is stored as midnight of its day.
TransactValues LedgerSql::ValuesOf(const LedgerRow& row, const QDateTime& now) {
    const QDateTime stamp = row.stamp.isValid() ? row.stamp : now;
    TransactValues values{
        {QStringLiteral("TRANSTS"), stamp},
        {QStringLiteral("TRANSDATE"), QDateTime(row.transDate, QTime(0, 0))},
        {QStringLiteral("AMOUNT"), row.amount.ToDouble()},
        {QStringLiteral("NAMEID"), row.nameId},
        {QStringLiteral("CREDITACCOUNTID"), row.creditAccountId},
        {QStringLiteral("DEBITACCOUNTID"), row.debitAccountId},
        {QStringLiteral("REFNO"), TextOrNull(row.refNo)},
        {QStringLiteral("PAID"), TextOrNull(row.paid)},
        {QStringLiteral("TRANSMEMO"), TextOrNull(row.memo)},
        {QStringLiteral("MODIFIED_DATE"), stamp},
        {QStringLiteral("MODIFIED_USER"), QStringLiteral("USER")},
        {QStringLiteral("DELETED"), TextOrNull(row.deleted)},
    };
    // Left out when 0, because the two insert wrappers then pass ownMaster and Insert writes the
    // column itself; adding it here as well would be refused as a duplicate.
    if (row.masterTransId != 0)
        values.emplace_back(QStringLiteral("MASTERTRANSID"), row.masterTransId);
    return values;
}

int LedgerSql::InsertNextRow(Database& db, AccountChart& chart, const QString& filerId,
                             const LedgerRow& row, const QDateTime& now) {
    return Insert(db, chart, filerId, 0, ValuesOf(row, now), row.masterTransId == 0);
}

void LedgerSql::InsertRow(Database& db, AccountChart& chart, const QString& filerId, int transId,
                          const LedgerRow& row, const QDateTime& now) {
    Insert(db, chart, filerId, transId, ValuesOf(row, now), row.masterTransId == 0);
}

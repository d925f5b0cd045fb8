/*
 * Builds and runs the statements that number, read, insert and update TRANSACT rows, taking the
 * column names from the schema and converting each cell by its member's C++ type. VisitFields
 * drives the writes: one pass over a TransactionRow yields the column names, the placeholders and
 * the bound values together, so their order agrees. Insert checks the account pair, settles the
 * number and then writes; InsertNextRow and InsertRow first stamp a copy of the row and choose its
 * fields. No function here opens or commits a transaction, so the caller has to hold one around
 * the writes.
 */
#include "ledger/LedgerSql.h"

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "ledger/Accounts.h"

#include <QSqlQuery>
#include <QStringList>
#include <vector>

namespace {
// The columns as the schema defines the table; the fields follow the same order.
const std::vector<QString>& Columns() {
    // Filled on the first call; if the initializer throws, the static stays unset and the next
    // call tries again.
    static const std::vector<QString> columns = [] {
        const std::vector<TableDef> tables = Schema::Tables();
        const TableDef* transact = Schema::FindTable(tables, QStringLiteral("TRANSACT"));
        std::vector<QString> names;
        for (const ColumnDef& c : transact->columns)
            names.push_back(c.name.toUpper());
        // Column() and ReadRow() use the numeric value of a TransField as a position in this list,
        // so a missing or extra column would pair names with the wrong members. Only the count is
        // compared here; the order has to agree as well.
        if (int(names.size()) != kTransFieldCount)
            throw CivError(QStringLiteral("TRANSACT has %1 columns, the row %2 fields")
                               .arg(names.size())
                               .arg(kTransFieldCount));
        return names;
    }();
    return columns;
}

// A member as the value to bind: NULL typed after the column, so that every engine knows
// what it is; a moment as the engine stores it; a day as its midnight.
QVariant BindValue(Database&, const QString& v) {
    // An empty string and a null one both bind as NULL, so emptying a text member and updating its
    // field clears the column.
    return v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v);
}
// A plain int has no unset state: 0 binds as the number 0. The optional overload below is the one
// that can give NULL.
QVariant BindValue(Database&, int v) {
    return qlonglong(v);
}
QVariant BindValue(Database&, const std::optional<int>& v) {
    return v ? QVariant(qlonglong(*v)) : QVariant(QMetaType(QMetaType::LongLong));
}
QVariant BindValue(Database&, Currency v) {
    return v.ToDouble();
}
QVariant BindValue(Database& db, const QDateTime& v) {
    return v.isValid() ? db.DateTimeValue(v) : QVariant(QMetaType(QMetaType::QDateTime));
}
QVariant BindValue(Database& db, const QDate& v) {
    // An invalid day is passed on as an invalid moment, which the overload above turns into NULL.
    return BindValue(db, v.isValid() ? QDateTime(v, QTime(0, 0)) : QDateTime());
}

// A value read from the database into its member.
void ReadValue(Database&, const QVariant& v, QString& m) {
    m = v.toString();
}
void ReadValue(Database&, const QVariant& v, int& m) {
    // NULL reads as 0 here, so a plain int member cannot tell the two apart afterwards.
    m = v.toInt();
}
void ReadValue(Database&, const QVariant& v, std::optional<int>& m) {
    m = v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}
void ReadValue(Database&, const QVariant& v, Currency& m) {
    m = Currency::FromVariant(v);
}
void ReadValue(Database& db, const QVariant& v, QDateTime& m) {
    m = v.isNull() ? QDateTime() : db.ReadDateTime(v);
}
void ReadValue(Database& db, const QVariant& v, QDate& m) {
    m = v.isNull() ? QDate() : db.ReadDateTime(v).date();
}

// The fields an added entry writes; the rest stay NULL.
constexpr TransFields kEntryFields{TransField::TransTs,         TransField::TransDate,
                                   TransField::Amount,          TransField::NameId,
                                   TransField::CreditAccountId, TransField::DebitAccountId,
                                   TransField::RefNo,           TransField::Paid,
                                   TransField::TransMemo,       TransField::ModifiedDate,
                                   TransField::ModifiedUser,    TransField::Deleted,
                                   TransField::MasterTransId};
} // namespace

const QString& LedgerSql::Column(TransField field) {
    // at() raises std::out_of_range for a value past the last column.
    return Columns().at(size_t(field));
}

const QString& LedgerSql::AllColumns() {
    static const QString list = [] {
        QStringList l;
        for (const QString& c : Columns())
            l << c;
        return l.join(QStringLiteral(", "));
    }();
    return list;
}

TransactionRow LedgerSql::ReadRow(Database& db, const QSqlQuery& q, int first) {
    TransactionRow r;
    // The cell's position is `first` plus the field's number: with `first` 3, the field numbered 5
    // comes from result column 8. The query must already stand on a row, since next() is not
    // called here.
    VisitFields(
        r, [&](TransField f, auto& member) { ReadValue(db, q.value(first + int(f)), member); });
    return r;
}

QVariant LedgerSql::Bind(Database& db, const TransactionRow& row, TransField field) {
    QVariant value;
    // The members differ in type, so the field is found by visiting them, and the matching member
    // picks its BindValue overload.
    VisitFields(row, [&](TransField f, const auto& member) {
        if (f == field)
            value = BindValue(db, member);
    });
    return value;
}

TransFields LedgerSql::NonNull(const TransactionRow& row) {
    TransFields fields;
    VisitFields(row, [&](TransField f, const auto& member) {
        if (!IsNullValue(member))
            fields.Add(f);
    });
    return fields;
}

int LedgerSql::NextTransId(Database& db, const QString& filerId) {
    const QVariant max =
        db.Scalar(QStringLiteral("SELECT MAX(TRANSID) FROM TRANSACT WHERE FILERID = ?"), {filerId});
    // MAX over no rows is NULL, which reads as 0 and gives 1; a highest number of 41 gives 42.
    // Deleting the highest row makes its number available again.
    return max.toInt() + 1;
}

void LedgerSql::CheckPair(Database& db, AccountChart& chart, int debit, int credit) {
    if (const std::optional<QString> problem = chart.PairProblem(db, debit, credit))
        throw InvalidAccountPair(*problem);
}

int LedgerSql::Insert(Database& db, AccountChart& chart, const QString& filerId, int transId,
                      const TransactionRow& row, TransFields fields, bool ownMaster) {
    // Checked before any lock or number is taken, so a refused pair leaves nothing to undo.
    CheckPair(db, chart, row.debitAccountId, row.creditAccountId);

    std::optional<SqlExpression> next;
    // From here on either `next` holds the numbering expression or `transId` is the final number.
    // A caller's own number is used as it is, without a lock.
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
    QStringList names{QStringLiteral("FILERID"), QStringLiteral("TRANSID")};
    QStringList marks{QStringLiteral("?"), idMark};
    QVariantList bound{filerId};
    if (!next)
        bound << transId;
    // Both are already in the lists; left in the set, a column would be named twice.
    fields.Remove({TransField::FilerId, TransField::TransId});
    if (ownMaster) {
        fields.Remove({TransField::MasterTransId});
        names << QStringLiteral("MASTERTRANSID");
        marks << idMark;
        if (!next)
            bound << transId;
    }
    // For number 42 as its own master with only an amount, the marks are "?, ?, ?, ?" and the
    // values filer, 42, 42, amount. Numbered in the statement, the marks are "?, N.ID, N.ID, ?"
    // and the values filer, amount, then those of the expression.
    VisitFields(row, [&](TransField f, const auto& member) {
        if (!fields.Has(f))
            return;
        names << Column(f);
        marks << QStringLiteral("?");
        bound << BindValue(db, member);
    });
    const QString insert = QStringLiteral("INSERT INTO TRANSACT (") +
                           names.join(QStringLiteral(", ")) + QStringLiteral(") ");
    if (!next) {
        db.Execute(insert + QStringLiteral("VALUES (") + marks.join(QStringLiteral(", ")) +
                       QLatin1Char(')'),
                   bound);
        return transId;
    }
    bound += next->values;
    // RETURNING hands back the number the engine chose, so no second statement is needed to learn
    // it.
    const QVariant id =
        db.Scalar(insert + QStringLiteral("SELECT ") + marks.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM (SELECT ") + next->sql +
                      QStringLiteral(" AS ID) N RETURNING TRANSID"),
                  bound);
    if (!id.isValid())
        throw CivError(QStringLiteral("The new transaction was not numbered."));
    return id.toInt();
}

int LedgerSql::Update(Database& db, const QString& filerId, const TransactionRow& row,
                      TransFields fields) {
    // The key goes into the WHERE clause and is never changed, whatever the caller's set holds.
    fields.Remove({TransField::FilerId, TransField::TransId});
    QStringList names;
    QVariantList values;
    VisitFields(row, [&](TransField f, const auto& member) {
        if (!fields.Has(f))
            return;
        names << Column(f) + QStringLiteral(" = ?");
        values << BindValue(db, member);
    });
    // Nothing to write counts as one row changed, because WriteBuffer takes 0 to mean that the row
    // is gone. Whether the row exists is not looked up in this case.
    if (names.isEmpty())
        return 1;
    values << filerId << row.transId;
    return db.Execute(QStringLiteral("UPDATE TRANSACT SET ") + names.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE FILERID = ? AND TRANSID = ?"),
                      values);
}

namespace {
TransactionRow Stamped(const TransactionRow& row, const QDateTime& now) {
    TransactionRow r = row;
    // A stamp the caller set is kept, and MODIFIED_DATE follows it rather than `now`.
    if (!r.transTs.isValid())
        r.transTs = now;
    r.modifiedDate = r.transTs;
    r.modifiedUser = QStringLiteral("USER");
    return r;
}

// An entry writes its usual fields, NULL or not, so that the statement's text stays the same
// from row to row, and whatever else the row carries.
TransFields EntryFields(const TransactionRow& row) {
    TransFields fields = LedgerSql::NonNull(row);
    fields.Add(kEntryFields);
    return fields;
}
} // namespace

int LedgerSql::InsertNextRow(Database& db, AccountChart& chart, const QString& filerId,
                             const TransactionRow& row, const QDateTime& now) {
    const TransactionRow r = Stamped(row, now);
    // The 0 asks Insert for the next number. A row without a master becomes its own, and Insert
    // then replaces the MASTERTRANSID of the usual fields with the new number.
    return Insert(db, chart, filerId, 0, r, EntryFields(r), row.masterTransId == 0);
}

void LedgerSql::InsertRow(Database& db, AccountChart& chart, const QString& filerId, int transId,
                          const TransactionRow& row, const QDateTime& now) {
    const TransactionRow r = Stamped(row, now);
    Insert(db, chart, filerId, transId, r, EntryFields(r), row.masterTransId == 0);
}

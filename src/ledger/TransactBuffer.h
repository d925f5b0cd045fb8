#pragma once

#include "datastore/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// Column names of TRANSACT (upper case, in table order, as the schema defines them) and how
// their values are held.
namespace TransactCol {
enum class Kind { Text, Integer, Double, Timestamp };
// Every column, in table order. Column names reach SQL text only from this list.
const QStringList& All();
// True when `column` (any case) is a TRANSACT column; `kind` receives its kind.
bool Find(const QString& column, Kind* kind = nullptr);
// The value to bind for `column` (upper case) from its buffer form: a NULL typed after the
// column, so that every engine knows what it is; a timestamp as the engine stores it.
QVariant Bind(Database& db, const QString& column, const QVariant& value);
} // namespace TransactCol

// An edit buffer over one TRANSACT row: the values of the row as loaded (or as typed for a
// new row) plus the set of columns changed since. Windows fill it and hand it to
// LedgerStore::SaveEntry or LedgerStore::PostTransaction, which write only what changed.
//
// Values are normalised on the way in so that comparisons are exact: timestamp columns
// hold a QDateTime (a QDate becomes midnight of that day), AMOUNT a double rounded through
// Currency, integer columns a qlonglong, text columns a QString; an invalid QVariant or an
// empty text is NULL. Setting a column to the value it already has changes nothing.
class TransactBuffer {
public:
    // A new row, not yet in the database.
    static TransactBuffer NewRow();
    // An existing row, from the values read out of the database (column name -> value).
    static TransactBuffer Existing(const QHash<QString, QVariant>& values);

    bool IsInserting() const { return m_inserting; }
    bool IsModified() const { return m_inserting || !m_changed.isEmpty(); }
    // Columns changed since the row was loaded or last posted.
    const QSet<QString>& ChangedColumns() const { return m_changed; }

    // Raises CivError for a name that is not a TRANSACT column.
    QVariant Value(const QString& column) const;
    void SetValue(const QString& column, const QVariant& value);

    // Typed access to the columns windows use most.
    QString FilerId() const { return Value(QStringLiteral("FILERID")).toString(); }
    int TransId() const { return Value(QStringLiteral("TRANSID")).toInt(); }
    int MasterTransId() const { return Value(QStringLiteral("MASTERTRANSID")).toInt(); }
    QDate TransDate() const { return Value(QStringLiteral("TRANSDATE")).toDateTime().date(); }
    Currency Amount() const { return Currency::FromVariant(Value(QStringLiteral("AMOUNT"))); }
    int NameId() const { return Value(QStringLiteral("NAMEID")).toInt(); }
    int DebitAccountId() const { return Value(QStringLiteral("DEBITACCOUNTID")).toInt(); }
    int CreditAccountId() const { return Value(QStringLiteral("CREDITACCOUNTID")).toInt(); }
    QString Memo() const { return Value(QStringLiteral("TRANSMEMO")).toString(); }
    QString RefNo() const { return Value(QStringLiteral("REFNO")).toString(); }
    QString Paid() const { return Value(QStringLiteral("PAID")).toString(); }

    void SetTransDate(const QDate& date) { SetValue(QStringLiteral("TRANSDATE"), date); }
    void SetAmount(Currency amount) { SetValue(QStringLiteral("AMOUNT"), amount.ToDouble()); }
    void SetNameId(int nameId) { SetValue(QStringLiteral("NAMEID"), nameId); }
    void SetMemo(const QString& memo) { SetValue(QStringLiteral("TRANSMEMO"), memo); }
    void SetRefNo(const QString& refNo) { SetValue(QStringLiteral("REFNO"), refNo); }
    void SetMasterTransId(int id) { SetValue(QStringLiteral("MASTERTRANSID"), id); }

    // Called by the store once the row is in the database: the buffer now edits that row
    // and has no pending change.
    void MarkPosted();

private:
    bool m_inserting = false;
    QHash<QString, QVariant> m_values;
    QSet<QString> m_changed;
};

#pragma once

#include "ledger/TransactionRow.h"

#include <QDate>
#include <QString>
#include <optional>

// An edit buffer over one TRANSACT row: the row as loaded (or as typed for a new row) plus
// the fields changed since. Windows fill it and hand it to LedgerStore::SaveEntry or
// LedgerStore::PostTransaction, which write only what changed. Setting a field to the value
// it already has changes nothing.
class TransactBuffer {
public:
    // A new row, not yet in the database.
    static TransactBuffer NewRow();
    // An existing row, as read from the database.
    static TransactBuffer Existing(const TransactionRow& row);

    bool IsInserting() const { return m_inserting; }
    bool IsModified() const { return m_inserting || !m_changed.IsEmpty(); }
    // Fields changed since the row was loaded or last posted; on a new row, the fields set.
    TransFields Changed() const { return m_changed; }
    const TransactionRow& Row() const { return m_row; }

    QString FilerId() const { return m_row.filerId; }
    int TransId() const { return m_row.transId; }
    int MasterTransId() const { return m_row.masterTransId; }
    QDate TransDate() const { return m_row.transDate; }
    Currency Amount() const { return m_row.amount; }
    int NameId() const { return m_row.nameId; }
    int DebitAccountId() const { return m_row.debitAccountId; }
    int CreditAccountId() const { return m_row.creditAccountId; }
    QString Memo() const { return m_row.transMemo; }
    QString RefNo() const { return m_row.refNo; }
    QString Paid() const { return m_row.paid; }

    void SetFilerId(const QString& filerId) {
        Set(&TransactionRow::filerId, TransField::FilerId, filerId);
    }
    void SetTransId(int id) { Set(&TransactionRow::transId, TransField::TransId, id); }
    void SetTransTs(const QDateTime& when) {
        Set(&TransactionRow::transTs, TransField::TransTs, when);
    }
    void SetMasterTransId(int id) {
        Set(&TransactionRow::masterTransId, TransField::MasterTransId, id);
    }
    // A user's date carries midnight: the day is all that is kept.
    void SetTransDate(const QDate& date) {
        Set(&TransactionRow::transDate, TransField::TransDate, date);
    }
    void SetAmount(Currency amount) { Set(&TransactionRow::amount, TransField::Amount, amount); }
    void SetNameId(int nameId) { Set(&TransactionRow::nameId, TransField::NameId, nameId); }
    void SetDebitAccountId(int id) {
        Set(&TransactionRow::debitAccountId, TransField::DebitAccountId, id);
    }
    void SetCreditAccountId(int id) {
        Set(&TransactionRow::creditAccountId, TransField::CreditAccountId, id);
    }
    void SetMemo(const QString& memo) { SetText(TransField::TransMemo, memo); }
    void SetRefNo(const QString& refNo) { SetText(TransField::RefNo, refNo); }
    void SetCandidateId(std::optional<int> id) {
        Set(&TransactionRow::candidateId, TransField::CandidateId, id);
    }
    void SetCecSolicitorNameId(std::optional<int> id) {
        Set(&TransactionRow::cecSolicitorNameId, TransField::CecSolicitorNameId, id);
    }
    void SetModified(const QDateTime& when, const QString& user) {
        Set(&TransactionRow::modifiedDate, TransField::ModifiedDate, when);
        SetText(TransField::ModifiedUser, user);
    }

    // The text fields (BENEFIT, REFNO, TRANSMEMO ...) and the date fields (TRANSDATE,
    // EVENTDATE, STARTDATE, ENDDATE) by field, for windows and commands that bind several
    // alike; CivError for a field of another type.
    QString Text(TransField field) const;
    void SetText(TransField field, const QString& text);
    QDate Date(TransField field) const;
    void SetDate(TransField field, const QDate& date);

    // Called by the store once the row is in the database: the buffer now edits that row
    // and has no pending change.
    void MarkPosted();

private:
    // On a new row every field starts NULL: a number or an amount set to its default value
    // is set all the same, an empty text or date stays NULL.
    template <class T> void SetMember(T& member, TransField field, const T& value) {
        const bool firstValue = m_inserting && !m_changed.Has(field) && !IsNullValue(value);
        if (member == value && !firstValue)
            return;
        member = value;
        m_changed.Add(field);
    }
    template <class T> void Set(T TransactionRow::*member, TransField field, const T& value) {
        SetMember(m_row.*member, field, value);
    }

    bool m_inserting = false;
    TransactionRow m_row;
    TransFields m_changed;
};

#pragma once

#include "datastore/Currency.h"
#include "ledger/Accounts.h"
#include "ledger/TransactBuffer.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

class LedgerContext;
class LedgerStore;

// What the General Transaction window does, without the window: it edits one stored
// TRANSACT row of the current committee whose account pair no entry kind claims. Every
// editable column is offered, nothing is checked, and the account pair is never changed.
class GeneralTransaction {
public:
    // Column sizes the editors enforce (the amount is the editor's own limit).
    static constexpr int AmountMaxLength = 25;
    static constexpr int RefNoMaxLength = 10;
    static constexpr int MemoMaxLength = 70;
    static constexpr int ReceiptNoMaxLength = 10;
    static constexpr int EventCodeMaxLength = 10;

    struct NameEntry {
        int NameId = 0;
        QString Name;
        QString TypeName; // empty when the name's type is not in NAMETYPE
    };

    explicit GeneralTransaction(LedgerContext& context);
    ~GeneralTransaction();
    GeneralTransaction(const GeneralTransaction&) = delete;
    GeneralTransaction& operator=(const GeneralTransaction&) = delete;

    // Reads the committee's names, the chart of accounts and the row. False when the
    // committee has no such transaction (nothing to edit).
    bool Load(int transId);

    // The committee's names of every type, by name.
    const std::vector<NameEntry>& Names() const { return m_names; }
    // Every account, by account name.
    const std::vector<AccountInfo>& Accounts() const { return m_accounts; }
    // Position in Names() / Accounts(); -1 when the number is not listed (NAMEID 0, say).
    int NameIndex(int nameId) const;
    int AccountIndex(int accountId) const;

    // The row as loaded plus the user's changes.
    const TransactBuffer& Row() const { return m_row; }
    // True when OK would write something (or would refuse the amount).
    bool IsModified() const;

    void SetNameId(int nameId);
    // An invalid date stands for an empty or half-typed box: OK refuses it.
    void SetTransDate(const QDate& date);
    bool DateMissing() const { return m_dateMissing; }
    // The amount as typed; it is worked out (simple arithmetic allowed) when OK is pressed.
    void SetAmountText(const QString& text);
    QString AmountText() const;
    void SetRefNo(const QString& refNo);
    void SetMemo(const QString& memo);
    // 0 clears the solicitor.
    void SetSolicitorNameId(int nameId);
    int SolicitorNameId() const;
    // "B" benefitted, "O" opposed; anything else is ignored.
    void SetBenefit(const QString& benefit);
    void SetReceiptNo(const QString& receiptNo);
    void SetEventCode(const QString& eventCode);

    // Writes the changed columns (stamped with the time and "USER") and plays the notice
    // sound. False, with the row still in edit, when the amount cannot be worked out or
    // the database refused the row (the message has been shown).
    bool Ok();
    // Forgets every change.
    void Cancel();

private:
    class QuietContext;

    LedgerContext& m_ctx;
    std::unique_ptr<QuietContext> m_quiet;
    std::unique_ptr<LedgerStore> m_store;
    std::vector<NameEntry> m_names;
    std::vector<AccountInfo> m_accounts;
    TransactBuffer m_loaded;
    TransactBuffer m_row;
    QString m_amountText;
    bool m_amountPending = false;
    bool m_dateMissing = false;
};

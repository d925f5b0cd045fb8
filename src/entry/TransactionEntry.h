#pragma once

#include "datastore/Currency.h"
#include "entry/EntryChecks.h"
#include "entry/TransactionKinds.h"
#include "ledger/TransactBuffer.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LedgerContext;
class LedgerStore;
class Limits;
class NameDialogs;

enum class EntryMode : quint8 { Edit = 0, New = 1 };

// What opens the entry window: a new row of a kind, or a stored row (TRANSID) edited as the
// kind KindForAccountPair found for it.
struct EntryRequest {
    EntryMode mode = EntryMode::New;
    int transId = 0; // the row to edit; ignored for New
    TransactionKind kind = TransactionKind::ReceiveIndividual;
};

// What the entry window does, without the window: one row of one kind of the catalogue,
// new or stored, with the checks of a save in their fixed order (name, amount, date, then
// the kind's own), the over-limit warning for a candidate committee, the in-kind expenditure
// that an in-kind contribution can bring along, and the repeated entry of "Next".
//
// A refused save shows its message, names the field to focus and writes nothing.
class TransactionEntry {
public:
    // A name the name box or the candidate box offers.
    struct NameItem {
        int nameId = 0;
        QString name;
        QString typeName;
    };
    enum class Outcome { Stay, Close };

    static constexpr int RefNoMaxLength = 10;
    static constexpr int MemoMaxLength = 70;
    static constexpr int ReceiptNoMaxLength = 10;
    static constexpr int DepositBatchMaxLength = 10;
    static constexpr int EventCodeMaxLength = 10;
    static constexpr int EntityIdMaxLength = 20;
    static constexpr int MediaTypeMaxLength = 30;

    static QString ModifiedQuestion() {
        return QStringLiteral(
            "Data has been modified.  Do you want to quit without saving your changes?");
    }

    // `limits` holds the session's committee, cycle and warning setting; `dialogs` adds the
    // names typed into the name and candidate boxes.
    TransactionEntry(LedgerContext& context, Limits& limits, NameDialogs& dialogs,
                     const EntryRequest& request);
    ~TransactionEntry();
    TransactionEntry(const TransactionEntry&) = delete;
    TransactionEntry& operator=(const TransactionEntry&) = delete;

    // Reads the name and candidate lists and starts the row: a new one, or the stored row.
    // False when the row to edit is not the committee's (nothing to edit).
    bool Open();

    const KindInfo& Kind() const { return m_kind; }
    const EntryRequest& Request() const { return m_request; }
    bool IsNew() const { return m_request.mode == EntryMode::New; }

    // The committee's names of the kind's types, by name; empty for a kind without a name.
    const std::vector<NameItem>& Names() const { return m_names; }
    // The committee's candidate committees, by name.
    const std::vector<NameItem>& Candidates() const { return m_candidates; }

    // The row being entered, as loaded or started plus the changes since.
    const TransactBuffer& Row() const { return m_row; }
    // The row's text and date fields (see TransactBuffer); the setters set the modified flag
    // when the value changes.
    QString Text(TransField field) const;
    void SetText(TransField field, const QString& text);
    QDate Date(TransField field) const;
    void SetDate(TransField field, const QDate& date);
    void SetTransDate(const QDate& date);
    void SetAmount(Currency amount);
    // The amount box holds text that is no amount: OK and "Next" refuse it by name.
    void SetUnreadableAmount(const QString& text);
    void SetMemo(const QString& memo) { SetText(TransField::TransMemo, memo); }
    // "B" benefitted or "O" opposed.
    void SetBenefit(const QString& benefit) { SetText(TransField::Benefit, benefit); }

    // The name box: a choice from the list, or typed text. Text that equals a listed name
    // (ignoring case) chooses that name; any other text leaves the row without a name until
    // the box is left. SelectName is false for a number the list does not hold.
    bool SelectName(int nameId);
    void SetNameText(const QString& text);
    QString NameText() const { return m_nameText; }
    // Leaving the name box: text that matches no listed name is offered to ConfirmAddName
    // with the kind's add-name type (unless Cancel has the focus); a name added is chosen.
    // True when the question was asked (the focus then returns to the box).
    bool LeaveNameBox(bool cancelHasFocus = false);

    // The same for the candidate box (CANDIDATEID, candidate committees).
    bool SelectCandidate(int nameId);
    void SetCandidateText(const QString& text);
    QString CandidateText() const { return m_candidateText; }
    bool LeaveCandidateBox(bool cancelHasFocus = false);

    // "Expended Immediately": ticked when the window opens; only a new in-kind contribution
    // acts on it.
    bool ExpendedImmediately() const { return m_expended; }
    void SetExpendedImmediately(bool on) { m_expended = on; }

    // Set by any change of a field, cleared once the row is written and when the next new
    // entry is prepared.
    bool IsModified() const { return m_modified; }
    // The date of the last save attempt.
    QDate LastDate() const { return m_lastDate; }
    // The AMOUNT of the row when it was opened (0 for a new one).
    Currency OpeningAmount() const { return m_openingAmount; }

    // Checks and writes the row; true when it was written. A new entry is then followed by
    // the next one, dated as this one. A refusal shows its message and writes nothing.
    bool Save();
    // Where a refused save wants the focus; the name box (or the date) after a save.
    EntryField FocusField() const { return m_focus; }
    // The first control of an entry: the name box, or the date where the kind has no name.
    EntryField FirstField() const;

    // "OK": nothing changed closes; otherwise saves and closes once saved.
    Outcome Ok();
    // "Next": nothing changed closes; otherwise saves and stays for the next entry.
    Outcome Next();
    // Whether the window may close now: with changes, asks whether to quit without saving.
    bool CanClose();

    // The rows written by this entry, in order (an in-kind contribution's expenditure after it).
    const std::vector<int>& SavedTransIds() const { return m_saved; }

private:
    // Applies an edit to the row; sets the modified flag when the row changed.
    void Change(const std::function<void(TransactBuffer&)>& edit);
    void SetNameId(int nameId);
    void SetCandidateId(std::optional<int> nameId);
    // `next`: the row that follows a save (amount 0, kind 7 benefitting).
    void StartNewRow(const QDate& date, bool next);
    bool Refuse(const QString& message, EntryField field);
    bool CheckEntry();
    LimitVerdict CheckLimit(Currency amount);
    void ReadNames();
    std::vector<NameItem> ReadNameList(const std::vector<int>& types) const;
    bool LeaveBox(bool candidate, bool cancelHasFocus);

    LedgerContext& m_ctx;
    Limits& m_limits;
    NameDialogs& m_dialogs;
    EntryRequest m_request;
    const KindInfo& m_kind;
    std::unique_ptr<LedgerStore> m_store;
    std::vector<NameItem> m_names;
    std::vector<NameItem> m_candidates;
    TransactBuffer m_row;
    QString m_nameText;
    QString m_candidateText;
    bool m_expended = true;
    bool m_modified = false;
    QDate m_lastDate;
    Currency m_openingAmount;
    EntryField m_focus = EntryField::None;
    QString m_unreadableAmount;
    std::vector<int> m_saved;
};

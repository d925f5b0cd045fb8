#pragma once

#include "datastore/Currency.h"
#include "entry/OutstandingItemCommands.h"
#include "entry/OutstandingItemList.h"
#include "ledger/TransactionRow.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class LedgerContext;
class LedgerStore;

// What the seven list-and-post windows do, without a window: the list of open items, the
// inputs (date, amount, memo or check number), and the process and "Next" steps that check
// the inputs against the picked item and post one settlement linked to it. What differs
// between the windows is the command's row (WizardCommand) and the steps chosen by its kind.
//
// Checks show their message through the context's prompter and leave list and inputs as
// they were; FocusField then names the input the window moves the focus to.
class OutstandingItemWizard {
public:
    enum class Field { None, List, Date, Amount, Memo, CheckNo };
    enum class NextResult {
        Refused,  // a check failed or nothing was posted; the window stays as it was
        Continue, // posted; list re-read, inputs prepared for the next one
        Closed,   // posted; the list ran empty, the closing message was shown
    };

    // What the window shows besides the list.
    struct Layout {
        QString groupCaption;    // caption of the input group ("" for none)
        QString dateLabel;       // "&Date" or "&Date of Expenditure"
        bool hasAmount = true;   // false: the item's own amount is posted
        bool hasMemo = true;     // "&Memo" (70 characters)
        bool hasCheckNo = false; // "Check#" (10 characters)
        QString processCaption;  // the button that posts and closes
        bool memoLine = false;   // the list shows the item's memo in a second line
    };
    static Layout LayoutOf(const WizardCommand& command);

    // Opens a status box for as long as the returned object lives.
    using BusyBox =
        std::function<std::shared_ptr<void>(const QString& caption, const QString& text)>;

    // `currentCycle`: the cycle whose range the refund lists sum.
    OutstandingItemWizard(LedgerContext& context, const WizardCommand& command, int currentCycle);
    ~OutstandingItemWizard();
    OutstandingItemWizard(const OutstandingItemWizard&) = delete;
    OutstandingItemWizard& operator=(const OutstandingItemWizard&) = delete;

    const WizardCommand& Command() const { return m_command; }
    WizardKind Kind() const { return m_command.kind; }
    void SetBusyBox(BusyBox box) { m_busyBox = std::move(box); }

    // Reads the list and selects its first line. When it is empty, shows the command's
    // message (information box) and returns false: the window is not to open.
    bool Open();
    // Reads the list again, keeping the selected position where it still exists.
    void Requery();
    const std::vector<OutstandingItem>& Items() const { return m_items; }
    // The selected line, -1 when there is none.
    int Selected() const { return m_selected; }
    void Select(int index);
    // Selects the line of that TRANSID (refunds: NAMEID); false, with nothing selected, when it
    // is not listed.
    bool SelectId(int id);

    QDate Date() const { return m_date; }
    void SetDate(const QDate& date) { m_date = date; }
    Currency Amount() const { return m_amount; }
    void SetAmount(Currency amount) { m_amount = amount; }
    QString Memo() const { return m_memo; }
    void SetMemo(const QString& memo) { m_memo = memo; }
    QString CheckNo() const { return m_checkNo; }
    void SetCheckNo(const QString& checkNo) { m_checkNo = checkNo; }

    // The process button: runs the steps on the selected item; true when it was posted
    // (the window closes).
    bool Process();
    // "Next": the same steps, then the list is re-read and the inputs prepared.
    NextResult Next();
    // Where the focus goes after the last Process or Next.
    Field FocusField() const { return m_focus; }
    // TRANSID of the row the last successful step posted.
    int PostedTransId() const { return m_postedId; }

private:
    bool Post(bool next);
    bool CheckAdd(int result);
    // The row a wizard posts: the date and memo as entered, under `master` (0: its own).
    TransactionRow Posting(int nameId, int debit, int credit, Currency amount, int master) const;
    void Refuse(Field field, const QString& message);
    const OutstandingItem* Item() const;
    void TakeBalance();

    LedgerContext& m_ctx;
    std::unique_ptr<LedgerStore> m_store;
    const WizardCommand& m_command;
    OutstandingListQuery m_query;
    QString m_rangeProblem; // why the refund list has no range; empty when it has one
    BusyBox m_busyBox;
    std::vector<OutstandingItem> m_items;
    int m_selected = -1;
    QDate m_date;
    Currency m_amount;
    QString m_memo;
    QString m_checkNo;
    Field m_focus = Field::None;
    int m_postedId = 0;
};

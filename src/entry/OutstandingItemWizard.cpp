/*
 * Runs the settlement windows' steps without any window: it holds the list, the selection and the
 * inputs, and posts one settlement per step. Open reads the list and selects a line, then Process
 * or Next goes through Post, which checks the inputs against the selected item and hands a row to
 * the LedgerStore. Next also re-reads the list and prepares the inputs for another posting. A
 * refused step records the field to focus and leaves list and inputs alone. Item returns a pointer
 * into the list, so it must not be kept across a re-read.
 */
#include "entry/OutstandingItemWizard.h"

#include "committees/Committee.h"
#include "datastore/Periods.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerContext.h"
#include "ledger/LedgerStore.h"
#include "ledger/StatuteChange.h"
#include "shell/Prompter.h"

#include <algorithm>

namespace {
// A post whose item is not (or no longer) in the list.
const QString kItemNotListed = QStringLiteral("Internal Error 1601");
const QString kAmountMustBeEntered = QStringLiteral("Amount must be entered");
const QString kClosing = QStringLiteral("There are no more outstanding expenses. Closing.");

// For these kinds the amount is prefilled with the balance on selection and after Next, and a
// check number is entered instead of a memo.
bool IsDebtList(WizardKind kind) {
    return kind == WizardKind::PayBill || kind == WizardKind::PayTransferredDebt;
}
} // namespace

// Sets only what departs from the defaults in Layout. A kind that sets no group caption keeps it
// empty, which means none is shown.
OutstandingItemWizard::Layout OutstandingItemWizard::LayoutOf(const WizardCommand& command) {
    Layout l;
    l.dateLabel = QStringLiteral("&Date");
    switch (command.kind) {
    case WizardKind::CommitteeLoanRepayment:
        l.processCaption = QStringLiteral("Receive");
        break;
    case WizardKind::LoanCredit:
        // Repaying and accruing share one kind; only the account the command credits tells them
        // apart.
        l.processCaption = command.postCredit == Acct::AccruedInterest ? QStringLiteral("Accrue")
                                                                       : QStringLiteral("Repay");
        break;
    case WizardKind::PayBill:
    case WizardKind::PayTransferredDebt:
        l.groupCaption = QStringLiteral("Payment");
        if (command.kind == WizardKind::PayBill)
            l.dateLabel = QStringLiteral("&Date of Expenditure");
        l.hasMemo = false;
        l.hasCheckNo = true;
        l.processCaption = QStringLiteral("Pay");
        break;
    case WizardKind::ReceiveCredit:
        l.groupCaption = QStringLiteral("Credit");
        l.processCaption = QStringLiteral("Credit");
        break;
    case WizardKind::Refund:
        l.processCaption = QStringLiteral("Refund");
        break;
    case WizardKind::InKindExpenditure:
        l.groupCaption = QStringLiteral("Expenditure");
        // Post takes the amount from the item for this kind, so an entered amount would have no
        // effect.
        l.hasAmount = false;
        l.processCaption = QStringLiteral("Expend");
        l.memoLine = true;
        break;
    case WizardKind::PreviousSurplus:
        break;
    }
    return l;
}

// The command is held by reference, not copied, so it must outlive the wizard. A failure to find
// the cycle's range does not escape from here; its message is kept for Open to show.
OutstandingItemWizard::OutstandingItemWizard(LedgerContext& context, const WizardCommand& command,
                                             int currentCycle)
    : m_ctx(context), m_store(std::make_unique<LedgerStore>(context)), m_command(command) {
    m_query.kind = command.kind;
    m_query.debit = command.debit;
    m_query.credit = command.credit;
    if (command.kind == WizardKind::Refund) {
        Database& db = context.Db();
        // Without the span's first and last day there is no list to show: Open says why.
        try {
            m_query.rangeBegin =
                CommitteeCycleBegin(db, context.prompter(), context.CurrentFilerId(), currentCycle);
            // The query's end is exclusive. For a cycle ending December 31 this gives January 1,
            // so entries at any time on the last day are still read.
            m_query.rangeEnd = CommitteeCycleEnd(db, currentCycle).addDays(1);
        } catch (const NoFilingPeriods& e) {
            m_rangeProblem = e.message();
        }
    }
    m_date = context.Now().date();
}

// Defined here because the header only declares LedgerStore, and the unique_ptr needs the full
// type to delete it.
OutstandingItemWizard::~OutstandingItemWizard() = default;

bool OutstandingItemWizard::Open() {
    // Comes before the read, since a refund list without its range would be queried with unset
    // dates.
    if (!m_rangeProblem.isEmpty()) {
        m_items.clear();
        m_selected = -1;
        m_ctx.prompter().Error(m_rangeProblem);
        return false;
    }
    m_items = ReadOutstandingItems(m_ctx.Db(), m_ctx.CurrentFilerId(), m_query);
    if (m_items.empty()) {
        m_selected = -1;
        m_ctx.prompter().Information(QString::fromUtf8(m_command.emptyMessage));
        return false;
    }
    // Goes through Select rather than setting the index, so that debt lists also get their amount
    // prefilled.
    Select(0);
    return true;
}

// Keeps the position, not the item: with the last of five lines selected and that one settled,
// index 4 becomes 3. A selection of -1 moves to the first line if there is one. The amount is left
// as it was, so a caller that wants the new balance must take it afterwards.
void OutstandingItemWizard::Requery() {
    m_items = ReadOutstandingItems(m_ctx.Db(), m_ctx.CurrentFilerId(), m_query);
    if (m_items.empty())
        m_selected = -1;
    else
        m_selected = std::clamp(m_selected, 0, int(m_items.size()) - 1);
}

// An index outside the list is ignored and the old selection stays, unlike SelectId, which clears
// it. On debt lists a valid choice overwrites any amount already entered.
void OutstandingItemWizard::Select(int index) {
    if (index < 0 || index >= int(m_items.size()))
        return;
    m_selected = index;
    if (IsDebtList(Kind()))
        TakeBalance();
}

bool OutstandingItemWizard::SelectId(int id) {
    for (int i = 0; i < int(m_items.size()); ++i) {
        const OutstandingItem& item = m_items[size_t(i)];
        // Refund lines all carry transId 0, so only the name can identify them.
        if ((Kind() == WizardKind::Refund ? item.nameId : item.transId) == id) {
            Select(i);
            return true;
        }
    }
    // An id the list does not hold selects nothing: a post then finds no item.
    m_selected = -1;
    return false;
}

void OutstandingItemWizard::TakeBalance() {
    const OutstandingItem* item = Item();
    // With nothing selected the amount is reset, so the balance of an earlier item does not
    // linger.
    m_amount = item ? item->balance : Currency();
}

const OutstandingItem* OutstandingItemWizard::Item() const {
    if (m_selected < 0 || m_selected >= int(m_items.size()))
        return nullptr;
    return &m_items[size_t(m_selected)];
}

// Sets the focus field before the message is shown. Checks that need an error or information box
// call the prompter themselves and set the field first as well.
void OutstandingItemWizard::Refuse(Field field, const QString& message) {
    m_focus = field;
    m_ctx.prompter().Message(message);
}

// Takes an AddResult cast to int, maps it to a message and a focus field, and returns true only
// for Added.
bool OutstandingItemWizard::CheckAdd(int result) {
    switch (AddResult(result)) {
    case AddResult::Added:
        return true;
    case AddResult::ZeroAmount:
        m_focus = Field::Amount;
        m_ctx.prompter().Error(kAmountMustBeEntered);
        return false;
    case AddResult::DateNotInPeriod:
        Refuse(Field::Date, m_ctx.DateNotInPeriodText());
        return false;
    case AddResult::Failed:
    case AddResult::InvalidAccounts:
        // The store has shown why; nothing was posted.
        m_focus = Field::None;
        return false;
    }
    return false;
}

// Checks run in a fixed order and the first failure ends the step, so their order decides which
// message the user sees. The posted id and focus are cleared first so that a refused step does not
// report those of the step before. The next flag matters only for in-kind expenditures.
bool OutstandingItemWizard::Post(bool next) {
    m_postedId = 0;
    m_focus = Field::None;
    const WizardKind kind = Kind();
    if (kind == WizardKind::InKindExpenditure) {
        // The button and "Next" check in a different order, and only "Next" the date order.
        if (!next && !m_date.isValid()) {
            m_focus = Field::Date;
            m_ctx.prompter().Information(QStringLiteral("Date must be entered"));
            return false;
        }
        const OutstandingItem* item = Item();
        if (!item) {
            m_focus = Field::List;
            m_ctx.prompter().Error(kItemNotListed);
            return false;
        }
        if (next && m_date < item->date) {
            Refuse(Field::Date, QStringLiteral("Expenditure cannot come before original "
                                               "contribution date"));
            return false;
        }
        // The item's full amount is posted, not its remaining balance, and the link to the item
        // lets the list count it as expended.
        return CheckAdd(int(m_store->AddTransaction(
            Posting(item->nameId, Acct::Bank, Acct::InKindExpended, item->amount, item->transId),
            &m_postedId)));
    }

    // A refund line has no date of its own to compare with, so only presence is checked, and that
    // before the selection.
    if (kind == WizardKind::Refund && !m_date.isValid()) {
        Refuse(Field::Date, QStringLiteral("Date must be entered"));
        return false;
    }
    const OutstandingItem* item = Item();
    if (!item) {
        m_focus = Field::List;
        m_ctx.prompter().Error(kItemNotListed);
        return false;
    }
    switch (kind) {
    // Checked in turn: the statute date, the current period, the loan's own date, then the
    // balance.
    case WizardKind::CommitteeLoanRepayment:
        if (m_date < StatuteChangeDate()) {
            Refuse(Field::Date, StatuteChangeViolation());
            return false;
        }
        // The store can report the same problem through CheckAdd, but testing here lets it come
        // before the loan date and balance messages.
        if (!m_ctx.IsDateInCurrentPeriod(m_date)) {
            Refuse(Field::Date, m_ctx.DateNotInPeriodText());
            return false;
        }
        if (m_date < item->date) {
            Refuse(Field::Date, QStringLiteral("Repayment cannot come before original loan date"));
            return false;
        }
        // Paying exactly the balance is allowed. On a loan of 500.00 with 200.00 repaid, 300.00
        // passes and 300.01 is refused.
        if (m_amount > item->balance) {
            Refuse(Field::Amount, QStringLiteral("Repayment cannot exceed balance"));
            return false;
        }
        return CheckAdd(int(m_store->AddTransaction(
            Posting(item->nameId, Acct::LoansMade, Acct::Bank, m_amount, item->transId),
            &m_postedId)));
    case WizardKind::LoanCredit:
        // One message for both commands: repayments are checked against nothing else.
        if (m_date < item->date) {
            Refuse(Field::Date, QStringLiteral("Interest cannot come before original date"));
            return false;
        }
        // The accounts come from the command, so the same call posts a repayment or accrued
        // interest.
        return CheckAdd(
            int(m_store->AddTransaction(Posting(item->nameId, m_command.postDebit,
                                                m_command.postCredit, m_amount, item->transId),
                                        &m_postedId)));
    case WizardKind::PayBill:
    case WizardKind::PayTransferredDebt: {
        const bool bill = kind == WizardKind::PayBill;
        if (m_date < item->date) {
            Refuse(Field::Date, bill ? QStringLiteral("Payment cannot come before original bill "
                                                      "date")
                                     : QStringLiteral("Payment cannot come before original date"));
            return false;
        }
        // A transferred debt can be listed with a negative balance, and then any positive amount
        // is refused here.
        if (m_amount > item->balance) {
            Refuse(Field::Amount, QStringLiteral("Cannot pay more than outstanding balance."));
            return false;
        }
        // The payment carries the item's own memo; the input is its check number.
        const AddResult r =
            bill ? m_store->AddBillPayment(item->transId, item->nameId, m_date, m_amount,
                                           item->memo, m_checkNo, &m_postedId)
                 : m_store->AddDebtPayment(item->transId, item->nameId, m_date, m_amount,
                                           item->memo, m_checkNo, &m_postedId);
        // The notice sound follows only a payment that was posted.
        if (!CheckAdd(int(r)))
            return false;
        m_ctx.NoticeSound();
        return true;
    }
    case WizardKind::ReceiveCredit:
        if (m_date < item->date) {
            Refuse(Field::Date, QStringLiteral("Refund cannot come before original date"));
            return false;
        }
        // The paid flag is refreshed from the id this call fills in, so it has to come after the
        // posting. It must also come before Next re-reads the list, which leaves out bills flagged
        // as paid.
        if (!CheckAdd(int(m_store->AddTransaction(
                Posting(item->nameId, Acct::Expenses, Acct::BillsPayable, m_amount, item->transId),
                &m_postedId))))
            return false;
        // A credit that settles the bill must not leave it flagged unpaid.
        m_store->RefreshBillPaid(m_postedId);
        return true;
    case WizardKind::Refund:
        // The refund is its own master and goes back by the reverse of the listed pair.
        return CheckAdd(int(m_store->AddTransaction(
            Posting(item->nameId, m_command.credit, m_command.debit, m_amount, 0), &m_postedId)));
    // In-kind expenditures have returned above, and the surplus window posts nothing here.
    case WizardKind::InKindExpenditure:
    case WizardKind::PreviousSurplus:
        break;
    }
    return false;
}

// Takes date and memo from the inputs but the amount from the caller, since in-kind expenditures
// post the item's amount instead of the entered one.
TransactionRow OutstandingItemWizard::Posting(int nameId, int debit, int credit, Currency amount,
                                              int master) const {
    TransactionRow row;
    row.nameId = nameId;
    row.debitAccountId = debit;
    row.creditAccountId = credit;
    row.transDate = m_date;
    row.amount = amount;
    row.masterTransId = master;
    row.transMemo = m_memo;
    return row;
}

// The list is not re-read after posting, because the window closes.
bool OutstandingItemWizard::Process() {
    return Post(false);
}

// Posts first and changes list and inputs only on success. The list must be re-read before the
// amount is prepared, because the settled item may have gone and the selection then points to
// another one.
OutstandingItemWizard::NextResult OutstandingItemWizard::Next() {
    const QDate remembered = m_date;
    if (!Post(true))
        return NextResult::Refused;
    const WizardKind kind = Kind();
    if (IsDebtList(kind)) {
        // The box lives until the end of this block, so it stays open exactly while the list is
        // read. Without a box function the read runs the same way with nothing shown.
        const std::shared_ptr<void> box =
            m_busyBox ? m_busyBox(QStringLiteral("Please wait ..."),
                                  QStringLiteral("Calculating outstanding debts ..."))
                      : nullptr;
        Requery();
    } else {
        Requery();
    }
    // Refunds and in-kind expenditures start again from today; the other kinds keep the date just
    // entered for the next posting.
    const bool today = kind == WizardKind::Refund || kind == WizardKind::InKindExpenditure;
    m_date = today ? m_ctx.Now().date() : remembered;
    if (IsDebtList(kind)) {
        // Takes the balance of whichever item is now selected, which is what remains of the same
        // bill after a part payment, or the whole balance of the next one.
        TakeBalance();
        m_checkNo.clear();
    } else if (kind != WizardKind::InKindExpenditure) {
        // In-kind expenditures skip this, so their memo carries over to the next posting.
        m_amount = Currency();
        m_memo.clear();
    }
    m_focus = Field::Date;
    // The remaining kinds answer Continue even when their list has run empty. Nothing is selected
    // then, and another post ends with the item-not-listed error.
    const bool closesWhenEmpty = IsDebtList(kind) || kind == WizardKind::ReceiveCredit;
    if (closesWhenEmpty && m_items.empty()) {
        m_ctx.prompter().Information(kClosing);
        return NextResult::Closed;
    }
    return NextResult::Continue;
}

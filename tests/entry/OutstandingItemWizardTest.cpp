/*
 * Exercises the wizards that settle open ledger items (bills, debts, loans, in-kind gifts,
 * refunds) and the wizard that enters a previous surplus. A test writes its items with Row, opens
 * a wizard by command name, sets the inputs and calls Process or Next. Both can post a row; Next
 * then also refreshes the list and prepares the inputs for another entry, or closes. Outcomes are
 * read from the stored rows, from the list text built by Lines and from the messages the prompter
 * collects. Those messages pile up during a test, so it must clear them before it counts new ones.
 */
#include "entry/OutstandingItemWizard.h"
#include "entry/PreviousSurplusWizard.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerFixture.h"

#include <QStringList>

namespace {

using Field = OutstandingItemWizard::Field;
using Next = OutstandingItemWizard::NextResult;
// Default item date. It lies in the current period, so the payments below that go straight to the
// store with this date are accepted while the period check is on.
const QDate kFeb1(2018, 2, 1);

// Looks a wizard up by its menu item name. The name must be one that FindWizardCommand knows,
// because EXPECT_NE records a failure but does not stop the function before the pointer is
// dereferenced.
const WizardCommand& Command(const char* item) {
    const WizardCommand* c = FindWizardCommand(QString::fromLatin1(item));
    EXPECT_NE(c, nullptr) << item;
    return *c;
}

// A committee with names and the items each case needs, on the store's own add operations.
class WizardTest : public LedgerTest {
protected:
    // The base set-up comes first, since the names are written through its database and committee.
    // The ids 1 to 6 are fixed here so that tests can pass them to Row as plain numbers and expect
    // the matching name in a list.
    void SetUp() override {
        LedgerTest::SetUp();
        for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{{1, "ACME SUPPLY"},
                                                                               {2, "BETA PRINTING"},
                                                                               {3, "CEE SIGNS"},
                                                                               {4, "DOE, JOHN"},
                                                                               {5, "ROE, JANE"},
                                                                               {6, "LENDER BANK"}})
            AddName(id, QString::fromLatin1(name));
    }

    // Inserts with SQL instead of the name store so that the caller picks the NAMEID. One stamp
    // serves both NAMETS and MODIFIED_DATE, and the values must stay in the order of the question
    // marks.
    void AddName(int nameId, const QString& name) {
        const QVariant stamp = db.DateTimeValue(QDateTime(QDate(2017, 1, 1), QTime(0, 0)));
        db.Execute(
            QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                           "ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) "
                           "VALUES (?, ?, ?, 1, ?, '1 MAIN', 'TUCSON', 'AZ', '85701', ?, "
                           "'USER')"),
            {ctx.filerId, nameId, stamp, name, stamp});
    }

    // Stores one item and returns its id. The debit account comes before the credit account here,
    // the reverse of the order in the initializer below. A non-zero master ties the row to an
    // earlier item as a payment, credit, repayment or interest; 0 gives an item that stands by
    // itself.
    int Row(int nameId, int debit, int credit, double amount, int master = 0, QDate date = kFeb1) {
        // Items may be of any date; the period check is the wizards' to test.
        const bool check = ctx.disablePeriodCheck;
        // Switched off just for this insert and put back afterwards, so a wizard opened later
        // still meets the check as the test left it.
        ctx.disablePeriodCheck = true;
        int id = 0;
        EXPECT_EQ(store.AddTransaction({.masterTransId = master,
                                        .transDate = date,
                                        .amount = Money(amount),
                                        .nameId = nameId,
                                        .creditAccountId = credit,
                                        .debitAccountId = debit,
                                        .transMemo = QStringLiteral("item memo")},
                                       &id),
                  AddResult::Added);
        ctx.disablePeriodCheck = check;
        return id;
    }

    // The list as the window shows it: one line per item, cells joined by "|".
    QStringList Lines(const OutstandingItemWizard& w) {
        // The expected texts in the tests depend on the order of items and on the columns of the
        // wizard's kind: a bill line has six cells, a refund line just a name and a total.
        QStringList out;
        for (const OutstandingItem& item : w.Items()) {
            QStringList cells;
            for (const OutstandingColumn& c : OutstandingColumns(w.Kind()))
                cells << OutstandingCellText(item, c.field);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Drops the result of Open() on purpose: a wizard with nothing to list is returned as well,
    // and its message is left in the prompter. Tests that need the result build the wizard
    // themselves.
    std::unique_ptr<OutstandingItemWizard> Open(const char* item) {
        auto w = std::make_unique<OutstandingItemWizard>(ctx, Command(item), ctx.cycle);
        w->Open();
        return w;
    }

    // Fills the three inputs shared by most cases. The check number is left alone, and the memo
    // has a default so that a test can see whether Next clears it.
    void Enter(OutstandingItemWizard& w, QDate date, double amount,
               const QString& memo = QStringLiteral("memo")) {
        w.SetDate(date);
        w.SetAmount(Money(amount));
        w.SetMemo(memo);
    }
};

// One set of rows feeds all the lists, so every expected list also proves that the rows of the
// other kinds stay out of it.
TEST_F(WizardTest, ListsShowTheOpenItemsWithTheirSettledAndOutstandingAmounts) {
    // Paid in full, 100 - 100 = 0, so it must be missing from the bill lists.
    const int paidBill = Row(1, Acct::BillsPayable, Acct::Expenses, 100);
    EXPECT_EQ(store.AddBillPayment(paidBill, 1, kFeb1, Money(100), {}, {}), AddResult::Added);
    // A vendor credit of 30 against 100 leaves 70 outstanding. The credit is a child row with the
    // bill's two accounts swapped, and it appears in the credit column, not as an item.
    const int creditedBill = Row(2, Acct::BillsPayable, Acct::Expenses, 100, 0, QDate(2018, 1, 5));
    Row(2, Acct::Expenses, Acct::BillsPayable, 30, creditedBill);
    Row(3, Acct::BillsPayable, Acct::Expenses, 50); // no payment, no credit
    // The first debt is paid off and drops out; the one below keeps 60 - 20 = 40 and is the single
    // line expected for PayDebt1.
    const int settledDebt = Row(1, Acct::TransferredDebts, Acct::PreviousDebtOffset, 80);
    EXPECT_EQ(store.AddDebtPayment(settledDebt, 1, kFeb1, Money(80), {}, {}), AddResult::Added);
    const int openDebt = Row(3, Acct::TransferredDebts, Acct::PreviousDebtOffset, 60);
    EXPECT_EQ(store.AddDebtPayment(openDebt, 3, kFeb1, Money(20), {}, {}), AddResult::Added);
    // A loan the committee made: 500 out, 200 back, 300 still owed.
    const int loanMade = Row(4, Acct::Bank, Acct::LoansMade, 500);
    Row(4, Acct::LoansMade, Acct::Bank, 200, loanMade);
    // Interest raises what is owed and repayments lower it: 1,000 + 15.50 - 100 = 915.50. The 250
    // loan further down uses another account and belongs to the other loan list.
    const int loan = Row(6, Acct::CampaignLoans, Acct::Bank, 1000);
    Row(6, Acct::Bank, Acct::CampaignLoans, 100, loan);
    Row(6, Acct::CampaignLoans, Acct::AccruedInterest, 15.5, loan);
    Row(6, Acct::NonCampaignLoans, Acct::Bank, 250);
    // This gift has been expended through its child row, so the in-kind list shows just the 40
    // gift below.
    const int expended = Row(5, Acct::InKindReceived, Acct::Bank, 75);
    Row(5, Acct::Bank, Acct::InKindExpended, 75, expended);
    Row(4, Acct::InKindReceived, Acct::Bank, 40);
    // Refund lists add up per name instead of showing single items: 300 + 200 - 50 = 450. The row
    // from March 2017 counts because the total covers the whole cycle, not the current period.
    Row(4, Acct::CandidateFamily, Acct::Bank, 300);
    Row(4, Acct::CandidateFamily, Acct::Bank, 200, 0, QDate(2017, 3, 1));
    Row(4, Acct::Bank, Acct::CandidateFamily, 50);
    Row(5, Acct::Individual, Acct::Bank, 90); // another pair: not a candidate/family total
    // Money paid out to a PAC; the list of refunds from PACs shows it as a positive 25.
    Row(5, Acct::Bank, Acct::ToPacs, 25);

    struct Case {
        const char* item;
        QStringList lines;
    };
    const Case cases[] = {
        {"PayBill",
         {"01/05/2018|BETA PRINTING|$100.00|$0.00|$30.00|$70.00",
          "02/01/2018|CEE SIGNS|$50.00|$0.00|$0.00|$50.00"}},
        {"ReceiveCreditfromVendor",
         {"01/05/2018|BETA PRINTING|$100.00|$0.00|$30.00|$70.00",
          "02/01/2018|CEE SIGNS|$50.00|$0.00|$0.00|$50.00"}},
        {"PayDebt1", {"02/01/2018|CEE SIGNS|$60.00|$20.00|$40.00"}},
        {"ReceiveLoanRepayment1", {"02/01/2018|DOE, JOHN|$500.00|$200.00|$300.00"}},
        {"CandidateLoanRepay", {"02/01/2018|LENDER BANK|$1,000.00|$15.50|$100.00|$915.50"}},
        {"OtherLoanInterest", {"02/01/2018|LENDER BANK|$250.00|$0.00|$0.00|$250.00"}},
        {"ExpendInKind", {"02/01/2018|DOE, JOHN|$40.00|$40.00|item memo"}},
        {"CandidateFamilyRefund", {"DOE, JOHN|$450.00"}},
        {"IndividualRefund", {"ROE, JANE|$90.00"}},
        {"RefundFromPAC1", {"ROE, JANE|$25.00"}},
    };
    // A wizard is opened for each command without posting anything, so the order of the cases does
    // not matter.
    for (const Case& c : cases) {
        auto w = Open(c.item);
        EXPECT_EQ(Lines(*w), c.lines) << c.item;
    }
    // An empty list would have left a message here, so this also shows that every wizard had
    // something to list.
    EXPECT_TRUE(prompter.entries.empty());
}

// The two bill lists use different tests for what is open, and this one follows a bill through
// both.
TEST_F(WizardTest, ReceiveCreditListsABillUntilItsChildrenAddUpToIt) {
    const int bill = Row(1, Acct::BillsPayable, Acct::Expenses, 100);
    // The temporary wizard lives until the end of the full expression, so dereferencing it inside
    // the call is valid.
    EXPECT_EQ(Lines(*Open("ReceiveCreditfromVendor")).size(), 1);
    // Pay bill leaves out what is settled; receive credit compares with the children only.
    Row(1, Acct::Expenses, Acct::BillsPayable, 100, bill);
    // The child credit of 100 equals the bill of 100, so the bill is gone from this list.
    EXPECT_EQ(Lines(*Open("ReceiveCreditfromVendor")).size(), 0);
    // The same credit brings the outstanding balance to 100 - 100 = 0, which also removes it here.
    EXPECT_EQ(Lines(*Open("PayBill")).size(), 0);
}

// The fixture adds names but no transactions, so each command meets an empty list. The message
// belongs to the command, which is why commands of a similar kind can have different texts.
TEST_F(WizardTest, AnEmptyListShowsTheCommandsMessageInsteadOfOpening) {
    struct Case {
        const char* item;
        const char* message;
    };
    const Case cases[] = {
        {"PayBill", "There are no outstanding expenses."},
        {"PayDebt1", "There are no outstanding expenses."},
        {"ReceiveCreditfromVendor", "There are no expenses."},
        {"RefundPACContribution", "There are no outstanding committee Contributionss."},
        {"CandidateLoanInterest", "There are no Campaign Expense Loans."},
        {"ReceiveLoanRepayment1", "There are no outstanding committee loans made."},
        {"ExpendInKind", "There are no outstanding In-Kind contributions."},
    };
    for (const Case& c : cases) {
        // Cleared per case so that the count of one below refers to this command alone.
        prompter.entries.clear();
        // Built directly instead of through the helper, because the result of Open() is what is
        // being checked.
        OutstandingItemWizard w(ctx, Command(c.item), ctx.cycle);
        EXPECT_FALSE(w.Open()) << c.item;
        ASSERT_EQ(prompter.entries.size(), 1u) << c.item;
        EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Information);
        EXPECT_EQ(prompter.entries[0].text, QString::fromLatin1(c.message));
    }
}

// The bill is dated 10 February so that 9 February is too early for the bill yet still inside the
// period; the two date refusals can then be told apart.
TEST_F(WizardTest, PayBillChecksDateAndBalanceBeforePaying) {
    const int bill = Row(1, Acct::BillsPayable, Acct::Expenses, 100, 0, QDate(2018, 2, 10));
    struct Case {
        QDate date;
        double amount;
        const char* message; // empty: posted
        Field focus;
    };
    // The accepted payment has to come last: it settles the bill, and a further case would find
    // nothing to pay. The refusals before it write nothing, so each starts from the same balance
    // of 100.
    const Case cases[] = {
        {QDate(2018, 2, 9), 50, "Payment cannot come before original bill date", Field::Date},
        {QDate(2018, 2, 12), 120, "Cannot pay more than outstanding balance.", Field::Amount},
        {QDate(2018, 4, 12), 50, "Date not in period", Field::Date},
        {QDate(2018, 2, 12), 0, "Amount must be entered", Field::Amount},
        {QDate(2018, 2, 12), 100, "", Field::None},
    };
    for (const Case& c : cases) {
        prompter.entries.clear();
        // A fresh wizard per case keeps the inputs and the focus of a refused attempt from leaking
        // into the next one.
        auto w = Open("PayBill");
        EXPECT_EQ(w->Amount(), Money(100)); // the selected bill's balance
        w->SetDate(c.date);
        w->SetAmount(Money(c.amount));
        w->SetCheckNo(QStringLiteral("1234"));
        const int rows = RowCount();
        const bool posted = w->Process();
        // An empty message starts with the terminating zero, so !*c.message is true exactly for
        // the case that should post.
        EXPECT_EQ(posted, !*c.message) << c.message;
        EXPECT_EQ(w->FocusField(), c.focus) << c.message;
        if (*c.message) {
            EXPECT_EQ(prompter.Texts(), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(RowCount(), rows);
        }
    }
    // The payment of 100 covers the bill, and the paid flag on the bill's own row changes with it.
    EXPECT_EQ(Paid(bill), QStringLiteral("T"));
    // Five attempts but one sound: the refused ones make none.
    EXPECT_EQ(ctx.noticeSounds, 1);
    // The payment is the newest row, so the highest id finds it.
    const int payment = db.Scalar(QStringLiteral("SELECT MAX(TRANSID) FROM TRANSACT")).toInt();
    EXPECT_EQ(Column(payment, QStringLiteral("REFNO")).toString(), QStringLiteral("1234"));
    // No memo was typed in this test; the text is the one Row gave the bill, taken over by the
    // payment.
    EXPECT_EQ(Column(payment, QStringLiteral("TRANSMEMO")).toString(), QStringLiteral("item memo"));
    EXPECT_EQ(Column(payment, QStringLiteral("MASTERTRANSID")).toInt(), bill);
}

// The order shows because most cases break several rules at once: 900 is above the balance of 500,
// yet the date message wins each time. The first date is before the statute date, outside the
// period and before the loan, and the statute message is the one shown.
TEST_F(WizardTest, CommitteeLoanRepaymentChecksInOrder) {
    const int loan = Row(4, Acct::Bank, Acct::LoansMade, 500, 0, QDate(2018, 2, 10));
    struct Case {
        QDate date;
        double amount;
        const char* message;
        Prompter::Kind kind;
    };
    const Case cases[] = {
        {QDate(2016, 11, 8), 900, "Statute Change Date Violation (date must be 11/9/2016 or later)",
         Prompter::Kind::Plain},
        {QDate(2018, 4, 1), 900, "Date not in period", Prompter::Kind::Plain},
        {QDate(2018, 2, 9), 900, "Repayment cannot come before original loan date",
         Prompter::Kind::Plain},
        {QDate(2018, 2, 10), 500.01, "Repayment cannot exceed balance", Prompter::Kind::Plain},
        {QDate(2018, 2, 10), 0, "Amount must be entered", Prompter::Kind::Error},
    };
    // Exactly one message per attempt means that checking stops at the first failure. The missing
    // amount is reported as an error, the other refusals as plain messages.
    for (const Case& c : cases) {
        prompter.entries.clear();
        auto w = Open("ReceiveLoanRepayment1");
        Enter(*w, c.date, c.amount);
        EXPECT_FALSE(w->Process()) << c.message;
        ASSERT_EQ(prompter.entries.size(), 1u) << c.message;
        EXPECT_EQ(prompter.entries[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(prompter.entries[0].kind, c.kind) << c.message;
    }
    // Just the loan itself: five refused repayments have left no row behind.
    EXPECT_EQ(RowCount(), 1);
    // Both limits are inclusive: a repayment on the loan's own date and of its whole balance is
    // accepted.
    auto w = Open("ReceiveLoanRepayment1");
    Enter(*w, QDate(2018, 2, 10), 500);
    ASSERT_TRUE(w->Process());
    EXPECT_EQ(Column(w->PostedTransId(), QStringLiteral("MASTERTRANSID")).toInt(), loan);
    EXPECT_EQ(Column(w->PostedTransId(), QStringLiteral("DEBITACCOUNTID")).toInt(),
              Acct::LoansMade);
    // A fully repaid loan stays listed; a further repayment fails on the balance.
    w = Open("ReceiveLoanRepayment1");
    EXPECT_EQ(Lines(*w), QStringList{"02/10/2018|DOE, JOHN|$500.00|$500.00|$0.00"});
}

// Repayment and interest commands share one loan and the same date message. What differs is the
// account pair, which comes from the command.
TEST_F(WizardTest, LoanCreditPostsTheCommandsPairWithoutABalanceCheck) {
    const int loan = Row(6, Acct::NonCampaignLoans, Acct::Bank, 100, 0, QDate(2018, 2, 10));
    // The loan is not reset between the two commands. After the first has posted 500 against a
    // loan of 100, the second still finds it in its list.
    for (const char* item : {"OtherLoanRepay", "OtherLoanInterest"}) {
        prompter.entries.clear();
        auto w = Open(item);
        Enter(*w, QDate(2018, 2, 9), 10);
        EXPECT_FALSE(w->Process());
        EXPECT_EQ(prompter.Texts(), QStringList{"Interest cannot come before original date"});
        // The same wizard goes on after the refusal; correcting the inputs is enough, it need not
        // be opened again.
        Enter(*w, QDate(2018, 2, 10), 500); // more than the loan: accepted
        ASSERT_TRUE(w->Process()) << item;
        const int id = w->PostedTransId();
        EXPECT_EQ(Column(id, QStringLiteral("DEBITACCOUNTID")).toInt(), Command(item).postDebit);
        EXPECT_EQ(Column(id, QStringLiteral("CREDITACCOUNTID")).toInt(), Command(item).postCredit);
        EXPECT_EQ(Column(id, QStringLiteral("MASTERTRANSID")).toInt(), loan);
    }
}

// A refund belongs to a name and its total, not to one contribution, which decides both what is
// listed and how the posted row is linked.
TEST_F(WizardTest, CandidateFamilyRefundListsItsPairAndPostsTheReverseBeyondTheBalance) {
    Row(4, Acct::CandidateFamily, Acct::Bank, 100);
    // Has another account pair, so it must not appear in the list checked next.
    Row(5, Acct::Individual, Acct::Bank, 100);
    auto w = Open("CandidateFamilyRefund");
    ASSERT_EQ(Lines(*w), QStringList{"DOE, JOHN|$100.00"});
    // A default QDate is null, which stands for an empty date box.
    w->SetDate(QDate());
    EXPECT_FALSE(w->Process());
    EXPECT_EQ(prompter.Texts(), QStringList{"Date must be entered"});
    Enter(*w, QDate(2018, 2, 20), 250);
    ASSERT_TRUE(w->Process());
    const int id = w->PostedTransId();
    EXPECT_EQ(Column(id, QStringLiteral("DEBITACCOUNTID")).toInt(), Acct::Bank);
    EXPECT_EQ(Column(id, QStringLiteral("CREDITACCOUNTID")).toInt(), Acct::CandidateFamily);
    // The refund is its own master, as there is no single item it settles.
    EXPECT_EQ(Column(id, QStringLiteral("MASTERTRANSID")).toInt(), id);
    EXPECT_EQ(Column(id, QStringLiteral("NAMEID")).toInt(), 4);
    // 100 - 250 = -150: the refund is not held to the total, and a name with a negative total
    // stays listed.
    EXPECT_EQ(Lines(*Open("CandidateFamilyRefund")), QStringList{"DOE, JOHN|-$150.00"});
}

TEST_F(WizardTest, RefundTotalsCoverTheCommitteesCycleRangeOnly) {
    // Cycle 2018 runs from 11/09/2016 to 12/31/2018, both days included.
    Row(4, Acct::Individual, Acct::Bank, 100, 0, QDate(2016, 11, 8));
    // The first day counts and the day before does not, so the total is 40 + 5 = 45, not 145.
    Row(4, Acct::Individual, Acct::Bank, 40, 0, QDate(2016, 11, 9));
    Row(4, Acct::Individual, Acct::Bank, 5, 0, QDate(2018, 12, 31));
    // Name 5 has nothing but this row from after the cycle, so the name is missing altogether
    // instead of showing a zero.
    Row(5, Acct::Individual, Acct::Bank, 70, 0, QDate(2019, 1, 1));
    EXPECT_EQ(Lines(*Open("IndividualRefund")), QStringList{"DOE, JOHN|$45.00"});
}

// The rows leave something open in each list after one posting, so Next returns Continue. There
// are two in-kind gifts because one is used up whole.
TEST_F(WizardTest, NextKeepsTheDateEnteredExceptInRefundAndInKindWindows) {
    Row(1, Acct::BillsPayable, Acct::Expenses, 100);
    Row(1, Acct::BillsPayable, Acct::Expenses, 60);
    Row(2, Acct::BillsPayable, Acct::Expenses, 70);
    Row(4, Acct::Bank, Acct::LoansMade, 500);
    Row(6, Acct::CampaignLoans, Acct::Bank, 500);
    Row(4, Acct::Individual, Acct::Bank, 100);
    Row(4, Acct::InKindReceived, Acct::Bank, 40);
    Row(5, Acct::InKindReceived, Acct::Bank, 30);
    const QDate entered(2018, 2, 15);
    // Today is taken from the context's clock, which the wizards are expected to use too, so the
    // result does not depend on the day the test runs.
    const QDate today = ctx.now.date();
    struct Case {
        const char* item;
        QDate date;
    };
    for (const Case& c :
         {Case{"PayBill", entered}, Case{"ReceiveCreditfromVendor", entered},
          Case{"ReceiveLoanRepayment1", entered}, Case{"CandidateLoanInterest", entered},
          Case{"IndividualRefund", today}, Case{"ExpendInKind", today}}) {
        auto w = Open(c.item);
        // 10 is below each balance, so the items paid in part stay open.
        Enter(*w, entered, 10);
        ASSERT_EQ(w->Next(), Next::Continue) << c.item << prompter.Texts().join(',').toStdString();
        EXPECT_EQ(w->Date(), c.date) << c.item;
        EXPECT_EQ(w->FocusField(), Field::Date);
    }
}

// Follows one pay-bill window until its list is empty, then shows how a loan window prepares its
// inputs differently.
TEST_F(WizardTest, NextPreparesTheInputsAndClosesWhenTheDebtsRunOut) {
    Row(1, Acct::BillsPayable, Acct::Expenses, 100);
    const int second = Row(2, Acct::BillsPayable, Acct::Expenses, 60);
    std::vector<std::pair<QString, QString>> boxes;
    auto w = Open("PayBill");
    // Records what the busy box would show. The empty handle is enough, since there is no window
    // to keep open.
    w->SetBusyBox([&](const QString& caption, const QString& text) {
        boxes.emplace_back(caption, text);
        return std::shared_ptr<void>();
    });
    // No amount is set: the wizard has proposed the balance of 100, and that is what gets paid.
    w->SetDate(QDate(2018, 2, 5));
    w->SetCheckNo(QStringLiteral("77"));
    ASSERT_EQ(w->Next(), Next::Continue); // pays the first bill in full
    EXPECT_EQ(boxes, (std::vector<std::pair<QString, QString>>{
                         {"Please wait ...", "Calculating outstanding debts ..."}}));
    // The paid bill has left the list, so index 0 now refers to the second bill.
    EXPECT_EQ(w->Selected(), 0);
    EXPECT_EQ(w->Items()[0].transId, second);
    EXPECT_EQ(w->Amount(), Money(60)); // the balance of the bill now selected
    EXPECT_TRUE(w->CheckNo().isEmpty());
    prompter.entries.clear();
    // Pays the remaining 60 with the date kept from before. Nothing is left to select, so the
    // window is told to close after one information message.
    EXPECT_EQ(w->Next(), Next::Closed);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Information);
    EXPECT_EQ(prompter.entries[0].text, "There are no more outstanding expenses. Closing.");

    auto loans = Open("ReceiveLoanRepayment1"); // nothing listed: refused without a message
    Row(4, Acct::Bank, Acct::LoansMade, 500);
    loans = Open("ReceiveLoanRepayment1");
    // 25 of 500 leaves the loan open. A loan window then clears the amount and memo, while the
    // bill window above fills in the next balance.
    Enter(*loans, QDate(2018, 2, 3), 25, QStringLiteral("first"));
    ASSERT_EQ(loans->Next(), Next::Continue) << prompter.Texts().join(',').toStdString();
    EXPECT_TRUE(loans->Amount().IsZero());
    EXPECT_TRUE(loans->Memo().isEmpty());
}

// Two credits, 30 and 70, settle a bill of 100 without a payment. The paid flag must follow the
// sum of the credits, not just payments.
TEST_F(WizardTest, ReceivedCreditRecomputesThePaidFlagAndTheListRunsEmpty) {
    const int bill = Row(1, Acct::BillsPayable, Acct::Expenses, 100, 0, QDate(2018, 2, 10));
    auto w = Open("ReceiveCreditfromVendor");
    Enter(*w, QDate(2018, 2, 9), 30);
    EXPECT_FALSE(w->Process());
    EXPECT_EQ(prompter.Texts(), QStringList{"Refund cannot come before original date"});
    prompter.entries.clear();
    Enter(*w, QDate(2018, 2, 11), 30);
    // After 30 the bill still owes 100 - 30 = 70, so the flag stays F and the line remains.
    ASSERT_EQ(w->Next(), Next::Continue);
    EXPECT_EQ(Paid(bill), QStringLiteral("F"));
    EXPECT_EQ(Lines(*w), QStringList{"02/10/2018|ACME SUPPLY|$100.00|$0.00|$30.00|$70.00"});
    // Entered in the same wizard: 30 + 70 = 100 turns the flag to T and empties the list, which
    // closes the window.
    Enter(*w, QDate(2018, 2, 11), 70);
    EXPECT_EQ(w->Next(), Next::Closed);
    EXPECT_EQ(Paid(bill), QStringLiteral("T"));
    EXPECT_EQ(prompter.Texts(), QStringList{"There are no more outstanding expenses. Closing."});
}

// An in-kind gift cannot be expended in part, so no amount is entered in this test.
TEST_F(WizardTest, InKindExpendsTheWholeAmountAndReportsAVanishedItem) {
    const int gift = Row(4, Acct::InKindReceived, Acct::Bank, 40, 0, QDate(2018, 2, 10));
    auto w = Open("ExpendInKind");
    w->SetDate(QDate(2018, 2, 9));
    EXPECT_EQ(w->Next(), Next::Refused);
    EXPECT_EQ(prompter.Texts(),
              QStringList{"Expenditure cannot come before original contribution date"});
    prompter.entries.clear();
    w->SetDate(QDate(2018, 2, 12));
    ASSERT_EQ(w->Next(), Next::Continue); // the last one: the window stays open
    // The posted amount is the gift's own 40.
    EXPECT_EQ(Column(w->PostedTransId(), QStringLiteral("AMOUNT")).toDouble(), 40.0);
    EXPECT_EQ(Column(w->PostedTransId(), QStringLiteral("MASTERTRANSID")).toInt(), gift);
    EXPECT_TRUE(w->Items().empty());
    EXPECT_TRUE(prompter.entries.empty());
    const int rows = RowCount();
    // With no item selected, Next must refuse with an error and write nothing, unlike the bill
    // window, which would have closed already.
    EXPECT_EQ(w->Next(), Next::Refused);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
    EXPECT_EQ(prompter.entries[0].text, "Internal Error 1601");
    EXPECT_EQ(RowCount(), rows);
    // The process button asks for a date first, in an information box.
    Row(5, Acct::InKindReceived, Acct::Bank, 30);
    prompter.entries.clear();
    w = Open("ExpendInKind");
    // Process catches the empty date before posting. A new gift is needed first, as the earlier
    // one has been used up.
    w->SetDate(QDate());
    EXPECT_FALSE(w->Process());
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Information);
    EXPECT_EQ(prompter.entries[0].text, "Date must be entered");
}

// This wizard has no list: it takes a date and an amount and stores a single row through Ok().
TEST_F(WizardTest, PreviousSurplusProposesTheStatuteDateAndSkipsThePeriodCheck) {
    PreviousSurplusWizard w(ctx);
    EXPECT_EQ(w.Date(), QDate(2016, 11, 9));
    // The amount is empty at first while the date is already filled in, so the amount is what gets
    // refused.
    EXPECT_FALSE(w.Ok());
    EXPECT_EQ(prompter.Texts(), QStringList{"Amount must be entered"});
    EXPECT_EQ(w.FocusField(), PreviousSurplusWizard::Field::Amount);
    prompter.entries.clear();
    // A negative surplus is accepted, so the check is for a missing amount and not for its sign.
    w.SetAmount(Money(-250));
    w.SetDate(QDate());
    EXPECT_FALSE(w.Ok());
    EXPECT_EQ(prompter.Texts(), QStringList{"Date must be specified"});
    // The statute date lies well before the current period, yet the row is saved although the
    // period check has not been switched off.
    w.SetDate(QDate(2016, 11, 9));
    ASSERT_TRUE(w.Ok());
    const int id = w.SavedTransId();
    EXPECT_EQ(Column(id, QStringLiteral("DEBITACCOUNTID")).toInt(), 620);
    EXPECT_EQ(Column(id, QStringLiteral("CREDITACCOUNTID")).toInt(), 100);
    EXPECT_EQ(Column(id, QStringLiteral("NAMEID")).toInt(), 0);
    EXPECT_EQ(Column(id, QStringLiteral("AMOUNT")).toDouble(), -250.0);
    EXPECT_EQ(Column(id, QStringLiteral("TRANSMEMO")).toString(), "Previous surplus");
    // A surplus settles no earlier item, so it is its own master and carries name 0.
    EXPECT_EQ(Column(id, QStringLiteral("MASTERTRANSID")).toInt(), id);
}

} // namespace

/*
 * Follows bills and transferred debts from entry through payment to deletion. A bill is a row from
 * BillsPayable to Expenses; payments and vendor credits are rows of their own that name the bill
 * in MASTERTRANSID. What is outstanding is the bill's amount less those linked rows, and the
 * bill's PAID column has to follow it: empty before anything has set it, "F" while money is owed,
 * "T" at zero. Debts work the same way through their own methods. The tests change rows through
 * the store, then compare the flag, the outstanding amount, the row count and the messages.
 */
#include "LedgerFixture.h"
#include "ledger/Accounts.h"

using BillsTest = LedgerTest;

// The outstanding amount goes 100, 60, 0 as 40 and 60 are paid, then back to 60 when the second
// payment is deleted.
TEST_F(BillsTest, PaidFlagFollowsThePayments) {
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 100);
    // The flag is empty here, which is a third state beside "T" and "F"; adding a bill does not
    // set it.
    EXPECT_TRUE(Paid(bill).isEmpty());
    EXPECT_EQ(store.BillOutstanding(bill), Money(100));

    int first = 0, second = 0;
    ASSERT_EQ(store.AddBillPayment(bill, 7, QDate(2018, 2, 5), Money(40), QStringLiteral("m"),
                                   QStringLiteral("1001"), &first),
              AddResult::Added);
    EXPECT_EQ(Paid(bill), QStringLiteral("F"));
    EXPECT_EQ(store.BillOutstanding(bill), Money(60));

    // Memo and reference number may be empty; the payment is for exactly what is left and closes
    // the bill.
    ASSERT_EQ(store.AddBillPayment(bill, 7, QDate(2018, 2, 6), Money(60), {}, {}, &second),
              AddResult::Added);
    EXPECT_EQ(Paid(bill), QStringLiteral("T"));
    EXPECT_EQ(store.BillOutstanding(bill), Currency());

    // The payment row: 100 -> 400, linked to the bill, DELETED left empty.
    EXPECT_EQ(Column(second, QStringLiteral("DEBITACCOUNTID")).toInt(), Acct::Bank);
    EXPECT_EQ(Column(second, QStringLiteral("CREDITACCOUNTID")).toInt(), Acct::BillsPayable);
    EXPECT_EQ(Column(second, QStringLiteral("MASTERTRANSID")).toInt(), bill);
    EXPECT_TRUE(Column(second, QStringLiteral("DELETED")).isNull());
    EXPECT_EQ(Column(first, QStringLiteral("REFNO")).toString(), QStringLiteral("1001"));

    EXPECT_TRUE(store.DeleteBillPayment(second));
    // The flag goes back to "F", not to empty, because the first payment of 40 still stands.
    EXPECT_EQ(Paid(bill), QStringLiteral("F"));
    EXPECT_EQ(store.BillOutstanding(bill), Money(60));
    // Neither the payments nor the deletion may have put up a message.
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(BillsTest, PaymentsThatDoNotFitAreRefused) {
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 100);
    // The credit leaves 100 - 30 = 70 to pay, so 70.01 in the table below is one cent too much.
    Add(Acct::Expenses, Acct::BillsPayable, 30, bill); // vendor credit
    // An expense paid straight from the bank. It is no bill, so nothing is outstanding on it and
    // any payment to it is refused.
    const int cash = Add(Acct::Bank, Acct::Expenses, 100);
    const int rows = RowCount();
    struct Case {
        const char* what;
        int item;
        double amount;
        QDate date;
        AddResult expected;
    } cases[] = {
        {"more than outstanding", bill, 70.01, QDate(2018, 2, 5), AddResult::ZeroAmount},
        {"zero", bill, 0, QDate(2018, 2, 5), AddResult::ZeroAmount},
        {"negative", bill, -10, QDate(2018, 2, 5), AddResult::ZeroAmount},
        {"not a bill", cash, 10, QDate(2018, 2, 5), AddResult::ZeroAmount},
        {"no such row", 4711, 10, QDate(2018, 2, 5), AddResult::ZeroAmount},
        {"outside the period", bill, 10, QDate(2018, 4, 1), AddResult::DateNotInPeriod},
    };
    for (const Case& c : cases) {
        // Starts at -1 to show that a refused call writes 0 to the id, so a caller never reads a
        // stale number.
        int id = -1;
        EXPECT_EQ(store.AddBillPayment(c.item, 7, c.date, Money(c.amount), {}, {}, &id), c.expected)
            << c.what;
        EXPECT_EQ(id, 0) << c.what;
    }
    // A refusal leaves no trace: no new row, and the bill's flag is still empty, not "F".
    EXPECT_EQ(RowCount(), rows);
    EXPECT_TRUE(Paid(bill).isEmpty());
    EXPECT_EQ(store.BillOutstanding(bill), Money(70));
    EXPECT_EQ(store.BillOutstanding(cash), Currency());

    // Inside a caller's transaction (an import) a refusal must not spoil the rows around it.
    {
        Transaction outer(db);
        EXPECT_EQ(store.AddBillPayment(bill, 7, QDate(2018, 2, 5), Money(70.01), {}, {}),
                  AddResult::ZeroAmount);
        EXPECT_EQ(store.AddBillPayment(bill, 7, QDate(2018, 4, 5), Money(70), {}, {}),
                  AddResult::DateNotInPeriod);
        // After two refusals in the same transaction, a payment of exactly the outstanding 70 must
        // still go through.
        EXPECT_EQ(store.AddBillPayment(bill, 7, QDate(2018, 2, 5), Money(70), {}, {}),
                  AddResult::Added);
        EXPECT_NO_THROW(outer.Commit());
    }
    // Of the three attempts only the accepted one left a row. The credit of 30 and the payment of
    // 70 cover the bill.
    EXPECT_EQ(RowCount(), rows + 1);
    EXPECT_EQ(Paid(bill), QStringLiteral("T"));
}

// A vendor credit counts towards the bill like a payment: 25 + 75 = 100 marks it paid. Deleting
// the credit through the general DeleteTransaction must therefore refresh the flag as well,
// leaving 25 open.
TEST_F(BillsTest, DeletingAVendorCreditReopensThePaidBill) {
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 100);
    const int credit = Add(Acct::Expenses, Acct::BillsPayable, 25, bill);
    ASSERT_EQ(store.AddBillPayment(bill, 7, QDate(2018, 2, 5), Money(75), {}, {}),
              AddResult::Added);
    ASSERT_EQ(Paid(bill), QStringLiteral("T"));
    EXPECT_TRUE(store.DeleteTransaction(credit));
    EXPECT_EQ(Paid(bill), QStringLiteral("F"));
    EXPECT_EQ(store.BillOutstanding(bill), Money(25));
}

// The bill itself is passed where a payment is expected. Because a payment still points at it, the
// call must refuse with one message and leave both rows in place; otherwise the payment would lose
// its master.
TEST_F(BillsTest, DeleteBillPaymentOnAnythingElseKeepsTheLinkCheck) {
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 100);
    ASSERT_EQ(store.AddBillPayment(bill, 7, QDate(2018, 2, 5), Money(10), {}, {}),
              AddResult::Added);
    EXPECT_FALSE(store.DeleteBillPayment(bill));
    EXPECT_EQ(prompter.Texts().size(), 1);
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(Paid(bill), QStringLiteral("F"));
}

// The bill may be named by its own number or by that of any row linked to it; the refresh finds
// the bill from there and recomputes its flag.
TEST_F(BillsTest, RefreshBillPaidFromAnyRowOfTheBill) {
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 100);
    const int payment = Add(Acct::Bank, Acct::BillsPayable, 60, bill);
    const int credit = Add(Acct::Expenses, Acct::BillsPayable, 40, bill);
    const int other = Add(Acct::Individual, Acct::Bank, 100);
    // Added through AddTransaction, so nobody has set the flag yet.
    ASSERT_TRUE(Paid(bill).isEmpty());

    // A contribution belongs to no bill, so the refresh writes to neither row.
    store.RefreshBillPaid(other);
    EXPECT_TRUE(Paid(bill).isEmpty());
    EXPECT_TRUE(Paid(other).isEmpty());

    for (int row : {bill, payment, credit}) {
        // Puts the flag back to "F" before each call, so that each of the three rows has to bring
        // about the "T" by itself. The bill is covered by 60 + 40 = 100.
        store.SetPaid(bill, false);
        store.RefreshBillPaid(row);
        EXPECT_EQ(Paid(bill), QStringLiteral("T")) << row;
    }
    // Editing the bill's amount in the register reopens it.
    db.Execute(QStringLiteral("UPDATE TRANSACT SET AMOUNT = 150 WHERE TRANSID = ?"), {bill});
    // The update went past the store, so the flag is still "T" until this call finds 150 - 100 =
    // 50 unpaid.
    store.RefreshBillPaid(credit);
    EXPECT_EQ(Paid(bill), QStringLiteral("F"));
    // The flag is kept on the bill alone; the payment's own column stays empty.
    EXPECT_TRUE(Paid(payment).isEmpty());
}

// A debt is a row from TransferredDebts to PreviousDebtOffset and has its own outstanding sum and
// payment calls.
TEST_F(BillsTest, TransferredDebtLifeCycle) {
    const int debt = Add(Acct::TransferredDebts, Acct::PreviousDebtOffset, 250);
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 250);
    EXPECT_EQ(store.DebtOutstanding(debt), Money(250));
    // For a bill the debt sum is zero, which is why a debt payment to it is refused just below,
    // whatever the amount.
    EXPECT_EQ(store.DebtOutstanding(bill), Currency());
    EXPECT_EQ(store.AddDebtPayment(bill, 7, QDate(2018, 2, 5), Money(10), {}, {}),
              AddResult::ZeroAmount);
    // One cent over the 250 owed is already refused.
    EXPECT_EQ(store.AddDebtPayment(debt, 7, QDate(2018, 2, 5), Money(250.01), {}, {}),
              AddResult::ZeroAmount);

    int first = 0, second = 0;
    ASSERT_EQ(store.AddDebtPayment(debt, 7, QDate(2018, 2, 5), Money(100), {}, {}, &first),
              AddResult::Added);
    EXPECT_EQ(Paid(debt), QStringLiteral("F"));
    ASSERT_EQ(store.AddDebtPayment(debt, 7, QDate(2018, 2, 6), Money(150), {}, {}, &second),
              AddResult::Added);
    EXPECT_EQ(Paid(debt), QStringLiteral("T"));
    EXPECT_EQ(Column(second, QStringLiteral("CREDITACCOUNTID")).toInt(), Acct::TransferredDebts);
    EXPECT_EQ(Column(second, QStringLiteral("MASTERTRANSID")).toInt(), debt);
    // A debt payment is no bill payment: the bill's flag stays as it was.
    EXPECT_TRUE(Paid(bill).isEmpty());

    // Removing the first payment of 100 leaves the 150 in place, so 100 is owed again.
    EXPECT_TRUE(store.DeleteDebtPayment(first));
    EXPECT_EQ(Paid(debt), QStringLiteral("F"));
    EXPECT_EQ(store.DebtOutstanding(debt), Money(100));
    // Refused while the second payment still names the debt as its master. Once that payment is
    // gone, the same call succeeds.
    EXPECT_FALSE(store.DeleteTransaction(debt));
    EXPECT_TRUE(store.DeleteDebtPayment(second));
    EXPECT_TRUE(store.DeleteTransaction(debt));
}

// A database error is not a refusal: it returns Failed, and it must show one message, write one
// log line, and leave neither a row nor a flag behind.
TEST_F(BillsTest, PaymentFailureIsLoggedAndShown) {
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 100);
    const int rows = RowCount();
    // A reference number longer than its column makes the insert fail.
    EXPECT_EQ(store.AddBillPayment(bill, 7, QDate(2018, 2, 5), Money(10), {},
                                   QStringLiteral("12345678901"), nullptr),
              AddResult::Failed);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_TRUE(prompter.entries[0].text.startsWith(
        QStringLiteral("Error adding bill paymenent transaction.\n")));
    // The logged text is checked apart from the shown one: it continues after a space, where the
    // message starts a new line.
    ASSERT_EQ(ctx.logLines.size(), 1);
    EXPECT_TRUE(
        ctx.logLines[0].startsWith(QStringLiteral("Error adding bill payment transaction. ")));
    EXPECT_EQ(RowCount(), rows);
    EXPECT_TRUE(Paid(bill).isEmpty());

    const int debt = Add(Acct::TransferredDebts, Acct::PreviousDebtOffset, 100);
    EXPECT_EQ(store.AddDebtPayment(debt, 7, QDate(2018, 2, 5), Money(10), {},
                                   QStringLiteral("12345678901")),
              AddResult::Failed);
    // The counts run on from the bill's failure above, so the debt's message and log line are the
    // second of each.
    ASSERT_EQ(prompter.entries.size(), 2u);
    EXPECT_TRUE(prompter.entries[1].text.startsWith(QStringLiteral("Error adding transaction.\n")));
    ASSERT_EQ(ctx.logLines.size(), 2);
    EXPECT_TRUE(ctx.logLines[1].startsWith(QStringLiteral("Error adding transaction. ")));
}

// The register's one delete: a payment keeps its bill's or debt's flag in step, a vendor
// credit reopens its bill, a row with children is refused.
TEST_F(BillsTest, DeleteEntryRoutesEveryKindOfRow) {
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 100);
    const int payment = Add(Acct::Bank, Acct::BillsPayable, 60, bill);
    const int credit = Add(Acct::Expenses, Acct::BillsPayable, 40, bill);
    const int debt = Add(Acct::TransferredDebts, Acct::PreviousDebtOffset, 50);
    int debtPayment = 0;
    ASSERT_EQ(store.AddDebtPayment(debt, 7, QDate(2018, 2, 5), Money(50), {}, {}, &debtPayment),
              AddResult::Added);
    // The bill's rows came in through Add, which leaves the flag alone, so it has to be set here.
    // AddDebtPayment has already set the debt's.
    store.RefreshBillPaid(bill);
    ASSERT_EQ(Paid(bill), QStringLiteral("T"));
    ASSERT_EQ(Paid(debt), QStringLiteral("T"));

    // Refused because the payment and the credit still point at the bill; its flag must not
    // change.
    EXPECT_FALSE(store.DeleteEntry(bill));
    EXPECT_EQ(Paid(bill), QStringLiteral("T"));
    // Takes away 60 of the 100 covered, so the bill is open again.
    EXPECT_TRUE(store.DeleteEntry(payment));
    EXPECT_EQ(Paid(bill), QStringLiteral("F"));
    EXPECT_TRUE(store.DeleteEntry(debtPayment));
    EXPECT_EQ(Paid(debt), QStringLiteral("F"));
    EXPECT_TRUE(store.DeleteEntry(credit));
    // The flag was "F" before this delete too, so the outstanding amount is what shows that the
    // credit no longer counts.
    EXPECT_EQ(Paid(bill), QStringLiteral("F"));
    EXPECT_EQ(store.BillOutstanding(bill), Money(100));
    // With both linked rows deleted, nothing holds the bill back any longer.
    EXPECT_TRUE(store.DeleteEntry(bill));
    EXPECT_FALSE(store.DeleteEntry(bill)); // gone
}

TEST_F(BillsTest, FailedDeletesAreShownAndLoggedWithTheReason) {
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 100);
    const int payment = Add(Acct::Bank, Acct::BillsPayable, 60, bill);
    // Closing the connection makes each delete fail in the database. The calls must catch that and
    // return false, not let the exception reach the window.
    db.Close();
    EXPECT_FALSE(store.DeleteTransaction(bill));
    EXPECT_FALSE(store.DeleteBillPayment(payment));
    EXPECT_FALSE(store.DeleteEntry(payment));
    EXPECT_EQ(prompter.Texts(), QStringList(3, QStringLiteral("Error deleting transaction !")));
    ASSERT_EQ(ctx.logLines.size(), 3);
    const QString shown = QStringLiteral("Error deleting transaction ! ");
    for (const QString& line : ctx.logLines) {
        EXPECT_TRUE(line.startsWith(shown)) << line.toStdString();
        // A line longer than the fixed text must carry something after it, whatever the driver's
        // wording is.
        EXPECT_GT(line.size(), shown.size()) << "the reason is missing";
    }
}

/*
 * Drives the store's add, save, post and delete paths against a database and checks the result
 * returned, the rows left in TRANSACT and what the program was asked to do, such as prompts,
 * sounds and view refreshes. Row numbers run per committee, so some tests switch ctx.filerId to
 * show that equal numbers under two committees do not meet. Refusals are checked as closely as
 * successes, since a refused write must leave the table as it was. The last test sends the same
 * account pairs through four writers, one of them BulkPoster, which is used without the store.
 */
#include "LedgerFixture.h"
#include "ledger/Accounts.h"
#include "ledger/BulkPoster.h"
#include "shell/Errors.h"

using LedgerStoreTest = LedgerTest;

TEST_F(LedgerStoreTest, NumbersStartAtOnePerCommittee) {
    // Asking for a number does not reserve it: this call gives 1 and the first Add below still
    // gets 1. The mixed-case names here and the upper-case ones further down are both accepted.
    EXPECT_EQ(store.NextId(QStringLiteral("Transact"), QStringLiteral("Transid")), 1);
    EXPECT_EQ(Add(Acct::Individual, Acct::Bank, 10), 1);
    EXPECT_EQ(Add(Acct::Individual, Acct::Bank, 10), 2);
    EXPECT_EQ(store.NextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID")), 3);
    // The first committee already holds rows 1 and 2, so numbering that ignored the filer would
    // give 3 here instead of 1.
    ctx.filerId = QStringLiteral("200-0002");
    EXPECT_EQ(store.NextId(QStringLiteral("TRANSACT"), QStringLiteral("TRANSID")), 1);
    EXPECT_EQ(Add(Acct::Individual, Acct::Bank, 10), 1);
    EXPECT_EQ(store.NextId(QStringLiteral("NameList"), QStringLiteral("NameID")), 1);
    // Names only ever come from code; anything else is refused rather than spliced.
    EXPECT_THROW(store.NextId(QStringLiteral("TRANSACT"), QStringLiteral("AMOUNT")), CivError);
    EXPECT_THROW(store.NextId(QStringLiteral("ORGS; DROP TABLE ORGS"), QStringLiteral("X")),
                 CivError);
}

TEST_F(LedgerStoreTest, AddWritesAStampedOwnMasterRow) {
    int id = 0;
    // 03/31/2018 is the last day of the fixture's period; with the refusal of 04/01 in the next
    // test it shows that the end day counts as inside. No master is given, so the row must end up
    // as its own master.
    ASSERT_EQ(store.AddTransaction({.transDate = QDate(2018, 3, 31),
                                    .amount = Money(125.5),
                                    .nameId = 7,
                                    .creditAccountId = Acct::Bank,
                                    .debitAccountId = Acct::Individual,
                                    .refNo = QStringLiteral("1001"),
                                    .transMemo = QStringLiteral("dinner")},
                                   &id),
              AddResult::Added);
    EXPECT_EQ(id, 1);
    auto row = store.Load(id);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->MasterTransId(), id);
    EXPECT_EQ(row->DebitAccountId(), Acct::Individual);
    EXPECT_EQ(row->CreditAccountId(), Acct::Bank);
    EXPECT_EQ(row->TransDate(), QDate(2018, 3, 31));
    EXPECT_EQ(row->Amount(), Money(125.5));
    EXPECT_EQ(row->NameId(), 7);
    EXPECT_EQ(row->Memo(), QStringLiteral("dinner"));
    EXPECT_EQ(row->RefNo(), QStringLiteral("1001"));
    // Both stamps come from the context's clock, not the machine's, which is why they can be
    // compared exactly.
    EXPECT_EQ(row->Row().transTs, ctx.now);
    EXPECT_EQ(row->Row().modifiedDate, ctx.now);
    EXPECT_EQ(row->Row().modifiedUser, QStringLiteral("USER"));
    EXPECT_EQ(row->Row().deleted, QStringLiteral("F"));
    EXPECT_TRUE(row->Paid().isEmpty());
    EXPECT_EQ(ctx.refreshes, 1);

    // A given master links the row to it.
    const int child = Add(Acct::Bank, Acct::Individual, 25, id);
    EXPECT_EQ(Column(child, QStringLiteral("MASTERTRANSID")).toInt(), id);
}

TEST_F(LedgerStoreTest, RefusedAddsWriteNothing) {
    struct Case {
        const char* what;
        double amount;
        QDate date;
        AddResult expected;
    } cases[] = {
        {"zero amount", 0, QDate(2018, 2, 1), AddResult::ZeroAmount},
        {"zero beats a bad date", 0, QDate(2019, 2, 1), AddResult::ZeroAmount},
        {"day after the period", 10, QDate(2018, 4, 1), AddResult::DateNotInPeriod},
        {"day before the period", 10, QDate(2017, 12, 31), AddResult::DateNotInPeriod},
        {"no date", 10, QDate(), AddResult::DateNotInPeriod},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the 0 expected afterwards proves the store reset the number on
        // refusal.
        int id = -1;
        EXPECT_EQ(store.AddTransaction({.transDate = c.date,
                                        .amount = Money(c.amount),
                                        .creditAccountId = Acct::Bank,
                                        .debitAccountId = Acct::Individual},
                                       &id),
                  c.expected)
            << c.what;
        EXPECT_EQ(id, 0) << c.what;
    }
    // The refusals in the loop are silent as well: the caller learns the reason from the result,
    // with no prompt and no refresh.
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(ctx.refreshes, 0);
    EXPECT_TRUE(prompter.entries.empty());

    // With the check off, a date six years outside the period is accepted. The id pointer is left
    // out here, so callers that do not need the number may omit it.
    ctx.disablePeriodCheck = true;
    EXPECT_EQ(store.AddTransaction({.transDate = QDate(2024, 7, 4),
                                    .amount = Money(10),
                                    .creditAccountId = Acct::Bank,
                                    .debitAccountId = Acct::Individual}),
              AddResult::Added);
}

TEST_F(LedgerStoreTest, DatabaseFailureIsReportedAndWritesNothing) {
    ctx.filerId = QStringLiteral("999-9999"); // no such committee
    int id = -1;
    // Amount, date and accounts are acceptable in themselves, so the add gets past those checks
    // and the failure has to come from the database.
    EXPECT_EQ(store.AddTransaction({.transDate = QDate(2018, 2, 1),
                                    .amount = Money(10),
                                    .creditAccountId = Acct::Bank,
                                    .debitAccountId = Acct::Individual},
                                   &id),
              AddResult::Failed);
    EXPECT_EQ(id, 0);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries[0].text.startsWith(QStringLiteral("Error adding transaction.\n")))
        << prompter.entries[0].text.toStdString();
    EXPECT_GT(prompter.entries[0].text.size(),
              QStringLiteral("Error adding transaction.\n").size());
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(ctx.refreshes, 0);
}

TEST_F(LedgerStoreTest, LinkedRowsAreDeletedChildrenFirst) {
    // The bill gets number 1 and two rows then hang on it: the payment, number 2, and the credit,
    // number 3, which names the bill as its master.
    const int bill = Add(Acct::BillsPayable, Acct::Expenses, 100);
    int payment = 0;
    ASSERT_EQ(store.AddBillPayment(bill, 7, QDate(2018, 2, 2), Money(40), {}, {}, &payment),
              AddResult::Added);
    const int credit = Add(Acct::Expenses, Acct::BillsPayable, 10, bill);

    EXPECT_FALSE(store.DeleteTransaction(bill));
    EXPECT_EQ(
        prompter.Texts(),
        QStringList{QStringLiteral(
            "Transaction linked to another transaction.\nDelete linked transaction first !")});
    EXPECT_EQ(RowCount(), 3);
    EXPECT_EQ(ctx.noticeSounds, 0);

    const QDateTime before = ctx.runStart;
    EXPECT_TRUE(store.DeleteBillPayment(payment));
    EXPECT_FALSE(store.DeleteTransaction(bill)); // the credit still hangs on it
    EXPECT_TRUE(store.DeleteTransaction(credit));
    EXPECT_TRUE(store.DeleteTransaction(bill));
    EXPECT_EQ(RowCount(), 0);
    // Two entries, one for each refused delete of the bill; the three successful deletes prompt
    // nothing.
    EXPECT_EQ(prompter.entries.size(), 2u);
    // Deletions leave no MODIFIED_DATE behind, so the run start moves back instead.
    EXPECT_NE(ctx.runStart, before);
    EXPECT_EQ(ctx.runStart, QDateTime(QDate(1960, 1, 1), QTime(0, 0)));
    // One sound for each row that really went: payment, credit and bill.
    EXPECT_EQ(ctx.noticeSounds, 3);
}

TEST_F(LedgerStoreTest, RefundIsItsOwnMasterSoTheContributionCanGo) {
    // The refund is added with no master, so it does not count as linked to the contribution even
    // though it reverses the same accounts.
    const int contribution = Add(Acct::Individual, Acct::Bank, 500);
    const int refund = Add(Acct::Bank, Acct::Individual, 100);
    EXPECT_EQ(Column(refund, QStringLiteral("MASTERTRANSID")).toInt(), refund);
    EXPECT_TRUE(store.DeleteTransaction(contribution));
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_EQ(RowCount(), 1);
    // A number that is not there deletes nothing and is not an error.
    EXPECT_FALSE(store.DeleteTransaction(4711));
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(LedgerStoreTest, DeleteTouchesOnlyTheCurrentCommittee) {
    const int mine = Add(Acct::Individual, Acct::Bank, 5);
    ctx.filerId = QStringLiteral("200-0002");
    const int theirs = Add(Acct::BillsPayable, Acct::Expenses, 5);
    // Both must be number 1, otherwise the delete below would not show that the filer is part of
    // the key.
    ASSERT_EQ(mine, theirs);
    ctx.filerId = QStringLiteral("100-0001");
    EXPECT_TRUE(store.DeleteTransaction(mine));
    EXPECT_EQ(Column(theirs, QStringLiteral("AMOUNT"), QStringLiteral("200-0002")).toDouble(), 5.0);
}

// A row must move its amount between two different accounts of the chart, whichever way
// it is written: added, saved from an entry window, re-posted with a new pair, or bulk.
TEST_F(LedgerStoreTest, EveryWriterRefusesAPairOfEqualOrUnknownAccounts) {
    struct Case {
        const char* what;
        int debit;
        int credit;
        const char* message; // empty: the pair is written
    } cases[] = {
        {"equal pair", Acct::Bank, Acct::Bank,
         "The debit and the credit account are both 100; a transaction moves its amount from "
         "one account to another."},
        {"unknown debit", 999, Acct::Bank, "Account 999 is not in the chart of accounts."},
        {"unknown credit", Acct::Individual, 105, "Account 105 is not in the chart of accounts."},
        {"a chart pair of no kind", Acct::CandidateCommittee, Acct::Bank, ""},
    };
    // This row is re-posted in each pass and must enter each one as Individual against Bank.
    const int existing = Add(Acct::Individual, Acct::Bank, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool refused = *c.message != '\0';
        const QStringList expected =
            refused ? QStringList(QString::fromUtf8(c.message)) : QStringList();
        // Taken anew in each pass, because an accepted case leaves rows behind that the next one
        // must not count.
        const int before = RowCount();

        prompter.entries.clear();
        EXPECT_EQ(store.AddTransaction({.transDate = QDate(2018, 2, 10),
                                        .amount = Money(5),
                                        .nameId = 7,
                                        .creditAccountId = c.credit,
                                        .debitAccountId = c.debit}),
                  refused ? AddResult::InvalidAccounts : AddResult::Added);
        EXPECT_EQ(prompter.Texts(), expected);

        prompter.entries.clear();
        TransactBuffer fresh = TransactBuffer::NewRow();
        fresh.SetTransDate(QDate(2018, 2, 10));
        fresh.SetAmount(Money(5));
        fresh.SetNameId(7);
        EXPECT_EQ(store.SaveEntry(fresh, c.debit, c.credit), !refused);
        EXPECT_EQ(prompter.Texts(), expected);

        prompter.entries.clear();
        // Edits a copy of the loaded row, so a refused pair stays in the buffer and the stored
        // debit account can be checked against it afterwards.
        TransactBuffer edit = *store.Load(existing);
        edit.SetDebitAccountId(c.debit);
        edit.SetCreditAccountId(c.credit);
        EXPECT_EQ(store.PostTransaction(edit), !refused);
        EXPECT_EQ(prompter.Texts(), expected);
        EXPECT_EQ(Column(existing, QStringLiteral("DEBITACCOUNTID")).toInt(),
                  refused ? Acct::Individual : c.debit);

        {
            // The poster is given the database, filer and time directly and no prompter, and it
            // reports a bad pair by throwing. The block ends its life before the rows are counted.
            BulkPoster poster(db, ctx.filerId, ctx.now);
            TransactionRow row;
            row.debitAccountId = c.debit;
            row.creditAccountId = c.credit;
            row.transDate = QDate(2018, 2, 10);
            row.amount = Money(5);
            if (refused) {
                EXPECT_THROW(poster.Post(row), InvalidAccountPair);
            } else {
                poster.Post(row);
                poster.Commit();
            }
        }
        // An accepted pair adds three rows, from AddTransaction, SaveEntry and the poster;
        // PostTransaction rewrites the existing row and adds none.
        EXPECT_EQ(RowCount(), before + (refused ? 0 : 3));
        if (!refused) {
            // Back to the pair the next case starts from.
            TransactBuffer back = *store.Load(existing);
            back.SetDebitAccountId(Acct::Individual);
            back.SetCreditAccountId(Acct::Bank);
            ASSERT_TRUE(store.PostTransaction(back));
        }
    }
    // Refusals are logged too.
    EXPECT_TRUE(
        ctx.logLines.contains(QStringLiteral("Account 999 is not in the chart of accounts.")));
}

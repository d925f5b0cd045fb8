#include "LedgerFixture.h"
#include "ledger/Accounts.h"
#include "ledger/BulkPoster.h"
#include "shell/Errors.h"

#include <QSqlField>
#include <QSqlRecord>

using EditBufferTest = LedgerTest;

TEST_F(EditBufferTest, ColumnListMatchesTheTable) {
    const QSqlRecord record =
        db.Exec(QStringLiteral("SELECT * FROM TRANSACT WHERE 1 = 0")).record();
    QStringList actual;
    for (int i = 0; i < record.count(); ++i)
        actual << record.fieldName(i).toUpper();
    EXPECT_EQ(actual, TransactCol::All());

    TransactBuffer b = TransactBuffer::NewRow();
    EXPECT_THROW(b.SetValue(QStringLiteral("AMOUNT = 0 --"), 1), CivError);
    EXPECT_THROW(b.SetValue(QStringLiteral("TRANSDATE"), QStringLiteral("tomorrow")), CivError);
}

TEST_F(EditBufferTest, OnlyRealChangesArePending) {
    TransactBuffer b = TransactBuffer::Existing(
        {{QStringLiteral("TRANSID"), 3},
         {QStringLiteral("AMOUNT"), 12.5},
         {QStringLiteral("TRANSDATE"), QDateTime(QDate(2018, 2, 1), QTime(0, 0))},
         {QStringLiteral("REFNO"), QVariant()}});
    EXPECT_FALSE(b.IsModified());
    b.SetAmount(Money(12.5));
    b.SetTransDate(QDate(2018, 2, 1));
    b.SetRefNo(QString());
    b.SetValue(QStringLiteral("transid"), QStringLiteral("3"));
    EXPECT_FALSE(b.IsModified());
    b.SetAmount(Money(12.51));
    EXPECT_EQ(b.ChangedColumns(), QSet<QString>{QStringLiteral("AMOUNT")});
}

TEST_F(EditBufferTest, SaveEntryInsertsANewRow) {
    TransactBuffer b = TransactBuffer::NewRow();
    b.SetTransDate(QDate(2016, 11, 9));
    b.SetAmount(Money(-50)); // the previous-surplus window accepts any non-zero amount
    b.SetNameId(0);
    b.SetMemo(QStringLiteral("Previous surplus"));
    b.SetValue(QStringLiteral("TRANSID"), 99); // ignored: the store numbers new rows
    b.SetValue(QStringLiteral("FILERID"), QStringLiteral("200-0002")); // ignored as well
    Add(Acct::Individual, Acct::Bank, 10);

    int id = 0;
    ASSERT_TRUE(store.SaveEntry(b, Acct::PreviousSurplus, Acct::Bank, &id));
    EXPECT_EQ(id, 2);
    EXPECT_FALSE(b.IsModified());
    EXPECT_FALSE(b.IsInserting());
    EXPECT_EQ(b.TransId(), 2);
    EXPECT_EQ(ctx.confirmSounds, 1);
    EXPECT_EQ(ctx.refreshes, 2);

    auto row = store.Load(id);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->FilerId(), QStringLiteral("100-0001"));
    EXPECT_EQ(row->DebitAccountId(), Acct::PreviousSurplus);
    EXPECT_EQ(row->CreditAccountId(), Acct::Bank);
    EXPECT_EQ(row->MasterTransId(), id);
    EXPECT_EQ(row->Amount(), Money(-50));
    EXPECT_EQ(row->TransDate(), QDate(2016, 11, 9));
    EXPECT_EQ(row->Value(QStringLiteral("TRANSTS")).toDateTime(), ctx.now);
    EXPECT_EQ(row->Value(QStringLiteral("MODIFIED_USER")).toString(), QStringLiteral("USER"));
    EXPECT_EQ(row->Value(QStringLiteral("DELETED")).toString(), QStringLiteral("F"));
    EXPECT_EQ(RowCount(), 2);

    // Nothing left to save.
    EXPECT_FALSE(store.SaveEntry(b, Acct::PreviousSurplus, Acct::Bank));
    EXPECT_EQ(RowCount(), 2);
}

TEST_F(EditBufferTest, SaveEntryEditsWithoutMovingThePairOrNumber) {
    const int id = Add(Acct::CandidateCommittee, Acct::Bank, 100);
    ctx.now = ctx.now.addDays(1);
    auto b = store.Load(id);
    ASSERT_TRUE(b.has_value());
    b->SetAmount(Money(175.25));
    b->SetValue(QStringLiteral("DEBITACCOUNTID"), Acct::Party);
    b->SetValue(QStringLiteral("TRANSTS"), ctx.now);
    ASSERT_TRUE(store.SaveEntry(*b, Acct::Party, Acct::Bank));

    auto row = store.Load(id);
    EXPECT_EQ(row->Amount(), Money(175.25));
    EXPECT_EQ(row->DebitAccountId(), Acct::CandidateCommittee);
    EXPECT_EQ(row->Value(QStringLiteral("TRANSTS")).toDateTime(), ctx.now.addDays(-1));
    EXPECT_EQ(row->Value(QStringLiteral("MODIFIED_DATE")).toDateTime(), ctx.now);
}

TEST_F(EditBufferTest, PostTransactionWritesChangesOrReportsFailure) {
    const int id = Add(Acct::CandidateCommittee, Acct::Bank, 100);
    const int other = Add(Acct::CandidateCommittee, Acct::Bank, 100);
    auto b = store.Load(id);
    ASSERT_TRUE(b.has_value());
    const int refreshes = ctx.refreshes;
    EXPECT_TRUE(store.PostTransaction(*b)); // nothing pending: nothing written
    EXPECT_EQ(ctx.refreshes, refreshes);
    EXPECT_EQ(ctx.confirmSounds, 0);

    // A row saved with master 0 becomes its own master again.
    b->SetMasterTransId(0);
    b->SetMemo(QStringLiteral("corrected"));
    b->SetValue(QStringLiteral("BENEFIT"), QStringLiteral("B"));
    ASSERT_TRUE(store.PostTransaction(*b));
    EXPECT_EQ(Column(id, QStringLiteral("MASTERTRANSID")).toInt(), id);
    EXPECT_EQ(Column(id, QStringLiteral("TRANSMEMO")).toString(), QStringLiteral("corrected"));
    EXPECT_EQ(Column(id, QStringLiteral("BENEFIT")).toString(), QStringLiteral("B"));
    EXPECT_EQ(Column(other, QStringLiteral("TRANSMEMO")).toString(), QStringLiteral("memo"));
    EXPECT_EQ(ctx.confirmSounds, 1);

    b->SetRefNo(QStringLiteral("12345678901")); // longer than the column
    EXPECT_FALSE(store.PostTransaction(*b));
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_TRUE(
        prompter.entries[0].text.startsWith(QStringLiteral("Error posting transaction !\n")));
    EXPECT_TRUE(b->IsModified()); // still in edit, as the window left it
    EXPECT_EQ(Column(id, QStringLiteral("REFNO")).toString(), QStringLiteral("101"));

    // A row that is gone cannot be posted to.
    b->SetRefNo(QStringLiteral("7"));
    store.DeleteTransaction(id);
    EXPECT_FALSE(store.PostTransaction(*b));
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(EditBufferTest, BulkPosterNumbersInOrderAndIsAllOrNothing) {
    Add(Acct::Individual, Acct::Bank, 10);
    const QDateTime now(QDate(2020, 1, 1), QTime(12, 0));
    {
        BulkPoster bulk(db, QStringLiteral("100-0001"), now);
        EXPECT_EQ(bulk.NextTransId(), 2);
        LedgerRow loan;
        loan.debitAccountId = Acct::CampaignLoans;
        loan.creditAccountId = Acct::Bank;
        loan.transDate = QDate(2019, 5, 1);
        loan.amount = Money(1000);
        const int loanId = bulk.Post(loan);
        LedgerRow repay = loan;
        repay.debitAccountId = Acct::Bank;
        repay.creditAccountId = Acct::CampaignLoans;
        repay.masterTransId = loanId;
        repay.stamp = QDateTime(QDate(2019, 6, 2), QTime(10, 0));
        const int repayId = bulk.Post(repay);
        EXPECT_EQ(loanId, 2);
        EXPECT_EQ(repayId, 3);
        bulk.Commit();
        EXPECT_THROW(bulk.Post(loan), CivError);
    }
    EXPECT_EQ(Column(2, QStringLiteral("MASTERTRANSID")).toInt(), 2);
    EXPECT_EQ(Column(3, QStringLiteral("MASTERTRANSID")).toInt(), 2);
    EXPECT_EQ(db.ReadDateTime(Column(2, QStringLiteral("TRANSTS"))), now);
    EXPECT_EQ(db.ReadDateTime(Column(3, QStringLiteral("MODIFIED_DATE"))),
              QDateTime(QDate(2019, 6, 2), QTime(10, 0)));
    {
        BulkPoster bulk(db, QStringLiteral("100-0001"), now);
        LedgerRow row;
        row.debitAccountId = Acct::Individual;
        row.creditAccountId = Acct::Bank;
        row.transDate = QDate(2019, 5, 1);
        row.amount = Money(5);
        bulk.Post(row);
    } // not committed
    EXPECT_EQ(RowCount(), 3);
}

/*
 * Tests how a single ledger row is edited and saved, and how many are posted at once. A
 * TransactBuffer holds a row together with the set of fields changed since it was loaded or begun.
 * SaveEntry turns a new buffer into a row, filling in number, committee and account pair, or
 * writes the edits of an existing one; PostTransaction writes only the pending changes. BulkPoster
 * skips the buffer and numbers its rows itself inside one transaction. Results are read back both
 * through Load and straight from the table, so that an error in the field mapping cannot hide.
 */
#include "LedgerFixture.h"
#include "ledger/Accounts.h"
#include "ledger/BulkPoster.h"
#include "shell/Errors.h"

#include <QSqlField>
#include <QSqlRecord>

using EditBufferTest = LedgerTest;

TEST_F(EditBufferTest, ColumnListMatchesTheTable) {
    // The condition is never true: the query brings back the column names without any rows.
    const QSqlRecord record =
        db.Exec(QStringLiteral("SELECT * FROM TRANSACT WHERE 1 = 0")).record();
    QStringList actual, fields;
    // PostgreSQL reports unquoted names in lower case, so they are raised before the comparison.
    for (int i = 0; i < record.count(); ++i)
        actual << record.fieldName(i).toUpper();
    for (int i = 0; i < kTransFieldCount; ++i)
        fields << LedgerSql::Column(TransField(i));
    // The lists are compared place by place, so a column added to the table, or moved, has to be
    // matched in TransField at the same position.
    EXPECT_EQ(actual, fields);

    TransactBuffer b = TransactBuffer::NewRow();
    // The typed setters accept only fields of their own kind: Amount is not text and RefNo is not
    // a date, so both calls throw.
    EXPECT_THROW(b.SetText(TransField::Amount, QStringLiteral("0")), CivError);
    EXPECT_THROW(b.SetDate(TransField::RefNo, QDate(2018, 1, 1)), CivError);
}

// Every field goes in and comes back as it was: the row's fields and the table's columns
// are paired in one place, and a field bound to the wrong column shows here.
TEST_F(EditBufferTest, EveryFieldRoundTrips) {
    // Supplies an existing row to act as master. With the new row's own number as master, a lost
    // value would not show, as that is also the default.
    const int candidate = Add(Acct::Individual, Acct::Bank, 10);
    TransactBuffer b = TransactBuffer::NewRow();
    b.SetTransDate(QDate(2018, 2, 3));
    b.SetAmount(Money(1234.56));
    b.SetNameId(7);
    b.SetMasterTransId(candidate);
    b.SetCandidateId(11);
    b.SetCecSolicitorNameId(12);
    // Each field gets a different value, as do the dates below, so that two swapped columns cannot
    // look right.
    const std::pair<TransField, const char*> texts[] = {
        {TransField::Benefit, "O"},       {TransField::RefNo, "R1"},
        {TransField::ReceiptNo, "RC2"},   {TransField::Paid, "F"},
        {TransField::EventCode, "EV3"},   {TransField::TransMemo, "memo 4"},
        {TransField::DepositBatch, "B5"}, {TransField::Cleared, "T"},
        {TransField::MediaType, "radio"}, {TransField::EntityId, "E6"}};
    for (const auto& [field, text] : texts)
        b.SetText(field, QString::fromLatin1(text));
    const std::pair<TransField, QDate> dates[] = {{TransField::EventDate, QDate(2018, 1, 4)},
                                                  {TransField::StartDate, QDate(2018, 1, 5)},
                                                  {TransField::EndDate, QDate(2018, 1, 6)}};
    for (const auto& [field, date] : dates)
        b.SetDate(field, date);
    int id = 0;
    ASSERT_TRUE(store.SaveEntry(b, Acct::IndependentExpenditures, Acct::Bank, &id));

    const auto loaded = store.Load(id);
    ASSERT_TRUE(loaded.has_value());
    // Taken after the save, so the comparison also covers what SaveEntry put into the buffer.
    TransactionRow expected = b.Row();
    expected.transId = id;
    EXPECT_TRUE(loaded->Row() == expected);
    // Repeats the check through the accessors by field, and prints the field's number when one
    // differs.
    for (const auto& [field, text] : texts)
        EXPECT_EQ(loaded->Text(field), QString::fromLatin1(text)) << int(field);
    for (const auto& [field, date] : dates)
        EXPECT_EQ(loaded->Date(field), date) << int(field);
    EXPECT_EQ(loaded->Row().candidateId, 11);
    EXPECT_EQ(loaded->Row().cecSolicitorNameId, 12);
    EXPECT_EQ(loaded->DebitAccountId(), Acct::IndependentExpenditures);
    // Read by column name, past the buffer's mapping. Two fields swapped both in writing and in
    // reading would cancel out in Load but not here.
    EXPECT_EQ(Column(id, QStringLiteral("MEDIATYPE")).toString(), QStringLiteral("radio"));
    EXPECT_EQ(Column(id, QStringLiteral("CANDIDATEID")).toInt(), 11);
}

// A setter marks a field only when the value differs from the one held. Setting the same amount,
// date or number again, or an empty text on an empty field, leaves nothing to save.
TEST_F(EditBufferTest, OnlyRealChangesArePending) {
    TransactBuffer b = TransactBuffer::Existing(
        {.transId = 3, .transDate = QDate(2018, 2, 1), .amount = Money(12.5)});
    EXPECT_FALSE(b.IsModified());
    b.SetAmount(Money(12.5));
    b.SetTransDate(QDate(2018, 2, 1));
    b.SetRefNo(QString());
    b.SetText(TransField::TransMemo, QString());
    b.SetTransId(3);
    b.SetCandidateId(std::nullopt);
    EXPECT_FALSE(b.IsModified());
    b.SetAmount(Money(12.51));
    // One cent is enough to count as a change, and only that field is marked.
    EXPECT_EQ(b.Changed(), TransFields{TransField::Amount});
}

TEST_F(EditBufferTest, SaveEntryInsertsANewRow) {
    TransactBuffer b = TransactBuffer::NewRow();
    b.SetTransDate(QDate(2016, 11, 9));
    b.SetAmount(Money(-50)); // the previous-surplus window accepts any non-zero amount
    b.SetNameId(0);
    b.SetMemo(QStringLiteral("Previous surplus"));
    b.SetTransId(99);                         // ignored: the store numbers new rows
    b.SetFilerId(QStringLiteral("200-0002")); // ignored as well
    // Added after the buffer was filled, this row takes number 1. The entry then gets 2, which
    // shows that the number is drawn at the save and not when editing begins.
    Add(Acct::Individual, Acct::Bank, 10);

    int id = 0;
    ASSERT_TRUE(store.SaveEntry(b, Acct::PreviousSurplus, Acct::Bank, &id));
    EXPECT_EQ(id, 2);
    // The save turns the buffer into one for an existing row with nothing pending, so saving it
    // again cannot insert a duplicate.
    EXPECT_FALSE(b.IsModified());
    EXPECT_FALSE(b.IsInserting());
    EXPECT_EQ(b.TransId(), 2);
    EXPECT_EQ(ctx.confirmSounds, 1);
    // One refresh comes from the Add above and one from the save; the confirming sound belongs to
    // the save alone.
    EXPECT_EQ(ctx.refreshes, 2);

    auto row = store.Load(id);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->FilerId(), QStringLiteral("100-0001"));
    EXPECT_EQ(row->DebitAccountId(), Acct::PreviousSurplus);
    EXPECT_EQ(row->CreditAccountId(), Acct::Bank);
    // No master was set, so the row becomes its own.
    EXPECT_EQ(row->MasterTransId(), id);
    EXPECT_EQ(row->Amount(), Money(-50));
    EXPECT_EQ(row->TransDate(), QDate(2016, 11, 9));
    EXPECT_EQ(row->Row().transTs, ctx.now);
    EXPECT_EQ(row->Row().modifiedUser, QStringLiteral("USER"));
    EXPECT_EQ(row->Row().deleted, QStringLiteral("F"));
    EXPECT_EQ(RowCount(), 2);

    // Nothing left to save.
    EXPECT_FALSE(store.SaveEntry(b, Acct::PreviousSurplus, Acct::Bank));
    EXPECT_EQ(RowCount(), 2);
}

TEST_F(EditBufferTest, SaveEntryEditsWithoutMovingThePairOrNumber) {
    const int id = Add(Acct::CandidateCommittee, Acct::Bank, 100);
    // Moves the clock on by a day, so that the time of entry and the time of the change can be
    // told apart.
    ctx.now = ctx.now.addDays(1);
    auto b = store.Load(id);
    ASSERT_TRUE(b.has_value());
    b->SetAmount(Money(175.25));
    // The buffer accepts a new account and timestamp, but saving an existing row must ignore both,
    // even with Party passed as the debit account below.
    b->SetDebitAccountId(Acct::Party);
    b->SetTransTs(ctx.now);
    ASSERT_TRUE(store.SaveEntry(*b, Acct::Party, Acct::Bank));

    auto row = store.Load(id);
    EXPECT_EQ(row->Amount(), Money(175.25));
    EXPECT_EQ(row->DebitAccountId(), Acct::CandidateCommittee);
    // The time of entry stays at the day before; only the modified date takes the new time.
    EXPECT_EQ(row->Row().transTs, ctx.now.addDays(-1));
    EXPECT_EQ(row->Row().modifiedDate, ctx.now);
}

TEST_F(EditBufferTest, PostTransactionWritesChangesOrReportsFailure) {
    const int id = Add(Acct::CandidateCommittee, Acct::Bank, 100);
    const int other = Add(Acct::CandidateCommittee, Acct::Bank, 100);
    auto b = store.Load(id);
    ASSERT_TRUE(b.has_value());
    // Remembered after the two Adds, which refresh as well, so that an empty post can be shown to
    // add none.
    const int refreshes = ctx.refreshes;
    EXPECT_TRUE(store.PostTransaction(*b)); // nothing pending: nothing written
    EXPECT_EQ(ctx.refreshes, refreshes);
    EXPECT_EQ(ctx.confirmSounds, 0);

    // A row saved with master 0 becomes its own master again.
    b->SetMasterTransId(0);
    b->SetMemo(QStringLiteral("corrected"));
    b->SetText(TransField::Benefit, QStringLiteral("B"));
    ASSERT_TRUE(store.PostTransaction(*b));
    EXPECT_EQ(Column(id, QStringLiteral("MASTERTRANSID")).toInt(), id);
    EXPECT_EQ(Column(id, QStringLiteral("TRANSMEMO")).toString(), QStringLiteral("corrected"));
    EXPECT_EQ(Column(id, QStringLiteral("BENEFIT")).toString(), QStringLiteral("B"));
    // The second row must keep the fixture's memo, which proves that the update is limited to one
    // number.
    EXPECT_EQ(Column(other, QStringLiteral("TRANSMEMO")).toString(), QStringLiteral("memo"));
    EXPECT_EQ(ctx.confirmSounds, 1);

    // The failed post returns false, shows a message and keeps the change pending, so the user can
    // correct it and try again. The table still holds the old reference number.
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
    // Only the other row is left: posting to a deleted row must not insert it anew.
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(EditBufferTest, BulkPosterNumbersInOrderAndIsAllOrNothing) {
    Add(Acct::Individual, Acct::Bank, 10);
    const QDateTime now(QDate(2020, 1, 1), QTime(12, 0));
    {
        BulkPoster bulk(db, QStringLiteral("100-0001"), now);
        // Numbering carries on after the row already in the table.
        EXPECT_EQ(bulk.NextTransId(), 2);
        TransactionRow loan;
        loan.debitAccountId = Acct::CampaignLoans;
        loan.creditAccountId = Acct::Bank;
        loan.transDate = QDate(2019, 5, 1);
        loan.amount = Money(1000);
        // Post returns the number it gave, so that later rows of the same batch can name this one
        // as master before anything is committed.
        const int loanId = bulk.Post(loan);
        TransactionRow repay = loan;
        repay.debitAccountId = Acct::Bank;
        // A repayment is the loan with its two accounts exchanged and the loan's number as its
        // master.
        repay.creditAccountId = Acct::CampaignLoans;
        repay.masterTransId = loanId;
        repay.transTs = QDateTime(QDate(2019, 6, 2), QTime(10, 0));
        const int repayId = bulk.Post(repay);
        EXPECT_EQ(loanId, 2);
        EXPECT_EQ(repayId, 3);
        bulk.Commit();
        // The poster is finished once committed; a further Post throws, where it would otherwise
        // write outside the batch.
        EXPECT_THROW(bulk.Post(loan), CivError);
    }
    EXPECT_EQ(Column(2, QStringLiteral("MASTERTRANSID")).toInt(), 2);
    EXPECT_EQ(Column(3, QStringLiteral("MASTERTRANSID")).toInt(), 2);
    // The loan carried no time and gets the one given to the poster. The repayment brought its
    // own, which is kept and serves as its modified date too.
    EXPECT_EQ(db.ReadDateTime(Column(2, QStringLiteral("TRANSTS"))), now);
    EXPECT_EQ(db.ReadDateTime(Column(3, QStringLiteral("MODIFIED_DATE"))),
              QDateTime(QDate(2019, 6, 2), QTime(10, 0)));
    {
        // Leaving the block without Commit rolls the batch back, so the count stays at three: the
        // first row, the loan and the repayment.
        BulkPoster bulk(db, QStringLiteral("100-0001"), now);
        TransactionRow row;
        row.debitAccountId = Acct::Individual;
        row.creditAccountId = Acct::Bank;
        row.transDate = QDate(2019, 5, 1);
        row.amount = Money(5);
        bulk.Post(row);
    } // not committed
    EXPECT_EQ(RowCount(), 3);
}

/*
 * Tests the entry window for one transaction: which inputs it refuses, which limit check runs and
 * which rows a save writes. A test opens an entry for a kind, in New or Edit mode, sets the fields
 * and calls Save, Ok or Next. Save reports success as a bool, while Ok and Next say whether the
 * window closes or stays. Limits supplies the contribution checks and ScriptedNameDialogs stands
 * in for the name windows, both on the same database as the ledger store. Results are read from
 * the stored rows and from the prompter, whose messages have to be cleared between steps.
 */
#include "entry/TransactionEntry.h"

#include "committees/AddName.h"
#include "committees/NameStore.h"
#include "committees/NameTypes.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerFixture.h"
#include "limits/Limits.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using K = TransactionKind;
using Answer = Prompter::Answer;

// The name windows as a script: the type chooser answers `chosenType`, the Name Entry window
// saves the proposed text as a name of that type (or is cancelled when `saveNames` is off).
class ScriptedNameDialogs : public NameDialogs {
public:
    // Keeps a reference to the database but its own copy of the committee id, so the database must
    // outlive this object.
    ScriptedNameDialogs(Database& db, const QString& filerId) : m_db(db), m_filerId(filerId) {}
    // Notes which types were offered before answering, so a test can check both that the chooser
    // ran and that it was skipped. The answer stays -1 until a test sets chosenType.
    int ChooseNameType(const std::vector<int>& allowedTypes) override {
        chooserCalls.push_back(allowedTypes);
        return chosenType;
    }
    // The call is noted before the cancel check, so a cancelled window also counts as opened.
    // Otherwise the name is really stored and its new id returned, which lets the entry reload its
    // list and find it. The second argument is not used.
    int EnterName(int nameTypeId, int, const QString& proposedName) override {
        entered.push_back({nameTypeId, proposedName});
        if (!saveNames)
            return -1;
        NameStore store(m_db, m_filerId);
        Record r = store.NewRecord(nameTypeId);
        r.Set(QStringLiteral("NAME"), proposedName);
        r.Set(QStringLiteral("ADDRESS1"), QStringLiteral("9 OAK ST"));
        r.Set(QStringLiteral("CITY"), QStringLiteral("TUCSON"));
        r.Set(QStringLiteral("ZIP"), QStringLiteral("85701-0000"));
        return store.Insert(r);
    }

    int chosenType = -1;
    bool saveNames = true;
    std::vector<std::vector<int>> chooserCalls;
    std::vector<std::pair<int, QString>> entered;

private:
    Database& m_db;
    QString m_filerId;
};

// A candidate committee for a legislative office (3005) in cycle 2018: an individual may give
// 5,000 in the cycle, a PAC 5,000. The current period is the first quarter of 2018.
class TransactionEntryTest : public LedgerTest {
protected:
    // The office is set on the committee the base set-up created, so that call must come first.
    // The four names have different types, because the type decides which lists hold a name and
    // which limit applies to it.
    void SetUp() override {
        LedgerTest::SetUp();
        db.Execute(QStringLiteral("UPDATE ORGS SET CANDOFFICEID = 3005 WHERE FILERID = ?"),
                   {ctx.filerId});
        smith = AddName(NameType::Individual, QStringLiteral("SMITH, ANN"));
        acme = AddName(NameType::Pac, QStringLiteral("ACME PAC"));
        vendor = AddName(NameType::Vendor, QStringLiteral("PRINT SHOP"));
        candidate = AddName(NameType::CandidateCommittee, QStringLiteral("FRIENDS OF LEE"));
    }

    // Adds a name through the name store and returns the id it assigns; tests use these ids
    // instead of fixed numbers. The default committee is the fixture's own, and another filerId
    // makes a name that its lists must not show.
    int AddName(int type, const QString& name, const QString& filerId = QStringLiteral("100-0001"),
                const QString& user4 = QString()) {
        NameStore store(db, filerId);
        Record r = store.NewRecord(type);
        r.Set(QStringLiteral("NAME"), name);
        r.Set(QStringLiteral("ADDRESS1"), QStringLiteral("2 ELM ST"));
        r.Set(QStringLiteral("CITY"), QStringLiteral("TUCSON"));
        r.Set(QStringLiteral("ZIP"), QStringLiteral("85701-0000"));
        if (!user4.isEmpty())
            r.Set(QStringLiteral("USER4"), user4);
        return store.Insert(r);
    }

    // A stored row, written the way the register later finds it.
    int Stored(int nameId, int debit, int credit, double amount, QDate date = QDate(2018, 2, 1)) {
        // Goes straight to the store, past the limit check of the entry window. That is how tests
        // build totals at or above the limit. The default date is inside the current period.
        int id = 0;
        EXPECT_EQ(store.AddTransaction({.transDate = date,
                                        .amount = Money(amount),
                                        .nameId = nameId,
                                        .creditAccountId = credit,
                                        .debitAccountId = debit},
                                       &id),
                  AddResult::Added);
        return id;
    }

    std::unique_ptr<TransactionEntry> Open(K kind, EntryMode mode = EntryMode::New,
                                           int transId = 0) {
        // Works with the fixture's limits and expects Open() to succeed. Tests that need other
        // limits, or an entry that cannot be opened, build the TransactionEntry themselves. The
        // transId matters in Edit mode, where it names the row to load.
        auto entry = std::make_unique<TransactionEntry>(ctx, limits, dialogs,
                                                        EntryRequest{mode, transId, kind});
        EXPECT_TRUE(entry->Open());
        return entry;
    }

    // A new entry with every check satisfied.
    std::unique_ptr<TransactionEntry> Filled(K kind, int nameId, double amount) {
        // For a kind without a name row the nameId is ignored, so callers pass 0. An independent
        // expenditure still needs a candidate and a bill still needs a memo; the refusal table
        // below relies on both being empty here.
        auto e = Open(kind);
        if (e->Kind().HasNameRow()) {
            EXPECT_TRUE(e->SelectName(nameId));
        }
        e->SetTransDate(QDate(2018, 2, 15));
        e->SetAmount(Money(amount));
        return e;
    }

    // The base class and these members are constructed before SetUp() runs, so db and ctx exist by
    // now, but the office and the names are added afterwards.
    ScriptedNameDialogs dialogs{db, ctx.filerId};
    Limits limits{db, prompter, ctx.filerId, 2018, false};
    // Zero until SetUp() stores the names.
    int smith = 0, acme = 0, vendor = 0, candidate = 0;
};

} // namespace

// Entries start out filled and are then spoiled. Cases with two faults prove the order: the name
// comes before the amount, the amount before the date, and the period before the candidate. The
// 2017 date used for that last one is after the statute date, so it reaches the period check.
TEST_F(TransactionEntryTest, SaveRefusesInTheFixedOrderAndWritesNothing) {
    struct Case {
        const char* what;
        K kind;
        std::function<void(TransactionEntry&)> spoil;
        QString message;
        EntryField focus;
        bool periodCheckOff = false;
    };
    const Case cases[] = {
        {"no name, no amount", K::ReceiveIndividual,
         [](TransactionEntry& e) {
             e.SetNameText(QString());
             e.SetAmount(Currency());
         },
         "Name must be specified", EntryField::Name},
        {"zero amount", K::ReceiveIndividual, [](TransactionEntry& e) { e.SetAmount(Currency()); },
         "Amount must be entered and must be positive", EntryField::Amount},
        {"negative amount, no date", K::ReceiveIndividual,
         [](TransactionEntry& e) {
             e.SetAmount(Money(-5));
             e.SetTransDate(QDate());
         },
         "Amount must be entered and must be positive", EntryField::Amount},
        {"no date", K::CashExpense, [](TransactionEntry& e) { e.SetTransDate(QDate()); },
         "Date must be entered", EntryField::Date},
        // The statute date is checked before the period, and also while the period check is
        // off.
        {"before the statute date", K::ReceiveIndividual,
         [](TransactionEntry& e) { e.SetTransDate(QDate(2016, 11, 8)); },
         "Statute Change Date Violation (date must be 11/9/2016 or later)", EntryField::Date},
        {"before the statute date, period check off", K::ReceiveIndividual,
         [](TransactionEntry& e) { e.SetTransDate(QDate(2016, 11, 8)); },
         "Statute Change Date Violation (date must be 11/9/2016 or later)", EntryField::Date, true},
        {"outside the period", K::ReceiveIndividual,
         [](TransactionEntry& e) { e.SetTransDate(QDate(2018, 4, 1)); }, "Date not in period",
         EntryField::Date},
        {"no candidate", K::IndependentExpenditure, [](TransactionEntry&) {},
         "Candidate must be specified", EntryField::Candidate},
        {"no candidate, bad date", K::IndependentExpenditure,
         [](TransactionEntry& e) { e.SetTransDate(QDate(2017, 1, 1)); }, "Date not in period",
         EntryField::Date},
        {"bill without memo", K::EnterBill, [](TransactionEntry&) {}, "Memo is required",
         EntryField::Memo},
    };
    // All cases run against the same empty ledger. As no refusal writes a row, the count can be
    // compared with 0 each time.
    for (const Case& c : cases) {
        // Set anew for each case, so the one that switches the check off does not affect those
        // after it.
        ctx.disablePeriodCheck = c.periodCheckOff;
        prompter.entries.clear();
        // An individual contribution takes names of that type; the other kinds in the table accept
        // the vendor.
        const int nameId = c.kind == K::ReceiveIndividual ? smith : vendor;
        auto e = Filled(c.kind, nameId, 25);
        c.spoil(*e);
        EXPECT_FALSE(e->Save()) << c.what;
        // ASSERT stops the test when no message came, so front() on the next line is not called on
        // an empty list.
        ASSERT_EQ(prompter.Texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(prompter.entries.front().kind, Prompter::Kind::Information) << c.what;
        EXPECT_EQ(e->FocusField(), c.focus) << c.what;
        // A refused entry keeps its changes, so closing it would still bring up the question about
        // unsaved data.
        EXPECT_TRUE(e->IsModified()) << c.what;
        EXPECT_EQ(RowCount(), 0) << c.what;
    }
    // With the period check off, a date outside the period is taken.
    ctx.disablePeriodCheck = true;
    // A date in 2019 passes because it is after the statute date, the one date limit that still
    // holds.
    auto e = Filled(K::ReceiveIndividual, smith, 25);
    e->SetTransDate(QDate(2019, 7, 1));
    EXPECT_TRUE(e->Save());
    EXPECT_EQ(RowCount(), 1);
}

// Small totals are entered without naming anyone, so nothing may ask for a name.
TEST_F(TransactionEntryTest, KindsWithoutANameSaveNameZeroAndTheKindsPair) {
    for (K kind : {K::SmallContributions, K::SmallExpenditures}) {
        // The 0 is not selected as a name, because Filled skips that step for these kinds.
        auto e = Filled(kind, 0, 80);
        EXPECT_TRUE(e->Save());
        ASSERT_EQ(e->SavedTransIds().size(), 1u);
        const int id = e->SavedTransIds().front();
        EXPECT_EQ(Column(id, QStringLiteral("NAMEID")).toInt(), 0);
        EXPECT_EQ(Column(id, QStringLiteral("DEBITACCOUNTID")).toInt(), e->Kind().debit);
        EXPECT_EQ(Column(id, QStringLiteral("CREDITACCOUNTID")).toInt(), e->Kind().credit);
        // The row is its own master, as it settles no earlier item.
        EXPECT_EQ(Column(id, QStringLiteral("MASTERTRANSID")).toInt(), id);
    }
    EXPECT_TRUE(prompter.entries.empty());
}

// 4,000 stored plus 1,500 new makes 5,500, which is 500 above the limit of 5,000.
TEST_F(TransactionEntryTest, LegislativeIndividualOverTheLimitIsRefusedUntilARefund) {
    Stored(smith, Acct::Individual, Acct::Bank, 4000);
    auto e = Filled(K::ReceiveIndividual, smith, 1500);
    EXPECT_FALSE(e->Save());
    ASSERT_EQ(
        prompter.Texts(),
        QStringList{"Over limit contribution for Invididual Contributor SMITH, ANN by $500.00"});
    // Limit refusals are plain messages, while the refusals for missing fields come as
    // information.
    EXPECT_EQ(prompter.entries.front().kind, Prompter::Kind::Plain);
    EXPECT_EQ(RowCount(), 1);

    // A refund of 500 brings the total to the limit exactly, which is allowed.
    Stored(smith, Acct::Bank, Acct::Individual, 500);
    prompter.entries.clear();
    // The same entry is saved again without being refilled: 4,000 - 500 + 1,500 = 5,000. The total
    // is worked out anew at each save, so the refund stored in between counts.
    EXPECT_TRUE(e->Save());
    EXPECT_TRUE(prompter.entries.empty());
    // The first gift, the refund and the gift just saved.
    EXPECT_EQ(RowCount(), 3);
}

// A limit that is not recorded, or a campaign without a first day, is no reason to refuse a
// gift: it is saved unchecked, and the treasurer is told once per run and cycle.
TEST_F(TransactionEntryTest, AnUnknownLimitSavesWithANoticeOncePerRun) {
    // What has been shown is remembered beyond one test, so an earlier test could swallow the
    // notice. It is reset here and again at the end, so later tests start fresh too.
    ResetOncePerRunNotices();
    db.Execute(QStringLiteral("DELETE FROM LIMITS WHERE CYCLE = 2018 AND CONTRIBUTIONTYPE = 1"));
    const QString notice = QStringLiteral(
        "No contribution limits are recorded for cycle 2018. The entry is saved without a limit "
        "check. Enter the limits under Lists › Campaign Limits.");
    // Two saves but one notice. 9,000 is above the usual 5,000 on purpose: with the limit row in
    // place both saves would be refused.
    for (int i = 0; i < 2; ++i) {
        auto e = Filled(K::ReceiveIndividual, smith, 9000);
        EXPECT_TRUE(e->Save());
    }
    EXPECT_EQ(prompter.Texts(), QStringList{notice});
    EXPECT_EQ(prompter.entries.front().kind, Prompter::Kind::Information);
    EXPECT_EQ(RowCount(), 2);

    prompter.entries.clear();
    // Without periods there is no first day of the campaign to count from. The period check goes
    // off as well, since no date could lie in a period now.
    db.Execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = 2018"));
    ctx.disablePeriodCheck = true;
    // Uses a Limits object made after the deletion, and therefore an entry built here instead of
    // by the helper.
    Limits unknownStart(db, prompter, ctx.filerId, 2018, false);
    TransactionEntry e(ctx, unknownStart, dialogs, {EntryMode::New, 0, K::ReceiveIndividual});
    ASSERT_TRUE(e.Open());
    e.SelectName(smith);
    e.SetTransDate(QDate(2018, 2, 15));
    // Even a small gift brings up the notice: what matters is that the check cannot be made, not
    // the size of the amount.
    e.SetAmount(Money(5));
    EXPECT_TRUE(e.Save());
    EXPECT_EQ(RowCount(), 3);
    EXPECT_EQ(prompter.Texts(),
              QStringList{"Cycle 2018 has no filing periods. Add them under Lists › Filing "
                          "Periods."});
    ResetOncePerRunNotices();
}

// An edited row is already part of the stored total, so counting its new amount in full would
// count it twice.
TEST_F(TransactionEntryTest, EditChecksTheLimitWithTheDifferenceOfTheAmount) {
    // 4,900 elsewhere plus the edited 100: the total stands at the limit.
    Stored(smith, Acct::Individual, Acct::Bank, 4900);
    const int edited = Stored(smith, Acct::Individual, Acct::Bank, 100);

    // 100 -> 150 adds 50, not 150.
    auto e = Open(K::ReceiveIndividual, EntryMode::Edit, edited);
    EXPECT_EQ(e->OpeningAmount(), Money(100));
    EXPECT_EQ(e->NameText(), QStringLiteral("SMITH, ANN"));
    // 5,000 + (150 - 100) = 5,050, over by 50. Counted whole, the 150 would give 5,150 and a
    // message about 150.
    e->SetAmount(Money(150));
    EXPECT_FALSE(e->Save());
    EXPECT_EQ(
        prompter.Texts(),
        QStringList{"Over limit contribution for Invididual Contributor SMITH, ANN by $50.00"});
    // The refused edit has left the stored row at its old amount.
    EXPECT_EQ(Column(edited, QStringLiteral("AMOUNT")).toDouble(), 100.0);

    // Lowering an amount checks a negative difference: over the limit by 260 beforehand,
    // 100 -> 60 leaves it over by 220 (the new amount counted whole would say 280).
    Stored(smith, Acct::Individual, Acct::Bank, 260);
    prompter.entries.clear();
    // Opened again so that the opening amount is read from the stored row, which is still 100.
    auto lower = Open(K::ReceiveIndividual, EntryMode::Edit, edited);
    lower->SetAmount(Money(60));
    EXPECT_FALSE(lower->Save());
    EXPECT_EQ(
        prompter.Texts(),
        QStringList{"Over limit contribution for Invididual Contributor SMITH, ANN by $220.00"});

    // Within the limit the edit is written in place: same row, pair and number.
    db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND AMOUNT = 260"),
               {ctx.filerId});
    prompter.entries.clear();
    // The entry still holds the refused 60. With the 260 row gone the total is 5,000 - 40 = 4,960,
    // so the same edit now passes and the window may close.
    EXPECT_EQ(lower->Ok(), TransactionEntry::Outcome::Close);
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_EQ(Column(edited, QStringLiteral("AMOUNT")).toDouble(), 60.0);
    EXPECT_EQ(Column(edited, QStringLiteral("DEBITACCOUNTID")).toInt(), Acct::Individual);
    // The saved id is the id of the row that was opened: an edit updates it and adds no other.
    EXPECT_EQ(lower->SavedTransIds(), std::vector<int>{edited});
    EXPECT_EQ(RowCount(), 2);
}

// The kind picks the check first; for an in-kind gift the contributor's type then decides which
// limit is meant. The wording of the message shows which way was taken.
TEST_F(TransactionEntryTest, WhichLimitCheckRunsAndWhenNoneDoes) {
    // A PAC over its limit through the committee check, and through the in-kind check by type.
    Stored(acme, Acct::Pac, Acct::Bank, 5000);
    // Both contributors now stand exactly at 5,000, so a further 10 is over by 10. These are money
    // gifts, and they count towards the limit on in-kind gifts too.
    Stored(smith, Acct::Individual, Acct::Bank, 5000);
    struct Case {
        K kind;
        int nameId;
        QString message;
    } cases[] = {
        {K::ReceivePac, acme,
         "Over limit contribution for Committee Contributor ACME PAC by $10.00"},
        {K::ReceiveInKind, acme, "Over limit contribution for PAC Contributor ACME PAC by $10.00"},
        {K::ReceiveInKind, smith,
         "Over limit contribution for Invididual Contributor SMITH, ANN by $10.00"},
    };
    for (const Case& c : cases) {
        prompter.entries.clear();
        // Refused entries are not stored, so the totals stay the same from case to case.
        auto e = Filled(c.kind, c.nameId, 10);
        EXPECT_FALSE(e->Save());
        EXPECT_EQ(prompter.Texts(), QStringList{c.message});
    }
    // An in-kind contribution from a vendor has no limit.
    prompter.entries.clear();
    // Far above the other limits, to show that a vendor is not checked at all.
    EXPECT_TRUE(Filled(K::ReceiveInKind, vendor, 99999)->Save());
    EXPECT_TRUE(prompter.entries.empty());

    // No warning with "DisableOverlimitWarning" on, nor for a committee that is not a
    // candidate committee.
    Limits quiet(db, prompter, ctx.filerId, 2018, true);
    TransactionEntry off(ctx, quiet, dialogs, {EntryMode::New, 0, K::ReceiveIndividual});
    ASSERT_TRUE(off.Open());
    off.SelectName(smith);
    off.SetTransDate(QDate(2018, 2, 15));
    off.SetAmount(Money(10));
    EXPECT_TRUE(off.Save());
    db.Execute(QStringLiteral("UPDATE ORGS SET COMMITTEETYPEID = 2 WHERE FILERID = ?"),
               {ctx.filerId});
    // Made after the committee's type has been changed, so that it works with the new type. The
    // PAC is still at its limit here, and the save would fail for a candidate committee.
    Limits pac(db, prompter, ctx.filerId, 2018, false);
    TransactionEntry notCandidate(ctx, pac, dialogs, {EntryMode::New, 0, K::ReceivePac});
    ASSERT_TRUE(notCandidate.Open());
    notCandidate.SelectName(acme);
    notCandidate.SetTransDate(QDate(2018, 2, 15));
    notCandidate.SetAmount(Money(10));
    EXPECT_TRUE(notCandidate.Save());
    EXPECT_TRUE(prompter.entries.empty());
}

// An independent expenditure is used because it also has a candidate and a benefit, so more fields
// can be seen to reset.
TEST_F(TransactionEntryTest, NextKeepsTheDateAndAnUntouchedEntryCloses) {
    auto e = Open(K::IndependentExpenditure);
    // Nothing typed: "Next" closes without writing, and so does "OK".
    EXPECT_EQ(e->Next(), TransactionEntry::Outcome::Close);
    EXPECT_EQ(e->Ok(), TransactionEntry::Outcome::Close);
    EXPECT_EQ(RowCount(), 0);

    e->SelectName(vendor);
    e->SetTransDate(QDate(2018, 3, 3));
    e->SetAmount(Money(75.5));
    // Differs from the starting value B, so the reset after Next can be seen.
    e->SetBenefit(QStringLiteral("O"));
    ASSERT_TRUE(e->SelectCandidate(candidate));
    // Saves the row and stays open for another entry, in contrast to Ok, which closes after a
    // save.
    EXPECT_EQ(e->Next(), TransactionEntry::Outcome::Stay);
    EXPECT_EQ(RowCount(), 1);
    // The saved ids are kept after Next although the window already holds a new row.
    EXPECT_EQ(Column(e->SavedTransIds().front(), QStringLiteral("BENEFIT")).toString(), "O");
    EXPECT_EQ(Column(e->SavedTransIds().front(), QStringLiteral("CANDIDATEID")).toInt(), candidate);

    // The next entry: same date, amount 0, benefitting, no name, and not modified.
    EXPECT_FALSE(e->IsModified());
    // The row is a new one waiting for insert, not the saved one being edited; a second save would
    // otherwise overwrite the first.
    EXPECT_TRUE(e->Row().IsInserting());
    EXPECT_EQ(e->Row().TransDate(), QDate(2018, 3, 3));
    EXPECT_EQ(e->Row().Amount(), Currency());
    EXPECT_EQ(e->Text(TransField::Benefit), "B");
    EXPECT_TRUE(e->NameText().isEmpty());
    EXPECT_EQ(e->FocusField(), EntryField::Name);
    EXPECT_TRUE(e->CanClose());
    // The date carried over does not count as a change, so Next closes again and no second row is
    // written.
    EXPECT_EQ(e->Next(), TransactionEntry::Outcome::Close);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_TRUE(prompter.entries.empty());
}

// A changed memo alone is enough to bring up the question; the entry need not be complete.
TEST_F(TransactionEntryTest, ClosingWithChangesAsksFirst) {
    auto e = Open(K::CashExpense);
    e->SetMemo(QStringLiteral("stamps"));
    // Answers are used up in order: No keeps the window open on the first try, Yes lets it close
    // on the second.
    prompter.answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(e->CanClose());
    EXPECT_TRUE(e->CanClose());
    ASSERT_EQ(prompter.entries.size(), 2u);
    EXPECT_EQ(prompter.entries[0].text,
              "Data has been modified.  Do you want to quit without saving your changes?");
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Confirmation);
    EXPECT_EQ(prompter.entries[0].buttons, Prompter::Buttons::YesNo);
    // Leaving without saving has written nothing.
    EXPECT_EQ(RowCount(), 0);

    // Editing a stored row: untouched closes without a question and writes nothing.
    const int id = Stored(vendor, Acct::Bank, Acct::Expenses, 12);
    auto edit = Open(K::CashExpense, EntryMode::Edit, id);
    prompter.entries.clear();
    EXPECT_TRUE(edit->CanClose());
    // The stored row is unchanged, so Ok closes without running a save.
    EXPECT_EQ(edit->Ok(), TransactionEntry::Outcome::Close);
    EXPECT_TRUE(prompter.entries.empty());

    // There is no row 999, so Open() returns false. The helper expects success, which is why the
    // entry is built here.
    TransactionEntry gone(ctx, limits, dialogs, {EntryMode::Edit, 999, K::CashExpense});
    EXPECT_FALSE(gone.Open());
}

// One window can write two rows: the contribution and the expenditure that uses it up. A vendor is
// chosen because no limit applies to one, whatever the amounts.
TEST_F(TransactionEntryTest, InKindExpendedImmediatelyAddsTheLinkedExpenditure) {
    auto e = Filled(K::ReceiveInKind, vendor, 300);
    e->SetMemo(QStringLiteral("printing"));
    // Ticked from the start for a new in-kind contribution; the test does not set it.
    EXPECT_TRUE(e->ExpendedImmediately());
    EXPECT_EQ(e->Ok(), TransactionEntry::Outcome::Close);
    // The contribution is written first, since its id is needed as the master of the expenditure.
    ASSERT_EQ(e->SavedTransIds().size(), 2u);
    const int contribution = e->SavedTransIds()[0];
    const int expenditure = e->SavedTransIds()[1];
    EXPECT_EQ(Column(contribution, QStringLiteral("DEBITACCOUNTID")).toInt(), Acct::InKindReceived);
    EXPECT_EQ(Column(contribution, QStringLiteral("CREDITACCOUNTID")).toInt(), Acct::Bank);
    // The expenditure turns the direction round: the bank account is credited by the gift and
    // debited here, so 300 in and 300 out leave it unchanged.
    EXPECT_EQ(Column(expenditure, QStringLiteral("DEBITACCOUNTID")).toInt(), Acct::Bank);
    EXPECT_EQ(Column(expenditure, QStringLiteral("CREDITACCOUNTID")).toInt(), Acct::InKindExpended);
    EXPECT_EQ(Column(expenditure, QStringLiteral("MASTERTRANSID")).toInt(), contribution);
    EXPECT_EQ(Column(expenditure, QStringLiteral("NAMEID")).toInt(), vendor);
    EXPECT_EQ(Column(expenditure, QStringLiteral("AMOUNT")).toDouble(), 300.0);
    // Name, amount and memo are taken over from the contribution; the reference number is left
    // null.
    EXPECT_EQ(Column(expenditure, QStringLiteral("TRANSMEMO")).toString(), "printing");
    EXPECT_TRUE(Column(expenditure, QStringLiteral("REFNO")).isNull());

    // The contribution cannot go before its expenditure.
    EXPECT_FALSE(store.DeleteTransaction(contribution));
    EXPECT_EQ(prompter.Texts().last(),
              "Transaction linked to another transaction.\nDelete linked transaction first !");
    EXPECT_TRUE(store.DeleteTransaction(expenditure));
    EXPECT_TRUE(store.DeleteTransaction(contribution));

    // Unticked: the contribution alone.
    auto alone = Filled(K::ReceiveInKind, vendor, 40);
    alone->SetExpendedImmediately(false);
    EXPECT_TRUE(alone->Save());
    // The earlier pair has been deleted, so the single row is this contribution.
    EXPECT_EQ(RowCount(), 1);

    // Editing an in-kind contribution never adds an expenditure.
    auto edit = Open(K::ReceiveInKind, EntryMode::Edit, alone->SavedTransIds().front());
    // The box reads as ticked here as well, so the mode and not the box is what keeps Save from
    // adding a second row.
    EXPECT_TRUE(edit->ExpendedImmediately());
    edit->SetAmount(Money(45));
    EXPECT_TRUE(edit->Save());
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Column(alone->SavedTransIds().front(), QStringLiteral("AMOUNT")).toDouble(), 45.0);
}

// SetNameText looks the text up in the list, and LeaveNameBox acts when nothing was found. The
// number of types the kind allows decides whether the chooser runs in between.
TEST_F(TransactionEntryTest, ATypedNameNotInTheListIsOfferedForAdding) {
    // One type offered: the question names it and the name is added as that type.
    auto e = Open(K::ReceiveIndividual);
    e->SetNameText(QStringLiteral("smith, ann"));
    // Upper and lower case are treated alike, so the existing name is found and leaving the box
    // asks nothing.
    EXPECT_EQ(e->Row().NameId(), smith);
    e->LeaveNameBox();
    EXPECT_TRUE(prompter.entries.empty());

    e->SetNameText(QStringLiteral("JONES, BOB"));
    // Text that matches no name leaves the entry with name id 0, the value that a save refuses.
    EXPECT_EQ(e->Row().NameId(), 0);
    // Cancel with the focus: nothing is asked.
    e->LeaveNameBox(true);
    EXPECT_TRUE(prompter.entries.empty());
    prompter.answers = {Answer::Ok};
    e->LeaveNameBox();
    EXPECT_EQ(prompter.Texts(), QStringList{"JONES, BOB not in Individual list. Add to list?"});
    EXPECT_EQ(prompter.entries.front().buttons, Prompter::Buttons::OkCancel);
    ASSERT_EQ(dialogs.entered.size(), 1u);
    EXPECT_EQ(dialogs.entered.front(), std::make_pair(NameType::Individual, QString("JONES, BOB")));
    // With one possible type there is nothing to choose, so the Name Entry window opens at once.
    EXPECT_TRUE(dialogs.chooserCalls.empty());
    // The candidate was the last name stored in SetUp(), so a higher id means that a new name was
    // added and selected.
    EXPECT_GT(e->Row().NameId(), candidate);
    // The list has been read again and now holds SMITH and JONES.
    EXPECT_EQ(e->Names().size(), 2u);
    EXPECT_EQ(e->FocusField(), EntryField::Name);

    // Several types offered: the question says "Name" and the type chooser runs.
    prompter.entries.clear();
    prompter.answers = {Answer::Ok};
    // The scripted chooser returns this type, and the name is stored with it, so it must be one
    // the transfer kind allows for the name to be selected.
    dialogs.chosenType = NameType::Party;
    auto transfer = Open(K::TransferFromCommittee);
    transfer->SetNameText(QStringLiteral("STATE PARTY"));
    transfer->LeaveNameBox();
    EXPECT_EQ(prompter.Texts(), QStringList{"STATE PARTY not in Name list. Add to list?"});
    ASSERT_EQ(dialogs.chooserCalls.size(), 1u);
    EXPECT_EQ(transfer->NameText(), QStringLiteral("STATE PARTY"));
    EXPECT_GT(transfer->Row().NameId(), 0);

    // Declined: the entry stays without a name and its save is refused for it.
    prompter.entries.clear();
    // Starts with a valid name; typing an unknown one replaces it, so the earlier selection must
    // not remain behind the text. No answer is queued for the question.
    auto declined = Filled(K::ReceiveIndividual, smith, 5);
    declined->SetNameText(QStringLiteral("NOBODY"));
    declined->LeaveNameBox();
    EXPECT_FALSE(declined->Save());
    // The question about adding the name comes first in the list, so the refusal is the last
    // entry.
    EXPECT_EQ(prompter.Texts().last(), QStringLiteral("Name must be specified"));
}

// Two conditions decide whether a name is listed: its committee and its type.
TEST_F(TransactionEntryTest, ListsHoldTheCommitteesNamesOfTheKindsTypes) {
    // Both names belong to another committee but have types that these lists do hold, so they
    // could get in only if the committee were ignored.
    AddName(NameType::CandidateCommittee, QStringLiteral("ELSEWHERE FOR LEE"),
            QStringLiteral("200-0002"));
    AddName(NameType::Individual, QStringLiteral("OTHER, ONE"), QStringLiteral("200-0002"));
    auto ie = Open(K::IndependentExpenditure);
    ASSERT_EQ(ie->Candidates().size(), 1u);
    EXPECT_EQ(ie->Candidates().front().nameId, candidate);
    // Of the fixture's four names the vendor is the only one allowed here; the candidate goes into
    // a list of its own.
    ASSERT_EQ(ie->Names().size(), 1u);
    EXPECT_EQ(ie->Names().front().name, QStringLiteral("PRINT SHOP"));
    EXPECT_EQ(ie->Names().front().typeName, QStringLiteral("Vendor"));
    // An existing name is still refused when it is not in this entry's list, so a wrong type
    // cannot be selected by id.
    EXPECT_FALSE(ie->SelectName(smith));

    auto inKind = Open(K::ReceiveInKind);
    // In-kind gifts may come from all four types in the fixture, while the two names of the other
    // committee stay out.
    EXPECT_EQ(inKind->Names().size(), 4u);
    EXPECT_TRUE(inKind->Candidates().empty());
    // A kind without a name row has an empty list instead of an unfiltered one.
    EXPECT_TRUE(Open(K::SmallContributions)->Names().empty());
}

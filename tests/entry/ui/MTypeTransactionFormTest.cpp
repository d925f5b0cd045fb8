/*
 * Drives the transaction form through its own widgets, in process, and checks what it shows, what
 * reaches the ledger and what the prompter was asked. The fixture stores a few names first, so
 * that a form loaded afterwards has something to offer. A form goes through Show, which loads it
 * before showing it, and its widgets are then reached by object name. The forms share the
 * fixture's ledger context, limits and prompter, so rows and recorded messages add up over a test.
 */
#include "entry/ui/MTypeTransactionForm.h"

#include "committees/AddName.h"
#include "committees/NameStore.h"
#include "committees/NameTypes.h"
#include "ledger/Accounts.h"
#include "ledger/LedgerFixture.h"
#include "limits/Limits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using K = TransactionKind;

// Answers -1 to both dialogs, meaning no type chosen and no name entered, so a test that strays
// into adding a name stores none and does not wait for a person.
class NoNameDialogs : public NameDialogs {
public:
    int ChooseNameType(const std::vector<int>&) override { return -1; }
    int EnterName(int, int, const QString&) override { return -1; }
};

// The limits member is built from the base fixture's database, prompter and filer id, so these
// must be ready when the fixture is constructed, before SetUp runs.
class MTypeTransactionFormTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // Two individuals, a vendor and a candidate committee: the mix lets a test see that a name
        // box filters by type. The first id is kept to compare with a stored NAMEID.
        smith = AddName(NameType::Individual, QStringLiteral("SMITH, ANN"));
        AddName(NameType::Individual, QStringLiteral("BROWN, CARL"));
        AddName(NameType::Vendor, QStringLiteral("PRINT SHOP"));
        AddName(NameType::CandidateCommittee, QStringLiteral("FRIENDS OF LEE"));
    }

    int AddName(int type, const QString& name) {
        NameStore names(db, ctx.filerId);
        Record r = names.NewRecord(type);
        r.Set(QStringLiteral("NAME"), name);
        r.Set(QStringLiteral("ADDRESS1"), QStringLiteral("2 ELM ST"));
        r.Set(QStringLiteral("CITY"), QStringLiteral("TUCSON"));
        r.Set(QStringLiteral("ZIP"), QStringLiteral("85701-0000"));
        return names.Insert(r);
    }

    // A failed Load is reported, but the form is still shown and returned to the caller, who owns
    // it. Events are processed once so that layout and visibility have settled before a test reads
    // them.
    std::unique_ptr<MTypeTransactionForm> Show(K kind, EntryMode mode = EntryMode::New,
                                               int transId = 0) {
        auto form = std::make_unique<MTypeTransactionForm>(ctx, limits, dialogs,
                                                           EntryRequest{mode, transId, kind});
        EXPECT_TRUE(form->Load());
        form->show();
        QApplication::processEvents();
        return form;
    }

    // The widget must exist under that name and be a T. A miss is reported here, yet the null
    // still goes back to the caller, since EXPECT does not end the test.
    template <class T> static T* Find(QWidget& form, const char* name) {
        T* w = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    NoNameDialogs dialogs;
    Limits limits{db, prompter, ctx.filerId, 2018, false};
    int smith = 0;
};

} // namespace

TEST_F(MTypeTransactionFormTest, ShapedAndSizedForEachKind) {
    // This list and the next run in parallel: the group box at index i is shown by the flag at
    // index i, so both must change together. FieldGroup::Check has no box here and is tested
    // through the check number field.
    const char* const groups[] = {
        "AdditionalInfoGroup", "EventInfoGroup", "IndependentExpenditureGroup",
        "BallotMeasureGroup",  "InKindGroup",    "AdvertisingGroup"};
    const FieldGroup bits[] = {
        FieldGroup::Receipt,       FieldGroup::Event,  FieldGroup::IndependentExpenditure,
        FieldGroup::BallotMeasure, FieldGroup::InKind, FieldGroup::Advertising};
    for (const KindInfo& k : KindCatalogue::All()) {
        SCOPED_TRACE(k.name);
        auto form = Show(k.kind);
        EXPECT_EQ(form->windowTitle(), k.caption);
        EXPECT_EQ(Find<QComboBox>(*form, "NameCombo")->isVisible(), k.HasNameRow());
        EXPECT_EQ(Find<QLineEdit>(*form, "RefnoEdit")->isVisible(), k.Shows(FieldGroup::Check));
        EXPECT_EQ(Find<QLineEdit>(*form, "MemoEdit")->isEnabled(), k.memoEnabled);
        QLabel* instruction = Find<QLabel>(*form, "InstructionLabel");
        EXPECT_EQ(instruction->isVisible(), !k.instruction.isEmpty());
        EXPECT_EQ(instruction->text(), k.instruction);
        // QRect::bottom() is the last row inside the box, hence the added 1 in the height check
        // below. A box at y 10 and 100 high has bottom 109, which calls for a form height of 114.
        int lowest = Find<QGroupBox>(*form, "TransactionInfoGroup")->geometry().bottom();
        for (size_t i = 0; i < std::size(groups); ++i) {
            QGroupBox* box = Find<QGroupBox>(*form, groups[i]);
            EXPECT_EQ(box->isVisible(), k.Shows(bits[i])) << groups[i];
            if (box->isVisible())
                lowest = std::max(lowest, box->geometry().bottom());
        }
        // The client area ends 4 pixels below the lowest group shown.
        EXPECT_EQ(form->height(), lowest + 1 + 4);
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        EXPECT_EQ(form->minimumSize(), form->maximumSize());
        EXPECT_TRUE(Find<QPushButton>(*form, "NextButton")->isDefault());
        EXPECT_FALSE(Find<QPushButton>(*form, "OKButton")->isDefault());
    }
}

TEST_F(MTypeTransactionFormTest, TypedEntriesSaveAndNextKeepsTheDate) {
    auto form = Show(K::ReceiveIndividual);
    QComboBox* name = Find<QComboBox>(*form, "NameCombo");
    // Just the two individuals are offered; the vendor and the committee are filtered out.
    EXPECT_EQ(name->count(), 2);
    EXPECT_FALSE(Find<QCheckBox>(*form, "ExpendedCheck")->isVisible());
    // Typed in lower case on purpose: it must still find the stored SMITH, ANN, as the NAMEID
    // check shows.
    QTest::keyClicks(name->lineEdit(), QStringLiteral("smith, ann"));
    // Clicked anywhere, an empty date box takes the date from its start.
    QTest::mouseClick(Find<QLineEdit>(*form, "DateEdit"), Qt::LeftButton);
    // Lets work queued by the focus leaving the name box finish before the date is typed.
    QApplication::processEvents();
    QTest::keyClicks(Find<QLineEdit>(*form, "DateEdit"), QStringLiteral("02152018"));
    // The amount box works out a sum as a calculator does.
    QTest::keyClicks(Find<QLineEdit>(*form, "AmountEdit"), QStringLiteral("100+25.50"));
    QTest::keyClicks(Find<QLineEdit>(*form, "RefnoEdit"), QStringLiteral("1001"));
    QTest::mouseClick(Find<QPushButton>(*form, "NextButton"), Qt::LeftButton);

    ASSERT_EQ(form->Logic().SavedTransIds().size(), 1u)
        << prompter.Texts().join('|').toStdString() << " date "
        << Find<QLineEdit>(*form, "DateEdit")->text().toStdString();
    const int id = form->Logic().SavedTransIds().front();
    EXPECT_EQ(Column(id, QStringLiteral("NAMEID")).toInt(), smith);
    // 100 + 25.50 gives 125.5, which a double holds exactly, so plain equality is enough.
    EXPECT_EQ(Column(id, QStringLiteral("AMOUNT")).toDouble(), 125.5);
    EXPECT_EQ(Column(id, QStringLiteral("REFNO")).toString(), "1001");
    // The contributor's account is on the debit side and the bank on the credit side, the reverse
    // of textbook bookkeeping.
    EXPECT_EQ(Column(id, QStringLiteral("DEBITACCOUNTID")).toInt(), Acct::Individual);
    EXPECT_TRUE(prompter.entries.empty()) << prompter.Texts().join('|').toStdString();

    // Ready for the next one: the same date, no name, no amount, no check number.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Find<QLineEdit>(*form, "DateEdit")->text(), "02/15/2018");
    EXPECT_TRUE(name->currentText().isEmpty());
    EXPECT_EQ(Find<QLineEdit>(*form, "AmountEdit")->text(), "0.00");
    EXPECT_TRUE(Find<QLineEdit>(*form, "RefnoEdit")->text().isEmpty());

    // A refused save shows its message and moves the focus to the field.
    QTest::keyClicks(name->lineEdit(), QStringLiteral("BROWN, CARL"));
    // Name and date are filled by now, so the amount of 0.00 left by Next is what stops the save.
    QTest::mouseClick(Find<QPushButton>(*form, "OKButton"), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(), QStringList{"Amount must be entered and must be positive"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(*form, "AmountEdit"));

    // Cancel with a change asks first; No keeps the window.
    prompter.answers = {Prompter::Answer::No};
    QTest::mouseClick(Find<QPushButton>(*form, "CancelButton"), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    // Earlier messages stay recorded, so just the last one is compared.
    EXPECT_EQ(prompter.Texts().last(),
              "Data has been modified.  Do you want to quit without saving your changes?");
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(MTypeTransactionFormTest, EditShowsTheStoredRowWithoutNext) {
    int id = 0;
    // The row is stored directly, with the account pair of ReceiveIndividual. It must succeed,
    // because the form is opened on the id it returns.
    ASSERT_EQ(store.AddTransaction({.transDate = QDate(2018, 3, 1),
                                    .amount = Money(40),
                                    .nameId = smith,
                                    .creditAccountId = Acct::Bank,
                                    .debitAccountId = Acct::Individual,
                                    .refNo = QStringLiteral("77"),
                                    .transMemo = QStringLiteral("dinner")},
                                   &id),
              AddResult::Added);
    auto form = Show(K::ReceiveIndividual, EntryMode::Edit, id);
    EXPECT_TRUE(Find<QPushButton>(*form, "NextButton")->isHidden());
    EXPECT_TRUE(Find<QPushButton>(*form, "OKButton")->isDefault());
    EXPECT_EQ(Find<QComboBox>(*form, "NameCombo")->currentText(), "SMITH, ANN");
    EXPECT_EQ(Find<QLineEdit>(*form, "DateEdit")->text(), "03/01/2018");
    EXPECT_EQ(Find<QLineEdit>(*form, "AmountEdit")->text(), "40.00");
    EXPECT_EQ(Find<QLineEdit>(*form, "MemoEdit")->text(), "dinner");
    EXPECT_EQ(Find<QLineEdit>(*form, "RefnoEdit")->text(), "77");
    // Untouched, OK closes without writing or asking.
    QTest::mouseClick(Find<QPushButton>(*form, "OKButton"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // Accepted, even though nothing was written, tells this close from a cancelled one.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.entries.empty());
}

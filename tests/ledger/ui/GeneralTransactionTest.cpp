/*
 * Checks the editing of one stored transaction at two levels. The first tests use
 * GeneralTransaction alone: Load takes a row of the current committee, the setters change it in
 * memory, and Ok writes the changes or Cancel drops them. The later tests use the window, either
 * filled by Load without being shown or run by Execute, with keys and clicks queued through
 * WhenOpen before the modal loop starts. Stored results are read back with SQL rather than from
 * the object. Two committees share row number 1, which shows whether a write stays with its own
 * filer.
 */
#include "ledger/ui/GeneralTransaction.h"
#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "ledger/LedgerContext.h"
#include "ledger/ui/GeneralTransactionForm.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kFiler = QStringLiteral("100-0001");
const QString kOtherFiler = QStringLiteral("200-0002");

// Accepts any date and keeps to the first committee. Refreshes and sounds are counted because the
// tests also use them to tell a saved edit from a refused or cancelled one.
class TestContext : public LedgerContext {
public:
    TestContext(Database& db, Prompter& prompter) : m_db(db), m_prompter(prompter) {}
    Database& Db() override { return m_db; }
    Prompter& prompter() override { return m_prompter; }
    QString CurrentFilerId() override { return kFiler; }
    bool IsDateInCurrentPeriod(const QDate&) override { return true; }
    QDateTime Now() override { return now; }
    void SetRunStart(const QDateTime&) override {}
    void RefreshViews() override { ++refreshes; }
    void ConfirmSound() override { ++confirmSounds; }
    void NoticeSound() override { ++noticeSounds; }
    void Log(const QString&) override {}

    // Later than the 02/01/2018 stamp on the seeded rows, so a rewritten MODIFIED_DATE can be told
    // from the old one.
    QDateTime now = QDateTime(QDate(2018, 4, 2), QTime(9, 30));
    int refreshes = 0;
    int confirmSounds = 0;
    int noticeSounds = 0;

private:
    Database& m_db;
    Prompter& m_prompter;
};

// Two committees; the first has names of four types and three rows whose pairs no entry
// kind claims, the second a row with the same number as the first committee's first.
class GeneralTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
        for (const QString& filer : {kFiler, kOtherFiler})
            db.Execute(
                QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, "
                               "STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES "
                               "(?, 2, ?, '1 MAIN ST', 'TUCSON', 'AZ', '85701', 'DOE, JOHN', "
                               "'ROE, JANE', ?, 'USER')"),
                {filer, QStringLiteral("COMMITTEE ") + filer, Stamp()});
        // The ids are not in name order: sorted by name they run 2, 3, 4, 1, so a list in id order
        // fails the tests that expect sorted names.
        AddName(kFiler, 1, 1, QStringLiteral("SMITH, ANN"));
        AddName(kFiler, 2, 2, QStringLiteral("CITIZENS FOR PARKS"));
        AddName(kFiler, 3, 7, QStringLiteral("FRIENDS OF JONES"));
        AddName(kFiler, 4, 11, QStringLiteral("LOCAL 99 UNION"));
        AddName(kOtherFiler, 1, 7, QStringLiteral("ANOTHER COMMITTEE'S NAME"));

        // Debit comes before credit in the arguments: this row has debit 221 and credit 100, which
        // the window shows as its From and To accounts.
        AddRow(kFiler, 1, 221, 100, 500.0, 3, QStringLiteral("1001"), QStringLiteral("FIRST"));
        AddRow(kFiler, 2, 100, 460, 75.25, 2, QStringLiteral("1002"), QStringLiteral("SIGNS"),
               QStringLiteral("B"));
        // NAMEID 0 means the row has no name, and the missing reference number is stored as NULL.
        AddRow(kFiler, 3, 100, 450, 20.0, 0, QString(), QStringLiteral("SMALL"));
        AddRow(kOtherFiler, 1, 221, 100, 300.0, 1, QStringLiteral("77"), QStringLiteral("OTHER"));
    }

    QVariant Stamp() const { return db.DateTimeValue(QDateTime(QDate(2018, 2, 1), QTime(8, 0))); }

    void AddName(const QString& filer, int id, int type, const QString& name) {
        db.Execute(
            QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                           "ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) "
                           "VALUES (?, ?, ?, ?, ?, '2 ELM ST', 'MESA', 'AZ', '85201', ?, "
                           "'USER')"),
            {filer, id, Stamp(), type, name, Stamp()});
    }

    // Each row becomes its own master, since id is bound for both TRANSID and MASTERTRANSID. The
    // SQL lists credit before debit, the reverse of the arguments, so the bound list has to keep
    // the SQL's order. An empty benefit or refNo is stored as a typed NULL, not as empty text.
    void AddRow(const QString& filer, int id, int debit, int credit, double amount, int nameId,
                const QString& refNo, const QString& memo, const QString& benefit = QString()) {
        db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                                  "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                                  "BENEFIT, REFNO, TRANSMEMO, MODIFIED_DATE, MODIFIED_USER, "
                                  "DELETED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "'IMPORT', 'F')"),
                   {filer, id, Stamp(), id, db.DateValue(QDate(2018, 2, 1)), amount, nameId, credit,
                    debit,
                    benefit.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(benefit),
                    refNo.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(refNo),
                    memo, Stamp()});
    }

    // Every column of one row, as text, to compare a row before and after.
    QStringList Snapshot(const QString& filer, int transId) {
        // Turning values into text makes NULL and empty text look the same, so a change between
        // those two needs a check of its own.
        QSqlQuery q =
            db.Exec(QStringLiteral("SELECT * FROM TRANSACT WHERE FILERID = ? AND TRANSID = ?"),
                    {filer, transId});
        QStringList out;
        // A missing row gives an empty list, and two missing rows would compare equal; take the
        // first snapshot while the row is known to exist.
        if (!q.next())
            return out;
        for (int i = 0; i < q.record().count(); ++i)
            out << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
        return out;
    }
    QVariant Column(int transId, const QString& column, const QString& filer = kFiler) {
        return db.Scalar(QStringLiteral("SELECT ") + column +
                             QStringLiteral(" FROM TRANSACT WHERE FILERID = ? AND TRANSID = ?"),
                         {filer, transId});
    }
    QDateTime Modified(int transId) {
        return db.ReadDateTime(Column(transId, QStringLiteral("MODIFIED_DATE")));
    }

    TempDataDir dir;
    Database db{QStringLiteral("general-transaction")};
    FakePrompter prompter;
    TestContext ctx{db, prompter};
};

// Runs `step` on the General Transaction window once its modal loop is running.
void WhenOpen(const std::function<void(GeneralTransactionForm*)>& step) {
    // The step is copied into the timer's lambda because WhenOpen returns before the timer fires.
    // Steps that capture test locals by reference still work, as Execute blocks until the window
    // closes; so WhenOpen has to come before Execute in the same scope.
    QTimer::singleShot(0, [step] {
        auto* form = qobject_cast<GeneralTransactionForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // Focus moves (and the amount editor's result on leaving it) need an active window.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        step(form);
        // Whatever the step left open is closed, so a failed check never hangs the run.
        if (form->isVisible())
            form->reject();
    });
}

// A missing child is recorded as a failure and null is returned, since a function with a return
// value cannot use ASSERT; callers that must stop there assert on the pointer themselves.
template <typename T> T* Child(QWidget* form, const char* name) {
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

TEST_F(GeneralTransactionTest, OffersTheCommitteesNamesOfEveryTypeAndTheAccountsByName) {
    GeneralTransaction t(ctx);
    ASSERT_TRUE(t.Load(1));

    QStringList names;
    for (const auto& n : t.Names())
        names << n.Name + QStringLiteral(" / ") + n.TypeName;
    EXPECT_EQ(names, QStringList({QStringLiteral("CITIZENS FOR PARKS / PAC"),
                                  QStringLiteral("FRIENDS OF JONES / Candidate Committee"),
                                  QStringLiteral("LOCAL 99 UNION / Labor Organization"),
                                  QStringLiteral("SMITH, ANN / Individual")}));
    // Name 3, FRIENDS OF JONES, sits second in the sorted list, hence index 1; -1 answers for a
    // number that is not in it.
    EXPECT_EQ(t.NameIndex(3), 1);
    EXPECT_EQ(t.NameIndex(0), -1);

    ASSERT_GT(t.Accounts().size(), 30u);
    // Neighbouring names are compared with <=, so two accounts of the same name would still count
    // as sorted.
    for (size_t i = 1; i < t.Accounts().size(); ++i)
        EXPECT_LE(t.Accounts()[i - 1].name, t.Accounts()[i].name);
    EXPECT_EQ(t.Accounts()[t.AccountIndex(221)].name,
              QStringLiteral("Candidate Committee Contributions"));
}

TEST_F(GeneralTransactionTest, LoadsOnlyTheCurrentCommitteesRows) {
    GeneralTransaction t(ctx);
    ASSERT_TRUE(t.Load(1));
    EXPECT_EQ(t.Row().FilerId(), kFiler);
    EXPECT_EQ(t.Row().Amount(), Currency::FromDouble(500.0));
    EXPECT_FALSE(t.Load(9)); // no such number in this committee
}

TEST_F(GeneralTransactionTest, OkWritesOnlyTheChangedColumnsAndKeepsTheAccountPair) {
    // Taken before the edit: the same number under the other committee, and another row of this
    // one. An UPDATE lacking either half of the key would change one of them.
    const QStringList otherCommittee = Snapshot(kOtherFiler, 1);
    const QStringList otherRow = Snapshot(kFiler, 2);
    GeneralTransaction t(ctx);
    ASSERT_TRUE(t.Load(1));
    // Another window changes a column this one does not touch while it is open.
    db.Execute(QStringLiteral("UPDATE TRANSACT SET RECEIPTNO = 'R-9' WHERE FILERID = ? AND "
                              "TRANSID = 1"),
               {kFiler});

    t.SetAmountText(QStringLiteral("750"));
    ASSERT_TRUE(t.Ok());

    EXPECT_DOUBLE_EQ(Column(1, QStringLiteral("AMOUNT")).toDouble(), 750.0);
    EXPECT_EQ(Modified(1), ctx.now);
    EXPECT_EQ(Column(1, QStringLiteral("MODIFIED_USER")).toString(), QStringLiteral("USER"));
    EXPECT_EQ(Column(1, QStringLiteral("DEBITACCOUNTID")).toInt(), 221);
    EXPECT_EQ(Column(1, QStringLiteral("CREDITACCOUNTID")).toInt(), 100);
    // A save that wrote back the whole loaded row would have put the old RECEIPTNO over R-9.
    EXPECT_EQ(Column(1, QStringLiteral("RECEIPTNO")).toString(), QStringLiteral("R-9"));
    EXPECT_EQ(Column(1, QStringLiteral("TRANSMEMO")).toString(), QStringLiteral("FIRST"));
    EXPECT_EQ(Snapshot(kOtherFiler, 1), otherCommittee);
    EXPECT_EQ(Snapshot(kFiler, 2), otherRow);
    // The window plays the notice sound; the views are re-read once it has closed.
    EXPECT_EQ(ctx.noticeSounds, 1);
    EXPECT_EQ(ctx.confirmSounds, 0);
    EXPECT_EQ(ctx.refreshes, 0);
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(GeneralTransactionTest, EveryEditableColumnReachesTheRow) {
    GeneralTransaction t(ctx);
    ASSERT_TRUE(t.Load(2));
    t.SetNameId(4);
    t.SetTransDate(QDate(2018, 3, 15));
    // The dollar sign and comma are dropped and the sum worked out: 1000.10 + 24.90 = 1025.00.
    t.SetAmountText(QStringLiteral("$1,000.10 + 24.90"));
    t.SetRefNo(QStringLiteral("12345678901234")); // longer than the column
    t.SetMemo(QString(80, QLatin1Char('M')));
    t.SetSolicitorNameId(1);
    t.SetBenefit(QStringLiteral("O"));
    t.SetBenefit(QStringLiteral("X")); // not a choice: ignored
    t.SetReceiptNo(QStringLiteral("RCPT-1"));
    t.SetEventCode(QStringLiteral("GALA"));
    ASSERT_TRUE(t.Ok());

    EXPECT_EQ(Column(2, QStringLiteral("NAMEID")).toInt(), 4);
    EXPECT_EQ(db.ReadDateTime(Column(2, QStringLiteral("TRANSDATE"))),
              QDateTime(QDate(2018, 3, 15), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(Column(2, QStringLiteral("AMOUNT")).toDouble(), 1025.0);
    // The 14 characters were cut to 10 and the 80-character memo below to 70, so overlong text is
    // shortened and does not make the save fail.
    EXPECT_EQ(Column(2, QStringLiteral("REFNO")).toString(), QStringLiteral("1234567890"));
    EXPECT_EQ(Column(2, QStringLiteral("TRANSMEMO")).toString(), QString(70, QLatin1Char('M')));
    EXPECT_EQ(Column(2, QStringLiteral("CECSOLICITORNAMEID")).toInt(), 1);
    // The row started as B; O was taken and the later X left it alone.
    EXPECT_EQ(Column(2, QStringLiteral("BENEFIT")).toString(), QStringLiteral("O"));
    EXPECT_EQ(Column(2, QStringLiteral("RECEIPTNO")).toString(), QStringLiteral("RCPT-1"));
    EXPECT_EQ(Column(2, QStringLiteral("EVENTCODE")).toString(), QStringLiteral("GALA"));
    EXPECT_EQ(Column(2, QStringLiteral("DEBITACCOUNTID")).toInt(), 100);
    EXPECT_EQ(Column(2, QStringLiteral("CREDITACCOUNTID")).toInt(), 460);

    // Clearing the solicitor stores no name at all.
    ASSERT_TRUE(t.Load(2));
    t.SetSolicitorNameId(0);
    ASSERT_TRUE(t.Ok());
    EXPECT_TRUE(Column(2, QStringLiteral("CECSOLICITORNAMEID")).isNull());
}

TEST_F(GeneralTransactionTest, CancelAndUnchangedOkWriteNothing) {
    const QStringList before = Snapshot(kFiler, 1);
    GeneralTransaction t(ctx);
    ASSERT_TRUE(t.Load(1));
    t.SetMemo(QStringLiteral("CHANGED"));
    t.SetAmountText(QStringLiteral("1"));
    EXPECT_TRUE(t.IsModified());
    // Cancel restores both the row and the separate amount text, which goes back to the formatted
    // 500.00.
    t.Cancel();
    EXPECT_FALSE(t.IsModified());
    EXPECT_EQ(t.Row().Memo(), QStringLiteral("FIRST"));
    EXPECT_EQ(t.AmountText(), QStringLiteral("500.00"));

    // OK on an untouched row (or one whose amount was retyped as the same sum) stamps nothing.
    t.SetAmountText(QStringLiteral("250*2"));
    // 250*2 works out to the stored 500, so what counts as a change is the value and not the typed
    // text.
    EXPECT_FALSE(t.IsModified());
    EXPECT_TRUE(t.Ok());
    // Covers the Cancel above as well, and since the snapshot holds MODIFIED_DATE and
    // MODIFIED_USER it also shows that no stamp was written.
    EXPECT_EQ(Snapshot(kFiler, 1), before);
}

TEST_F(GeneralTransactionTest, AnAmountThatCannotBeWorkedOutIsRefusedAndTheRowStaysInEdit) {
    const QStringList before = Snapshot(kFiler, 1);
    GeneralTransaction t(ctx);
    ASSERT_TRUE(t.Load(1));
    t.SetMemo(QStringLiteral("NEW MEMO"));
    // The memo is valid and the amount is not; the refusal must hold back both, so that the row is
    // not half saved.
    t.SetAmountText(QStringLiteral("12x"));
    EXPECT_FALSE(t.Ok());
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("'12x' is not a valid amount")});
    EXPECT_EQ(Snapshot(kFiler, 1), before);
    EXPECT_EQ(ctx.noticeSounds, 0);

    // Ok is tried again without another Load: the memo entered before the refusal is still pending
    // and is saved with the corrected amount.
    t.SetAmountText(QStringLiteral("12"));
    ASSERT_TRUE(t.Ok());
    EXPECT_DOUBLE_EQ(Column(1, QStringLiteral("AMOUNT")).toDouble(), 12.0);
    EXPECT_EQ(Column(1, QStringLiteral("TRANSMEMO")).toString(), QStringLiteral("NEW MEMO"));
}

TEST_F(GeneralTransactionTest, ARowDeletedWhileOpenIsReportedAndStaysInEdit) {
    GeneralTransaction t(ctx);
    ASSERT_TRUE(t.Load(1));
    // Removed behind the object's back, so the later write finds no row to update.
    db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND TRANSID = 1"), {kFiler});
    t.SetMemo(QStringLiteral("TOO LATE"));
    EXPECT_FALSE(t.Ok());
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(
        prompter.entries[0].text.startsWith(QStringLiteral("Error posting transaction !\n")));
    // The edit is still pending after the failure and is not taken for saved.
    EXPECT_TRUE(t.IsModified());
    EXPECT_EQ(ctx.noticeSounds, 0);
    // Nothing came back to life, and the other committee's row 1 was not taken instead.
    EXPECT_FALSE(Column(1, QStringLiteral("TRANSID")).isValid());
    EXPECT_EQ(Column(1, QStringLiteral("TRANSMEMO"), kOtherFiler).toString(),
              QStringLiteral("OTHER"));
}

TEST_F(GeneralTransactionTest, GeneralFormKeepsTheAccountPairAndOffersNamesOfEveryType) {
    // No modal loop is needed to look at the fields, so the form is loaded directly and not shown.
    GeneralTransactionForm form(ctx);
    ASSERT_TRUE(form.Load(1));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("General Transaction"));

    auto* from = Child<QComboBox>(&form, "FromAccountCombo");
    auto* to = Child<QComboBox>(&form, "ToAccountCombo");
    ASSERT_TRUE(from && to);
    // The pair can be seen but not edited. From shows the debit account 221 and To the credit
    // account 100.
    EXPECT_FALSE(from->isEnabled());
    EXPECT_FALSE(to->isEnabled());
    EXPECT_EQ(from->currentText(), QStringLiteral("Candidate Committee Contributions"));
    EXPECT_EQ(to->currentText(), QStringLiteral("Bank Account"));

    auto* name = Child<QComboBox>(&form, "NameCombo");
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->count(), 4);
    EXPECT_EQ(name->currentText(), QStringLiteral("FRIENDS OF JONES"));
    QStringList types;
    // Column 1 of the combo's model holds the type; the list follows the order of the names, so
    // the types themselves are not sorted.
    for (int i = 0; i < name->count(); ++i)
        types << name->model()->index(i, 1).data().toString();
    EXPECT_EQ(types,
              QStringList({QStringLiteral("PAC"), QStringLiteral("Candidate Committee"),
                           QStringLiteral("Labor Organization"), QStringLiteral("Individual")}));

    auto* solicitor = Child<QComboBox>(&form, "SolicitorCombo");
    ASSERT_NE(solicitor, nullptr);
    // Four names and one entry more. Row 1 has no solicitor, and the combo then shows no text.
    EXPECT_EQ(solicitor->count(), 5);
    EXPECT_EQ(solicitor->currentText(), QString());

    EXPECT_EQ(Child<QLineEdit>(&form, "AmountEdit")->text(), QStringLiteral("500.00"));
    EXPECT_EQ(Child<QLineEdit>(&form, "RefnoEdit")->text(), QStringLiteral("1001"));
    EXPECT_EQ(Child<QLineEdit>(&form, "MemoEdit")->text(), QStringLiteral("FIRST"));
    // BENEFIT is NULL in row 1, so neither choice is marked; row 2 below has B.
    EXPECT_FALSE(Child<QRadioButton>(&form, "BenefittedRadio")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(&form, "OpposedRadio")->isChecked());

    // A row without a name (small expenditures) shows none and keeps NAMEID 0.
    ASSERT_TRUE(form.Load(3));
    // The combo must be cleared on a second Load, or it would go on showing FRIENDS OF JONES from
    // row 1.
    EXPECT_EQ(name->currentIndex(), -1);
    ASSERT_TRUE(form.Load(2));
    EXPECT_TRUE(Child<QRadioButton>(&form, "BenefittedRadio")->isChecked());
    EXPECT_EQ(to->currentText(), QStringLiteral("Ballot Measure Expenditures"));
}

TEST_F(GeneralTransactionTest, OkInTheWindowSavesTheUsersEditsAndRefreshesTheViews) {
    const QStringList otherRow = Snapshot(kFiler, 2);
    const QPoint position(140, 90);
    WhenOpen([&](GeneralTransactionForm* form) {
        EXPECT_EQ(form->pos(), position);
        auto* name = Child<QComboBox>(form, "NameCombo");
        EXPECT_EQ(form->focusWidget(), name);
        QTest::keyClick(name, Qt::Key_Down); // FRIENDS OF JONES -> LOCAL 99 UNION
        auto* amount = Child<QLineEdit>(form, "AmountEdit");
        // The click moves the focus into the amount, so that the Tab further down really leaves
        // the editor; leaving is what turns 600+50 into 650.00.
        QTest::mouseClick(amount, Qt::LeftButton);
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("600+50"));
        QTest::keyClick(amount, Qt::Key_Tab);
        EXPECT_EQ(amount->text(), QStringLiteral("650.00"));
        QTest::mouseClick(Child<QRadioButton>(form, "OpposedRadio"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(form, "OKButton"), Qt::LeftButton);
        // Checked inside the step, before WhenOpen closes a window that is still open, so this
        // shows that OK itself closed it.
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_TRUE(GeneralTransactionForm::Execute(ctx, 1, position));

    EXPECT_EQ(Column(1, QStringLiteral("NAMEID")).toInt(), 4);
    EXPECT_DOUBLE_EQ(Column(1, QStringLiteral("AMOUNT")).toDouble(), 650.0);
    EXPECT_EQ(Column(1, QStringLiteral("BENEFIT")).toString(), QStringLiteral("O"));
    EXPECT_EQ(Column(1, QStringLiteral("TRANSMEMO")).toString(), QStringLiteral("FIRST"));
    EXPECT_EQ(Column(1, QStringLiteral("DEBITACCOUNTID")).toInt(), 221);
    EXPECT_EQ(Column(1, QStringLiteral("CREDITACCOUNTID")).toInt(), 100);
    EXPECT_EQ(Modified(1), ctx.now);
    EXPECT_EQ(Snapshot(kFiler, 2), otherRow);
    // Ok on the bare object left this count at 0; the refresh comes with running the window
    // through Execute.
    EXPECT_EQ(ctx.refreshes, 1);
    EXPECT_EQ(ctx.noticeSounds, 1);
}

TEST_F(GeneralTransactionTest, CancelOrEscapeInTheWindowWritesNothing) {
    const QStringList before = Snapshot(kFiler, 1);
    // Two full rounds, the Cancel button and then Escape; the row is compared once after both, as
    // neither may change it.
    for (const bool escape : {false, true}) {
        WhenOpen([&](GeneralTransactionForm* form) {
            // Without a pending change, closing would prove nothing about edits being dropped.
            QTest::keyClicks(Child<QLineEdit>(form, "MemoEdit"), QStringLiteral(" CHANGED"));
            if (escape)
                QTest::keyClick(form, Qt::Key_Escape);
            else
                QTest::mouseClick(Child<QPushButton>(form, "CancelButton"), Qt::LeftButton);
            EXPECT_FALSE(form->isVisible());
        });
        EXPECT_FALSE(GeneralTransactionForm::Execute(ctx, 1, QPoint(10, 10)));
    }
    EXPECT_EQ(Snapshot(kFiler, 1), before);
    EXPECT_EQ(ctx.refreshes, 0);
    EXPECT_EQ(ctx.noticeSounds, 0);
}

TEST_F(GeneralTransactionTest, AFailedSaveKeepsTheWindowOpen) {
    WhenOpen([&](GeneralTransactionForm* form) {
        auto* amount = Child<QLineEdit>(form, "AmountEdit");
        amount->selectAll();
        // Division by zero has no result, so it is refused like text that cannot be read, and the
        // window stays with the focus on the amount.
        QTest::keyClicks(amount, QStringLiteral("5/0"));
        QTest::mouseClick(Child<QPushButton>(form, "OKButton"), Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->focusWidget(), amount);

        // Sets up a second failure of another kind: the amount 5 is valid, so the save gets as far
        // as the row, which is gone by then.
        db.Execute(QStringLiteral("DELETE FROM TRANSACT WHERE FILERID = ? AND TRANSID = 1"),
                   {kFiler});
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("5"));
        QTest::mouseClick(Child<QPushButton>(form, "OKButton"), Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
    });
    // Neither OK saved anything; WhenOpen rejected the window after the step, which is why Execute
    // returns false.
    EXPECT_FALSE(GeneralTransactionForm::Execute(ctx, 1, QPoint(10, 10)));
    ASSERT_EQ(prompter.Texts().size(), 2);
    EXPECT_EQ(prompter.Texts()[0], QStringLiteral("'5/0' is not a valid amount"));
    EXPECT_TRUE(prompter.Texts()[1].startsWith(QStringLiteral("Error posting transaction !\n")));
    EXPECT_EQ(ctx.refreshes, 0);
}

TEST_F(GeneralTransactionTest, ARowThatIsGoneOpensNoWindow) {
    // There is no WhenOpen here: a window that did open would have nothing to close it, so Execute
    // has to notice the missing row and return by itself.
    EXPECT_FALSE(GeneralTransactionForm::Execute(ctx, 42, QPoint(10, 10)));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Transaction 42 no longer exists.")});
    EXPECT_EQ(ctx.refreshes, 0);
}

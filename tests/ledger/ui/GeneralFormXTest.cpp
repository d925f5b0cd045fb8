// The General Transaction window's date as a person meets it: real key presses on a real X
// server, then what was stored.

#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "ledger/LedgerContext.h"
#include "ledger/ui/GeneralTransactionForm.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kFiler = QStringLiteral("100-0001");

// Answers with fixed values: the one committee, a fixed clock and a period check that accepts any
// date, so the period cannot be the reason a typed date is turned away. Sounds, refreshes and log
// lines are dropped because nothing here checks them.
class XContext : public LedgerContext {
public:
    XContext(Database& db, Prompter& prompter) : m_db(db), m_prompter(prompter) {}
    Database& Db() override { return m_db; }
    Prompter& prompter() override { return m_prompter; }
    QString CurrentFilerId() override { return kFiler; }
    bool IsDateInCurrentPeriod(const QDate&) override { return true; }
    QDateTime Now() override { return QDateTime(QDate(2018, 4, 2), QTime(9, 30)); }
    void SetRunStart(const QDateTime&) override {}
    void RefreshViews() override {}
    void ConfirmSound() override {}
    void NoticeSound() override {}
    void Log(const QString&) override {}

private:
    Database& m_db;
    Prompter& m_prompter;
};

// One committee with one name and one row of 02/01/2018 that no entry kind claims.
class GeneralFormXTest : public ::testing::Test {
protected:
    // The committee goes in first, then its name, then the row that carries NAMEID 1, so what a
    // row refers to is already there when it is inserted.
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
        const QVariant stamp = db.DateTimeValue(QDateTime(QDate(2018, 2, 1), QTime(8, 0)));
        db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, "
                                  "CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) "
                                  "VALUES (?, 2, 'FRIENDS OF PARKS', '1 MAIN ST', 'TUCSON', 'AZ', "
                                  "'85701', 'DOE, JOHN', 'ROE, JANE', ?, 'USER')"),
                   {kFiler, stamp});
        db.Execute(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, "
                                  "NAME, ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, "
                                  "MODIFIED_USER) VALUES (?, 1, ?, 7, 'FRIENDS OF JONES', "
                                  "'2 ELM ST', 'MESA', 'AZ', '85201', ?, 'USER')"),
                   {kFiler, stamp, stamp});
        db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                                  "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                                  "TRANSMEMO, MODIFIED_DATE, MODIFIED_USER, DELETED) VALUES (?, 1, "
                                  "?, 1, ?, 500, 1, 100, 221, 'FIRST', ?, 'IMPORT', 'F')"),
                   {kFiler, stamp, db.DateValue(QDate(2018, 2, 1)), stamp});
    }

    // Reads from transaction 1, the one row this fixture makes.
    QVariant Column(const QString& column) {
        return db.Scalar(QStringLiteral("SELECT ") + column +
                             QStringLiteral(" FROM TRANSACT WHERE FILERID = ? AND TRANSID = 1"),
                         {kFiler});
    }

    TempDataDir dir;
    Database db{QStringLiteral("general-form-x")};
    FakePrompter prompter;
    // Holds references to db and prompter, so it is declared after them.
    XContext ctx{db, prompter};
};

// One Tab leaves the date, typed or kept as shown: "650" typed next is the amount, never part
// of the date.
TEST_F(GeneralFormXTest, OneTabLeavesTheDateAndTypedDigitsFillIt) {
    struct Case {
        const char* typed; // into the date, after Tab from the name
        QDate stored;
    } cases[] = {
        {"03152018", QDate(2018, 3, 15)},
        {"", QDate(2018, 2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts date and amount back before each case, so that neither can pass on what the last
        // one stored. The 500 differs from the 650 typed later, so the amount check needs a real
        // save.
        db.Execute(
            QStringLiteral("UPDATE TRANSACT SET TRANSDATE = ?, AMOUNT = 500 WHERE FILERID = ? "
                           "AND TRANSID = 1"),
            {db.DateValue(QDate(2018, 2, 1)), kFiler});
        bool reachedAmount = false;
        // Execute blocks in its modal loop, so the key presses are queued beforehand and run once
        // that loop is turning. Capturing by reference works because Execute returns before the
        // locals go away.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<GeneralTransactionForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->activateWindow();
            // Focus follows the active window, so keys sent before activation could miss the
            // field.
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
            auto* date = form->findChild<QWidget*>(QStringLiteral("DateEdit"));
            auto* amount = form->findChild<QLineEdit*>(QStringLiteral("AmountEdit"));
            if (date && amount) {
                // The name has the focus when the window opens. Keys go to whichever widget holds
                // the focus, not to a named field, so a wrong tab order fails here as it would for
                // a person.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), date);
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // An editor that used Tab to step from month to day would still hold the focus
                // here; then the rest is skipped and the flag reports it after the window has
                // closed.
                reachedAmount = QApplication::focusWidget() == amount;
                if (reachedAmount) {
                    // Selecting the shown amount makes the digits replace it; otherwise they would
                    // be added to the text already there.
                    amount->selectAll();
                    QTest::keyClicks(amount, QStringLiteral("650"));
                    QTest::keyClick(amount, Qt::Key_Tab);
                    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("OKButton")),
                                      Qt::LeftButton);
                }
            }
            // Whatever the keys left open is closed, so a failed check never hangs the run.
            if (form->isVisible())
                form->reject();
        });
        // Returns once the queued step has closed the window, by OK or by the reject above.
        GeneralTransactionForm::Execute(ctx, 1, QPoint(40, 40));
        EXPECT_TRUE(reachedAmount) << "the Tab after the date stayed in the date";
        EXPECT_EQ(prompter.Texts(), QStringList());
        EXPECT_EQ(db.ReadDateTime(Column(QStringLiteral("TRANSDATE"))).date(), c.stored);
        EXPECT_DOUBLE_EQ(Column(QStringLiteral("AMOUNT")).toDouble(), 650.0);
        prompter.entries.clear();
    }
}

} // namespace

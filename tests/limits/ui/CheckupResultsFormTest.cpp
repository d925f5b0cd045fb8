/*
 * Drives the limit windows as widgets, mainly the one that shows the results of a checkup. That
 * window starts its check by itself some time after it is shown, so a test shows it, lets the
 * event loop run until Finished is true, and only then reads the messages and buttons. Lines turns
 * the coloured text back into "colour|text" strings that can be compared. The last test looks at
 * the grid of the Campaign Limits window, using the limits a new database comes with.
 */
#include "limits/ui/CheckupResultsForm.h"
#include "committees/NameTypes.h"
#include "datastore/Database.h"
#include "datastore/Schema.h"
#include "ledger/Accounts.h"
#include "limits/Limits.h"
#include "limits/ui/CampaignLimitsForm.h"
#include "shell/Errors.h"
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"
#include "widgets/DBLedger.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

const QString kFiler = QStringLiteral("300-0001");

// A candidate committee for a legislative office in cycle 2018 whose contributor SMITH
// gave 5,500 against the limit of 5,000, and a political action committee.
class CheckupResultsFormTest : public ::testing::Test {
protected:
    // Both committees have the same office and differ in type, 1 for the candidate committee and 2
    // for the other. Only kFiler receives a name and transactions.
    void SetUp() override {
        db.Open(TestConnectionParams(dir.File(QStringLiteral("teskdb.gdb"))));
        Schema::CreateNew(db);
        const QVariant stamp = db.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
        for (const auto& [filer, type] :
             {std::pair{kFiler, 1}, std::pair{QStringLiteral("500-0005"), 2}})
            db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, CANDOFFICEID, "
                                      "NAME, ADDRESS1, CITY, STATE, ZIP, CHNAME, TRNAME, "
                                      "MODIFIED_DATE, MODIFIED_USER) VALUES (?, ?, 3005, "
                                      "'DOE FOR HOUSE', '1 MAIN ST', 'TUCSON', 'AZ', '85701', "
                                      "'DOE, JOHN', 'ROE, JANE', ?, 'USER')"),
                       {filer, type, stamp});
        // NAMEID is fixed at 1, and the transactions below refer to it by that number, so the two
        // statements must change together.
        db.Execute(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, "
                                  "NAME, ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, "
                                  "MODIFIED_USER) VALUES (?, 1, ?, 1, 'SMITH, ANN', '2 ELM ST', "
                                  "'TUCSON', 'AZ', '85701', ?, 'USER')"),
                   {kFiler, stamp, stamp});
        int id = 0;
        // Each gift alone is within 5,000; only their sum of 5,500 is over, by the $500.00 the
        // window must show.
        for (double amount : {4000.0, 1500.0}) {
            ++id;
            db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, "
                                      "MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, "
                                      "CREDITACCOUNTID, DEBITACCOUNTID, MODIFIED_DATE, "
                                      "MODIFIED_USER) VALUES (?, ?, ?, ?, ?, ?, 1, 100, 210, ?, "
                                      "'USER')"),
                       {kFiler, id, stamp, id, db.DateValue(QDate(2018, 2, 1)), amount, stamp});
        }
    }

    // The message lines with their colours.
    static QStringList Lines(const CheckupResultsForm& form) {
        QStringList out;
        const QTextDocument* doc = form.Messages()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const QColor c = b.charFormat().foreground().color();
            QString colour = c == QColor(Qt::red)    ? "red"
                             : c == QColor(Qt::blue) ? "blue"
                                                     : "black";
            // An empty line shows no colour, and its block may still carry the format of a
            // neighbour, so it counts as black.
            if (b.text().isEmpty())
                colour = "black";
            out << colour + "|" + b.text();
        }
        return out;
    }

    TempDataDir dir;
    Database db{QStringLiteral("checkup-test")};
    FakePrompter prompter;
};

TEST_F(CheckupResultsFormTest, ManualCheckListsTheViolationInRedAndEnablesClose) {
    Limits limits(db, prompter, kFiler, 2018, false);
    // The two flags are disableCheck and automatic: the check is on and was started by hand, so
    // the window has to wait for the user even when it is done.
    CheckupResultsForm form(limits, false, false);
    EXPECT_EQ(form.windowTitle(), "Checkup Results");
    // Close is the default button from the start but stays disabled until the check has ended, so
    // Enter cannot close the window early.
    EXPECT_FALSE(form.CloseButton()->isEnabled());
    EXPECT_TRUE(form.CloseButton()->isDefault());
    form.show();
    // Nothing happens in the first second.
    QTest::qWait(200);
    // The 200 ms wait runs the event loop, so a check that started at once would show here. It is
    // well short of a second, to leave room on a slow machine.
    EXPECT_FALSE(form.Finished());
    EXPECT_TRUE(form.Messages()->toPlainText().isEmpty());
    // Escape does nothing while the check runs.
    form.reject();
    EXPECT_TRUE(form.isVisible());
    // qWaitFor keeps processing events, without which the delayed check would never start. It is
    // asserted because everything below reads the finished result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Finished(); }, 5000));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.CloseButton()->isEnabled());
    EXPECT_TRUE(form.Status()->text().isEmpty());
    const QStringList lines = Lines(form);
    // Guards the fixed indexes below: a shorter list ends the test here instead of reading past
    // its end.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "black|Checking for limit violations");
    EXPECT_EQ(lines[1], "black|Checking individual contribution limits");
    EXPECT_EQ(lines[2], "red|Individual Contribution Limit Violation: SMITH, ANN $500.00");
    EXPECT_TRUE(lines.contains("black|Checking PAC contribution limits"));
    EXPECT_FALSE(lines.join('\n').contains("No limit violations found"));

    form.CloseButton()->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(CheckupResultsFormTest, AutomaticCheckClosesByItselfWithoutViolations) {
    // The first two cases close for different reasons, the type of committee and the switch. The
    // third scans and finds the violation, which keeps the window open.
    struct Case {
        QString filer;
        bool disableCheck;
        bool closes;
    } cases[] = {{QStringLiteral("500-0005"), false, true}, // not a candidate committee
                 {kFiler, true, true},                      // the check is switched off
                 {kFiler, false, false}};                   // violation: it stays
    for (const Case& c : cases) {
        Limits limits(db, prompter, c.filer, 2018, false);
        CheckupResultsForm form(limits, c.disableCheck, true);
        form.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.Finished(); }, 5000));
        // Finished can be true before the window has closed, so pending events are handled before
        // its visibility is checked.
        QApplication::processEvents();
        EXPECT_EQ(!form.isVisible(), c.closes) << c.filer.toStdString() << c.disableCheck;
        // Without a scan the text is at most the heading, a single line. More than one line is
        // expected only for kFiler with the check switched on.
        EXPECT_EQ(form.Messages()->toPlainText().split('\n').size() > 1,
                  !c.disableCheck && c.filer == kFiler);
    }
}

TEST_F(CheckupResultsFormTest, AFailedScanStillEndsTheWindowAndIsRaisedAfterwards) {
    // The table is dropped before the form exists, so the failure happens inside the delayed check
    // and not while the window is built.
    db.Execute(QStringLiteral("DROP TABLE LIMITS"));
    Limits limits(db, prompter, kFiler, 2018, false);
    CheckupResultsForm form(limits, false, false);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Finished(); }, 5000));
    EXPECT_TRUE(form.CloseButton()->isEnabled());
    // The window ends normally and keeps the error in its checkup. Nothing is thrown out of the
    // event loop; the caller has to ask for it.
    EXPECT_FALSE(form.Checkup().Error().isEmpty());
    form.close();

    // The automatic check closes by itself, then hands the error on.
    Limits again(db, prompter, kFiler, 2018, false);
    // The automatic flag matters here: after an error a manual window stays open, and this call
    // would wait for somebody to close it.
    EXPECT_THROW(RunLimitCheckup(again, false, true, nullptr), CivError);
}

TEST_F(CheckupResultsFormTest, CampaignLimitsShowEveryLimitOnTwoGreenLines) {
    CampaignLimitsForm form(db, prompter, QDate(2026, 12, 17));
    EXPECT_EQ(form.windowTitle(), "Campaign Limits");
    DBLedger* grid = form.Ledger();
    // Two row definitions mean that each limit takes two lines on screen. CellDef is addressed by
    // line and then by cell, so (1, 1) is the second cell of the lower line.
    ASSERT_EQ(grid->RowDefs().size(), 2);
    EXPECT_EQ(grid->RowDefs()[0].Color, QColor(0xD0, 0xF8, 0xD0));
    EXPECT_EQ(grid->CellDef(0, 0).DispName, "Description");
    EXPECT_EQ(grid->CellDef(0, 2).DispName, "Legislative");
    EXPECT_EQ(grid->CellDef(1, 1).DispName, "Applying Statute");
    // Counted from the table instead of written as a number, so the test holds when a new schema
    // brings more limits.
    const int rows = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM LIMITS")).toInt();
    QAbstractItemModel* m = grid->DataSource();
    // One model row stands for one limit even though it is drawn on two lines. It is asserted
    // because the first row is read next.
    ASSERT_EQ(m->rowCount(), rows);
    // The latest cycle first, money as "$,0.00".
    const int latest = db.Scalar(QStringLiteral("SELECT MAX(CYCLE) FROM LIMITS")).toInt();
    // Model columns run on across both lines, unlike the line and cell pairs above: column 4 holds
    // the cycle, column 2 an amount of money.
    EXPECT_EQ(m->index(0, 4).data().toString(), QString::number(latest));
    EXPECT_TRUE(m->index(0, 2).data().toString().startsWith('$'));
}

} // namespace

/*
 * Drives the register and accounts list windows against a temporary test database, with a
 * recording prompter and an MDI workspace in place of the user and the main window. A test inserts
 * transactions first, opens a window through the workspace, then selects a row and presses a
 * button, and reads the outcome from the grid's model, the labels or what the prompter and
 * workspace recorded. Dialogs block the call that opens them, so the step that answers one is
 * queued before the click. Two tests stand apart from the shared fixture: the choice of edit kind
 * by account pair, and the placing of a child window in the work area.
 */
#include "ledger/ui/RegisterForm.h"
#include "datastore/Dm.h"
#include "ledger/Accounts.h"
#include "ledger/ui/AccountsListForm.h"
#include "ledger/ui/GeneralTransactionForm.h"
#include "ledger/ui/LedgerWindows.h"
#include "shell/FormPlacement.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"
#include "shell/Workspace.h"
#include "support/FakePrompter.h"
#include "support/MdiWorkspace.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"
#include "support/TestDatabase.h"
#include "widgets/DBLedger.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kFiler = QStringLiteral("123-4567");

// Holds one fresh database and workspace per test. Members are destroyed in reverse order of
// declaration, so ws goes before dm, and dm before the prompter and the data directory it was
// created with.
class RegisterFormTest : public ::testing::Test {
protected:
    // The filer set as current here is the one Name and Row write into their records, so the two
    // must stay the same. The four names get fixed ids that the tests pass to Row; number 2
    // carries an apostrophe and a bracket for the filter test.
    void SetUp() override {
        dm = CreateTestDm(prompter, data);
        AddTestCommittee(dm->Db(), kFiler, kStamp);
        dm->Opt().SetCurrentFilerId(kFiler);
        dm->Opt().SetDisablePeriodCheck(true);
        Name(1, "SMITH, ANN");
        Name(2, "O'HARA [AZ]");
        Name(3, "ACME PRINTING");
        Name(4, "LEE FOR SENATE");
    }
    // Closes the windows while dm, prompter and ws still exist, since the forms were given
    // references to them and the members are destroyed only after this returns.
    void TearDown() override {
        ws.area.closeAllSubWindows();
        QApplication::processEvents();
    }

    // What every row of the fixture is stamped with.
    static inline const QDateTime kStamp{QDate(2018, 1, 1), QTime(0, 0)};
    // The fixed stamp in the database's own date-time form, not the clock, so that rows do not
    // differ from run to run.
    QVariant Now() { return dm->Db().DateTimeValue(kStamp); }

    void Name(int id, const char* name) {
        dm->Db().Execute(
            QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                           "ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) VALUES "
                           "(?, ?, ?, 1, ?, '2 ELM ST', 'TUCSON', 'AZ', '85701', ?, 'USER')"),
            {kFiler, id, Now(), QString::fromLatin1(name), Now()});
    }

    // Takes the debit account before the credit account, while the INSERT lists the credit column
    // first; hence credit, debit in the bound values. An amount shows as raising the register's
    // account when that account is the credit one: Individual, Bank, 100 is a 100 deposit in the
    // bank register.
    int Row(int nameId, int debit, int credit, double amount, QDate date, const char* memo = "") {
        // Ids count up from 1 in order of insertion, and REFNO is 1000 plus the id, so a test's
        // first row is 1001. The print test relies on both. Each row is also its own master
        // transaction.
        const int id = ++lastId;
        dm->Db().Execute(
            QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                           "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, REFNO, "
                           "TRANSMEMO, MODIFIED_DATE, MODIFIED_USER, DELETED) VALUES (?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, 'USER', 'F')"),
            {kFiler, id, Now(), id, dm->Db().DateValue(date), amount, nameId, credit, debit,
             QString::number(1000 + id), QString::fromLatin1(memo), Now()});
        return id;
    }

    // Opens the register and looks it up again by class name and account number; 100 is the number
    // of Acct::Bank. The result is null if no such window is found, so tests assert on it before
    // use.
    RegisterForm* OpenBank() {
        OpenRegister(ws, *dm, prompter, Acct::Bank);
        return qobject_cast<RegisterForm*>(ws.FindChildWindow(RegisterForm::ClassName, 100));
    }

    // The text of a cell of the grid's model, by field.
    static QString Cell(RegisterForm* form, int row, const char* field) {
        // Columns are found by their header text, so the tests do not depend on column order. A
        // field the model lacks gives an empty string, just as an empty cell does.
        QAbstractItemModel* m = form->Ledger()->DataSource();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QLatin1String(field))
                return m->index(row, c).data().toString();
        return QString();
    }

    // Runs `step` on the next modal window that opens.
    static void OnModal(std::function<void(QWidget*)> step) {
        // Must be called before the action that opens the dialog, because that action does not
        // return until the dialog closes; the timer fires inside the dialog's own event loop.
        // Steps that capture locals by reference need those locals alive until a modal window
        // appears, and the polling goes on until one does.
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, step] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                // Stopped before the step runs, since the step may process events itself and a
                // further tick would run it again on the same window. The timer is freed with
                // deleteLater because this code is running from its own signal.
                timer->stop();
                timer->deleteLater();
                step(w);
            }
        });
        timer->start();
    }

    TempDataDir data;
    FakePrompter prompter;
    std::unique_ptr<Dm> dm;
    MdiWorkspace ws;
    // Starts at 0 for each test, as GoogleTest builds a new fixture object every time.
    int lastId = 0;
};

// The direction of the pair counts: Bank to Expenses is kind 27, while Expenses to Bank has no
// kind. An empty optional stands for a pair that is edited in the general form.
TEST(RegisterEditKind, KindsZeroToTwentySevenByPairOthersInTheGeneralForm) {
    struct Case {
        int debit, credit;
        std::optional<int> kind;
    } cases[] = {{Acct::Individual, Acct::Bank, 0},
                 {Acct::Pac, Acct::Bank, 3},
                 {Acct::BillsPayable, Acct::Expenses, 21},
                 {Acct::Bank, Acct::Expenses, 27},
                 {Acct::CandidateCommittee, Acct::Bank, std::nullopt},
                 {Acct::CandidateFamily, Acct::Bank, std::nullopt},
                 {Acct::Expenses, Acct::Bank, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(RegisterEditKind(c.debit, c.credit), c.kind) << c.debit << " -> " << c.credit;
}

TEST_F(RegisterFormTest, ShowsTwoLinesABalanceInRedAndTheEndingBalance) {
    ws.area.show();
    // Both rows share a date, so the lower TRANSID comes first: the balance runs 100.00, then
    // 100.00 - 130.50 = -30.50, which is negative and therefore red.
    Row(1, Acct::Individual, Acct::Bank, 100, QDate(2018, 2, 1), "first gift");
    Row(3, Acct::Bank, Acct::Expenses, 130.5, QDate(2018, 2, 1), "flyers");
    RegisterForm* form = OpenBank();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), FindAccount(dm->Db(), Acct::Bank)->name);
    // CellDef takes the line within a record, then the cell within that line. The captions depend
    // on the account; for the bank, the raising side reads Deposit and the lowering side Payment.
    EXPECT_EQ(form->Ledger()->CellDef(0, 2).DispName, "Deposit");
    EXPECT_EQ(form->Ledger()->CellDef(0, 3).DispName, "Payment");
    EXPECT_EQ(Cell(form, 0, "RAISING"), "$100.00");
    EXPECT_EQ(Cell(form, 0, "LOWERING"), "");
    EXPECT_EQ(Cell(form, 1, "LOWERING"), "$130.50");
    EXPECT_EQ(Cell(form, 1, "BALANCE"), "-$30.50");
    EXPECT_EQ(Cell(form, 1, "TRANSMEMO"), "flyers");
    EXPECT_EQ(form->EndingBalanceLabel()->text(), "-$30.50");
    EXPECT_EQ(form->EndingBalanceLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    // OpenBank passes no print function, and without one the button stays disabled.
    EXPECT_FALSE(form->findChild<QPushButton*>("PrintButton")->isEnabled());

    // Balances off: the balance cells go, the ending balance stays.
    dm->Opt().SetShowBalancesInLedger(false);
    // The open form follows the option without being refreshed or reopened. The balance has a cell
    // on both lines, cell 4 on the first and cell 5 on the second, and both must go.
    EXPECT_FALSE(form->Ledger()->CellDef(0, 4).Visible);
    EXPECT_FALSE(form->Ledger()->CellDef(1, 5).Visible);
    EXPECT_EQ(Cell(form, 1, "BALANCE"), "");
    EXPECT_EQ(form->EndingBalanceLabel()->text(), "-$30.50");
}

// The memo has room for its usual text, and the second line's cells end where the first
// line's do, in a window opened at its own size and in a narrow one alike.
TEST_F(RegisterFormTest, TheMemoHasRoomAndBothLinesShareTheirGridLines) {
    ws.area.show();
    Row(1, Acct::Individual, Acct::Bank, 100, QDate(2018, 2, 1),
        "Fundraiser dinner, table of eight");
    {
        // At the size the register gives itself (the main window keeps it, see MainFormTest).
        RegisterForm own(*dm, prompter, ws, Acct::Bank);
        own.show();
        QApplication::processEvents();
        // Measured in the grid's own cell font, so the required width follows whatever font the
        // machine gives.
        const QFontMetrics fm(own.Ledger()->CellFont());
        EXPECT_GE(own.Ledger()->RecordCellRect(0, 1, 2).width(),
                  fm.horizontalAdvance(QStringLiteral("Fundraiser dinner, table of eight")));
    }
    RegisterForm* form = OpenBank();
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    DBLedger* ledger = form->Ledger();
    // The list is built before the first resize, so its first entry is the width the form was
    // opened at. The resize goes to the parent, the MDI subwindow around the form, and events are
    // processed so that the layout has settled before cells are measured.
    for (int width : {form->width(), 300}) {
        form->parentWidget()->resize(width, form->parentWidget()->height());
        QApplication::processEvents();
        // From here the second line is one cell ahead of the first: cells 2, 3 and 4 above end
        // where cells 3, 4 and 5 below do. Cell 0 has the same index on both lines and is compared
        // separately.
        for (int cell = 2; cell <= 4; ++cell)
            EXPECT_EQ(ledger->RecordCellRect(0, 1, cell + 1).right(),
                      ledger->RecordCellRect(0, 0, cell).right())
                << "cell " << cell << " at width " << width;
        EXPECT_EQ(ledger->RecordCellRect(0, 1, 0).right(), ledger->RecordCellRect(0, 0, 0).right());
    }
}

TEST_F(RegisterFormTest, EditGoesToTheEntryWindowByKindAndElseToTheGeneralForm) {
    ws.area.show();
    const int gift = Row(1, Acct::Individual, Acct::Bank, 100, QDate(2018, 2, 1));
    const int transfer = Row(4, Acct::CandidateCommittee, Acct::Bank, 250, QDate(2018, 2, 2));
    RegisterForm* form = OpenBank();
    ASSERT_NE(form, nullptr);

    // Editing acts on the current row, so the row is selected first. Individual to Bank is kind 0,
    // and the workspace is asked for an entry window with that kind and the TRANSID.
    form->Logic().GoToTransId(gift);
    form->EditButtonClick();
    ASSERT_EQ(ws.entries.size(), 1u);
    EXPECT_EQ(ws.entries[0], std::make_pair(0, gift));

    // 221 -> 100 belongs to no entry kind: the general form, with no entry request.
    form->Logic().GoToTransId(transfer);
    QString opened;
    int shownTransId = 0;
    OnModal([&](QWidget* w) {
        opened = QString::fromLatin1(w->metaObject()->className());
        if (auto* general = qobject_cast<GeneralTransactionForm*>(w))
            shownTransId = general->Logic().Row().TransId();
        // Closing the form lets the trigger call below return; without it the test would hang in
        // the modal loop.
        w->close();
    });
    // Goes through the menu action where the first edit called the button's handler, so both
    // routes are covered.
    form->findChild<QMenu*>("EditMenu")->findChild<QAction*>("EditTransaction1")->trigger();
    EXPECT_EQ(opened, "GeneralTransactionForm");
    EXPECT_EQ(shownTransId, transfer);
    // Still the one request from the gift, so the general form was opened instead of an entry
    // window and not in addition to it.
    EXPECT_EQ(ws.entries.size(), 1u);

    // Without an entry window a row of a kind is edited in the general form too.
    ws.hasEntryWindow = false;
    form->Logic().GoToTransId(gift);
    // Emptied so that the class name left from the transfer cannot satisfy the check below.
    opened.clear();
    OnModal([&](QWidget* w) {
        opened = QString::fromLatin1(w->metaObject()->className());
        w->close();
    });
    form->EditButtonClick();
    EXPECT_EQ(opened, "GeneralTransactionForm");
}

TEST_F(RegisterFormTest, DeleteAsksAndRefreshesTheRegister) {
    ws.area.show();
    Row(1, Acct::Individual, Acct::Bank, 100, QDate(2018, 2, 1));
    const int second = Row(2, Acct::Individual, Acct::Bank, 50, QDate(2018, 2, 2));
    RegisterForm* form = OpenBank();
    ASSERT_NE(form, nullptr);
    form->Logic().GoToTransId(second);

    // The answer is set before the click because the question is asked during it. Cancel must
    // leave both rows in place.
    prompter.answers = {Prompter::Answer::Cancel};
    form->DeleteButtonClick();
    EXPECT_EQ(prompter.entries.back().text, "Are you sure you want to delete this Transaction ?");
    EXPECT_EQ(prompter.entries.back().buttons, Prompter::Buttons::OkCancel);
    EXPECT_EQ(form->Logic().Rows().size(), 2u);

    prompter.answers = {Prompter::Answer::Ok};
    form->DeleteButtonClick();
    EXPECT_EQ(form->Logic().Rows().size(), 1u);
    // 100 + 50 less the deleted 50.
    EXPECT_EQ(form->EndingBalanceLabel()->text(), "$100.00");
}

TEST_F(RegisterFormTest, FilterDialogFiltersByTheLiteralNameAndKeepsTheEndingBalance) {
    ws.area.show();
    Row(1, Acct::Individual, Acct::Bank, 100, QDate(2018, 2, 1));
    Row(2, Acct::Individual, Acct::Bank, 40, QDate(2018, 2, 2));
    Row(3, Acct::Bank, Acct::Expenses, 10, QDate(2018, 2, 3));
    RegisterForm* form = OpenBank();
    ASSERT_NE(form, nullptr);

    QStringList texts;
    // The label texts are gathered while the dialog is open and checked after it has closed.
    OnModal([&](QWidget* w) {
        for (QLabel* l : w->findChildren<QLabel*>())
            texts << l->text();
        auto* edit = w->findChild<QLineEdit*>("FilterEdit");
        // Clears any text already in the box, so the filter is exactly what is typed.
        edit->clear();
        QTest::keyClicks(edit, "o'hara [*");
        w->findChild<QPushButton*>("OkButton")->click();
    });
    form->FilterButtonClick();
    EXPECT_TRUE(texts.contains("Enter string for filter.  Use * for wildcard."));
    EXPECT_TRUE(texts.contains("For example: (SMITH*)"));
    // The typed lower case comes back in upper case. The apostrophe and the bracket match
    // themselves and only the asterisk is a wildcard, so the one match is O'HARA [AZ].
    EXPECT_EQ(form->FilterLabel()->text(), "Name='O'HARA [*'");
    ASSERT_EQ(form->Logic().Rows().size(), 1u);
    EXPECT_EQ(Cell(form, 0, "NAME"), "O'HARA [AZ]");
    // The balance counts the hidden row before it: 100 + 40 = 140. The ending balance also takes
    // in the hidden payment after it: 140 - 10 = 130.
    EXPECT_EQ(Cell(form, 0, "BALANCE"), "$140.00");
    EXPECT_EQ(form->EndingBalanceLabel()->text(), "$130.00");

    form->ClearFilterButtonClick();
    EXPECT_EQ(form->FilterLabel()->text(), "");
    EXPECT_EQ(form->Logic().Rows().size(), 3u);
}

// "&Print" hands the report the rows as the window shows them: the name filter applied,
// in date and TRANSID order, each amount under the side the account is on, the running
// balance over every row. The list hands its lines in its current order.
TEST_F(RegisterFormTest, PrintHandsTheRowsAsShownToThePrintout) {
    ws.area.show();
    struct Printed {
        std::vector<RegisterPrintRow> rows;
        QString caption;
        int calls = 0;
    } reg;
    std::vector<AccountPrintRow> lines;
    int listCalls = 0;
    LedgerPrinting printing;
    // The handlers copy what they are given into locals of this test, so each press of Print
    // replaces the rows of the one before; the counters show that one press makes one call.
    printing.printRegister = [&](const std::vector<RegisterPrintRow>& rows, const QString& c) {
        reg.rows = rows;
        reg.caption = c;
        ++reg.calls;
    };
    printing.printAccounts = [&](const std::vector<AccountPrintRow>& rows) {
        lines = rows;
        ++listCalls;
    };
    InstallLedgerWindows(ws, *dm, prompter, printing);

    // Entered out of date order: the display order is by date, then TRANSID.
    Row(1, Acct::Individual, Acct::Bank, 40, QDate(2018, 2, 3), "second gift");
    Row(3, Acct::Bank, Acct::Expenses, 30, QDate(2018, 2, 1), "flyers");
    Row(1, Acct::Individual, Acct::Bank, 100, QDate(2018, 2, 1));
    Row(2, Acct::Individual, Acct::Bank, 25, QDate(2018, 2, 2));

    // Opens the list by the command InstallLedgerWindows registered. It is the only subwindow so
    // far, so the first one in the area is the list.
    ws.commands["Accounts1"]();
    auto* list = qobject_cast<AccountsListForm*>(ws.area.subWindowList().first()->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->findChild<QPushButton*>("PrintButton")->isEnabled());
    // The Open button acts on the current line, so the bank's line is looked up by account id and
    // made current.
    for (int i = 0; i < int(list->Logic().Lines().size()); ++i)
        if (list->Logic().Lines()[size_t(i)].account.id == Acct::Bank)
            list->Logic().SetCurrentIndex(i);
    list->OpenButtonClick();
    auto* form = qobject_cast<RegisterForm*>(ws.FindChildWindow(RegisterForm::ClassName, 100));
    ASSERT_NE(form, nullptr);
    QPushButton* print = form->findChild<QPushButton*>("PrintButton");
    // Enabled here because the register was opened from a list installed with print functions.
    ASSERT_TRUE(print->isEnabled());

    // Account names are read from the database, so the expected rows do not depend on their
    // wording.
    const QString gifts = FindAccount(dm->Db(), Acct::Individual)->name;
    const QString expenses = FindAccount(dm->Db(), Acct::Expenses)->name;
    struct Expected {
        const char *date, *name, *credit, *debit, *balance, *refNo, *memo;
        QString account;
    };
    auto check = [&](const std::vector<Expected>& expected) {
        // A fatal assertion leaves only this lambda, not the test, but it does keep the loop from
        // indexing past the printed rows.
        ASSERT_EQ(reg.rows.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const RegisterPrintRow& r = reg.rows[i];
            const Expected& e = expected[i];
            EXPECT_EQ(r.TransDate.toString("MM/dd/yyyy"), e.date) << i;
            EXPECT_EQ(r.Name, e.name) << i;
            EXPECT_EQ(r.CreditAmount, e.credit) << i;
            EXPECT_EQ(r.DebitAmount, e.debit) << i;
            EXPECT_EQ(r.Balance, e.balance) << i;
            EXPECT_EQ(r.RefNo, e.refNo) << i;
            EXPECT_EQ(r.AccountName, e.account) << i;
            EXPECT_EQ(r.TransMemo, e.memo) << i;
        }
    };
    print->click();
    EXPECT_EQ(reg.calls, 1);
    EXPECT_EQ(reg.caption, form->windowTitle());
    // Reference numbers show the order of entry, 1001 to 1004, and come out as 1002, 1003, 1004,
    // 1001. The balance runs 0 - 30 = -30, + 100 = 70, + 25 = 95, + 40 = 135.
    check({{"02/01/2018", "ACME PRINTING", "", "$30.00", "-$30.00", "1002", "flyers", expenses},
           {"02/01/2018", "SMITH, ANN", "$100.00", "", "$70.00", "1003", "", gifts},
           {"02/02/2018", "O'HARA [AZ]", "$25.00", "", "$95.00", "1004", "", gifts},
           {"02/03/2018", "SMITH, ANN", "$40.00", "", "$135.00", "1001", "second gift", gifts}});

    // Filtered: only the rows shown, their balances still over every row; the current row
    // stays where it was.
    OnModal([](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>("FilterEdit");
        edit->clear();
        QTest::keyClicks(edit, "smith*");
        w->findChild<QPushButton*>("OkButton")->click();
    });
    form->FilterButtonClick();
    form->Logic().SetCurrentIndex(0);
    print->click();
    EXPECT_EQ(form->Logic().CurrentIndex(), 0);
    // The balance steps from 70 to 135 though only 40 is shown between them, because the hidden 25
    // of O'HARA still counts.
    check({{"02/01/2018", "SMITH, ANN", "$100.00", "", "$70.00", "1003", "", gifts},
           {"02/03/2018", "SMITH, ANN", "$40.00", "", "$135.00", "1001", "second gift", gifts}});

    // Balances hidden on screen: none printed.
    dm->Opt().SetShowBalancesInLedger(false);
    print->click();
    // The filter is still on, so there are two rows; the size is asserted before they are indexed.
    ASSERT_EQ(reg.rows.size(), 2u);
    EXPECT_EQ(reg.rows[0].Balance, "");
    EXPECT_EQ(reg.rows[1].CreditAmount, "$40.00");

    // The list by name, Z to A, with the balances of balance-sheet accounts only.
    list->Logic().SetOrder(AccountsList::Column::Name, false);
    // The new order is set on the logic, and the form is refreshed before the print so that window
    // and printout agree.
    list->Refresh();
    list->findChild<QPushButton*>("PrintButton")->click();
    EXPECT_EQ(listCalls, 1);
    ASSERT_EQ(lines.size(), list->Logic().Lines().size());
    ASSERT_GT(lines.size(), 10u);
    // Compares neighbours without regard to case; equal names may follow each other.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i - 1].AccountName.compare(lines[i].AccountName, Qt::CaseInsensitive), 0)
            << i;
    // Reads the lines of the latest print, so it can be used again after the second one. An
    // account not found gives a blank row, which the name check on the bank below would catch.
    auto line = [&](int id) {
        for (const AccountPrintRow& l : lines)
            if (l.AccountId == id)
                return l;
        return AccountPrintRow{};
    };
    EXPECT_EQ(line(Acct::Bank).AccountName, FindAccount(dm->Db(), Acct::Bank)->name);
    EXPECT_EQ(line(Acct::Bank).AccountType, "Bank");
    // The same four transactions as in the register: 40 - 30 + 100 + 25 = 135.
    EXPECT_EQ(line(Acct::Bank).Balance, "$135.00");
    EXPECT_EQ(line(Acct::Individual).AccountType, "Income");
    EXPECT_EQ(line(Acct::Individual).Balance, "");

    dm->Opt().SetShowBalancesInAccounts(false);
    list->findChild<QPushButton*>("PrintButton")->click();
    EXPECT_EQ(line(Acct::Bank).Balance, "");
}

// Where the work area first puts a window (beside those already open, at its lower right), the
// window is moved in to end 30 pixels inside it; it is shrunk only where it is larger than the
// work area, and never below what its columns need.
TEST(PlaceChildWindowTest, AWindowIsMovedInBeforeItIsShrunk) {
    // The window is 600 by 400 before placing. In a 1000 by 700 area the lower right case moves to
    // 1000 - 30 - 600 = 370 and 700 - 30 - 400 = 270. In 560 by 380 it cannot fit, so it goes to
    // the corner and shrinks to 530 by 350. In 400 by 300 that rule would give 370 by 270, below
    // the minimum, so the minimum wins.
    struct Case {
        const char* what;
        QSize area;
        QPoint placedAt;
        QPoint expectedAt;
        QSize expectedSize; // empty: the smallest the window allows
    } cases[] = {
        {"room enough", {1000, 700}, {20, 20}, {20, 20}, {600, 400}},
        {"placed at the lower right", {1000, 700}, {700, 450}, {370, 270}, {600, 400}},
        {"larger than the area", {560, 380}, {100, 50}, {0, 0}, {530, 350}},
        {"smaller than its columns allow", {400, 300}, {100, 50}, {0, 0}, {}},
    };
    TempDataDir data;
    // Nothing is saved in this file under the name used below, so the window is placed without a
    // remembered position.
    const IniFile ini(data.File(QStringLiteral("civdesk.ini")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMdiArea area;
        // The frame takes its width on both sides, so it is added twice to make the viewport, the
        // space windows really have, exactly the size of the case.
        area.resize(c.area + QSize(2 * area.frameWidth(), 2 * area.frameWidth()));
        area.show();
        auto* window = new QWidget;
        window->setMinimumSize(480, 280);
        QMdiSubWindow* sub = area.addSubWindow(window);
        sub->show();
        // Set after show, so that it overrides the position the area chose by itself.
        sub->setGeometry(QRect(c.placedAt, QSize(600, 400)));
        ASSERT_EQ(area.viewport()->size(), c.area);
        PlaceChildWindow(sub, ini, QStringLiteral("TNeverPlaced"), 0);
        EXPECT_EQ(sub->pos(), c.expectedAt);
        // The subwindow's minimum includes its title bar and borders, which vary with the style,
        // so it is asked for instead of written as a number.
        EXPECT_EQ(sub->size(), c.expectedSize.isEmpty() ? sub->minimumSizeHint() : c.expectedSize);
        EXPECT_GE(window->width(), 480);
        EXPECT_GE(window->height(), 280);
    }
}

TEST_F(RegisterFormTest, AccountsListOpensRegistersOnceAndRestoresTheirPlaces) {
    ws.area.show();
    InstallLedgerWindows(ws, *dm, prompter);
    ASSERT_TRUE(ws.commands.count("Accounts1"));
    // The register is a numbered kind, with one window per account number, and 100, the bank, is
    // its default.
    ASSERT_EQ(ws.kinds.size(), 2u);
    EXPECT_EQ(ws.kinds[1].className, "TRegisterForm");
    EXPECT_TRUE(ws.kinds[1].numbered);
    EXPECT_EQ(ws.kinds[1].defaultValue, 100);

    // A place saved on a bigger screen comes back inside the work area.
    SaveFormPlacement(dm->Opt().Ini(), RegisterForm::ClassName, 100, QRect(900, 600, 700, 400));
    // Run twice on purpose: the second call must find the open list and not add another. The same
    // goes for the two presses of Open below, which leave the list and one register.
    ws.commands["Accounts1"]();
    ws.commands["Accounts1"]();
    ASSERT_EQ(ws.area.subWindowList().size(), 1);
    auto* list = qobject_cast<AccountsListForm*>(ws.area.subWindowList().first()->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Accounts List");

    const auto& lines = list->Logic().Lines();
    for (int i = 0; i < int(lines.size()); ++i)
        if (lines[size_t(i)].account.id == Acct::Bank)
            list->Logic().SetCurrentIndex(i);
    list->OpenButtonClick();
    list->OpenButtonClick();
    ASSERT_EQ(ws.area.subWindowList().size(), 2);
    QWidget* reg = ws.FindChildWindow(RegisterForm::ClassName, 100);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(ws.activated.back(), reg);
    // The parent is the MDI subwindow, whose geometry is in work area coordinates and is what gets
    // saved and restored.
    const QRect placed = reg->parentWidget()->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), ws.area.viewport()->size()).contains(placed));
    // The saved place would end at 1600 by 1000. It is moved in at its full size, so this test
    // needs a work area with room for 700 by 400.
    EXPECT_EQ(placed.size(), QSize(700, 400));

    // Closing saves the place under the account number.
    reg->parentWidget()->move(10, 20);
    reg->parentWidget()->close();
    QApplication::processEvents();
    // Read back with the same class name and account number: the new position 10, 20 with the size
    // unchanged.
    EXPECT_EQ(RestoreFormPlacement(dm->Opt().Ini(), RegisterForm::ClassName, 100, QRect()),
              QRect(10, 20, 700, 400));
}

} // namespace

// The general transaction form and the register as a treasurer uses them: Tab and Shift+Tab
// pressed on a real X server.

#include "ledger/Accounts.h"
#include "ledger/LedgerFixture.h"
#include "ledger/ui/AccountsListForm.h"
#include "ledger/ui/GeneralTransactionForm.h"
#include "ledger/ui/RegisterForm.h"
#include "support/FakeWorkspace.h"
#include "support/Mnemonics.h"
#include "support/TabOrder.h"
#include "support/TestDataModule.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class GeneralFormTabOrderXTest : public LedgerTest {};

// Row by row as the form reads: name; date and amount; the reference; the accounts; memo,
// solicitor and advocacy; the additional information; the buttons.
TEST_F(GeneralFormTabOrderXTest, TabFollowsTheReadingOrder) {
    GeneralTransactionForm form(ctx);
    const QStringList order{"NameCombo",        "DateEdit",       "AmountEdit",    "RefnoEdit",
                            "FromAccountCombo", "ToAccountCombo", "MemoEdit",      "SolicitorCombo",
                            "BenefittedRadio",  "ReceiptNoEdit",  "EventCodeEdit", "OKButton",
                            "CancelButton"};
    const TabWalk walk = ShowAndWalkTabOrder(&form, order);
    EXPECT_EQ(Chain(walk.forward), Chain(order));
    EXPECT_EQ(Chain(walk.backward), Chain(order));
    EXPECT_EQ(MnemonicClashes(&form), QStringList());
}

// The bank register with a row in it, so that Edit and Delete can be pressed, and the accounts
// list; both with the printout the report module hands down, so that Print can be pressed.
TEST(RegisterTabOrderXTest, TheRegisterAndTheAccountsListFollowTheReadingOrder) {
    TempDataDir data;
    FakePrompter prompter;
    std::unique_ptr<Dm> dm = CreateTestDm(prompter, data);
    Database& db = dm->Db();
    const QString filer = QStringLiteral("123-4567");
    const QVariant now = db.DateTimeValue(QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
    AddTestCommittee(db, filer, QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
    db.Execute(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, "
                              "ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) VALUES "
                              "(?, 1, ?, 1, 'SMITH, ANN', '2 ELM ST', 'TUCSON', 'AZ', '85701', "
                              "?, 'USER')"),
               {filer, now, now});
    db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                              "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, REFNO, "
                              "TRANSMEMO, MODIFIED_DATE, MODIFIED_USER, DELETED) VALUES (?, 1, ?, "
                              "1, ?, 50, 1, ?, ?, '1001', '', ?, 'USER', 'F')"),
               {filer, now, db.DateValue(QDate(2018, 2, 1)), Acct::Individual, Acct::Bank, now});
    dm->Opt().SetCurrentFilerId(filer);
    dm->Opt().SetDisablePeriodCheck(true);
    FakeWorkspace workspace(*dm);
    {
        SCOPED_TRACE("the register");
        RegisterForm form(*dm, prompter, workspace, Acct::Bank);
        form.SetPrint([](const auto&...) {});
        const QStringList order{"RegisterLedger", "EditButton",   "DeleteButton",
                                "PrintButton",    "FilterButton", "ClearFilterButton"};
        const TabWalk walk = ShowAndWalkTabOrder(&form, order);
        EXPECT_EQ(Chain(walk.forward), Chain(order));
        EXPECT_EQ(Chain(walk.backward), Chain(order));

        SCOPED_TRACE("the register's filter box");
        QStringList boxOrder;
        TabWalk boxWalk;
        QTimer::singleShot(0, &form, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The buttons as the desktop lays them out, by their names.
            QList<QPushButton*> buttons =
                box->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>();
            std::sort(buttons.begin(), buttons.end(),
                      [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
            boxOrder << QStringLiteral("FilterEdit");
            for (QPushButton* b : buttons)
                boxOrder << b->objectName();
            boxOrder << QStringLiteral("FilterEdit");
            boxWalk = ShowAndWalkTabOrder(box, boxOrder);
            EXPECT_EQ(MnemonicClashes(box), QStringList());
            box->reject();
        });
        form.findChild<QPushButton*>("FilterButton")->click();
        ASSERT_FALSE(boxOrder.isEmpty()) << "the filter box did not open";
        EXPECT_EQ(Chain(boxWalk.forward), Chain(boxOrder));
        EXPECT_EQ(Chain(boxWalk.backward), Chain(boxOrder));
    }
    {
        SCOPED_TRACE("the accounts list");
        AccountsListForm form(*dm, [](int) {});
        form.SetPrint([](const auto&...) {});
        const QStringList order{"AccountsLedger", "OpenButton", "PrintButton", "CloseButton"};
        const TabWalk walk = ShowAndWalkTabOrder(&form, order);
        EXPECT_EQ(Chain(walk.forward), Chain(order));
        EXPECT_EQ(Chain(walk.backward), Chain(order));
    }
}

} // namespace

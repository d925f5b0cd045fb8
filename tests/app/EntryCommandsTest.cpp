/*
 * Opens transaction entry windows from the main window's menu commands and by stored row, over a
 * temporary database holding one committee. Each test gives the entry windows a dialog runner of
 * its own, which receives the finished window, looks at it and returns 0 at once, so no one has to
 * answer a modal window. What the runner saw is copied into locals of the test and compared after
 * the command returns, while the prompter keeps the messages the program showed.
 */
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"
#include "support/TestDatabase.h"

#include "app/MainForm.h"
#include "app/MenuTable.h"
#include "committees/ui/NameWindows.h"
#include "datastore/Dm.h"
#include "entry/TransactionKinds.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/MTypeTransactionForm.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kFiler = QStringLiteral("123-4567");

// The main window over a committee that is open, as the treasurer works in it.
class EntryCommandsTest : public ::testing::Test {
protected:
    // The order matters: the settings file is written before the data module is made, and the
    // committee row goes in only after Startup, when the database is open. The asserts come after
    // the objects exist, so TearDown can use them even when SetUp stops early.
    void SetUp() override {
        ConfigureTestSettings(data.File("civdesk.ini"));
        IniFile(data.File("civdesk.ini"))
            .WriteBool(QStringLiteral("General"), QStringLiteral("ShowSplash"), false);
        Dm::Options o = TestDmOptions(data);
        o.programFolder = program.path();
        dm = std::make_unique<Dm>(prompter, o);
        form = std::make_unique<MainForm>(*dm, prompter);
        // As the program installs them.
        names = std::make_unique<NameWindows>(*dm, prompter, form.get());
        // Takes the name windows by reference, so those are made first and outlive it.
        entries = std::make_unique<EntryWindows>(*dm, *names, form.get());
        InstallEntryWindows(*form, *entries);
        ASSERT_TRUE(form->Startup());
        Database& db = dm->Db();
        db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, "
                                  "CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, "
                                  "MODIFIED_USER) VALUES (?, 1, 'FRIENDS OF PAT LEE', '1 MAIN "
                                  "ST', 'TUCSON', 'AZ', '85701', 'LEE, PAT', 'DOE, JO', ?, "
                                  "'USER')"),
                   {kFiler, db.DateTimeValue(QDateTime::currentDateTime())});
        ASSERT_TRUE(form->OpenCommittee(kFiler));
    }
    // Undoes SetUp backwards: each object goes before the ones it was given references to, with
    // the data module last.
    void TearDown() override {
        form->close();
        entries.reset();
        names.reset();
        form.reset();
        dm.reset();
    }

    TempDataDir data;
    QTemporaryDir program;
    FakePrompter prompter;
    std::unique_ptr<Dm> dm;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<NameWindows> names;
    std::unique_ptr<EntryWindows> entries;
};
} // namespace

TEST_F(EntryCommandsTest, EveryTransactionsCommandOfAKindOpensItsEntryWindow) {
    struct Opened {
        QString caption;
        bool isNew;
        bool nextShown;
    };
    std::vector<Opened> opened;
    entries->SetDialogRunner([&](MTypeTransactionForm& window) {
        // The button's own hidden flag is read because isVisible would also need the window itself
        // to be on the screen.
        opened.push_back({window.windowTitle(), window.Logic().IsNew(),
                          !window.findChild<QWidget*>(QStringLiteral("NextButton"))->isHidden()});
        // The window of that kind is the one open while it runs.
        EXPECT_EQ(entries->OpenWindow(window.Logic().Kind().Code()), &window);
        return 0;
    });
    int commands = 0;
    for (const KindInfo& k : KindCatalogue::All()) {
        // Kinds without a menu entry have no command to trigger and are not counted.
        if (!k.menu)
            continue;
        ++commands;
        // The item the menu table names for the handler's command.
        QAction* item = nullptr;
        // The isValid test is needed because a property that is not set converts to 0, which would
        // match a kind whose code is 0.
        for (QAction* a : MenuTable::AllActions(form->MenuRoots()))
            if (!a->menu() && a->property("kind").isValid() &&
                a->property("kind").toInt() == k.Code())
                item = a;
        ASSERT_NE(item, nullptr) << k.name;
        // Emptied for each kind, so a size of one afterwards means this trigger opened exactly one
        // window.
        opened.clear();
        item->trigger();
        ASSERT_EQ(opened.size(), 1u) << k.name;
        EXPECT_EQ(opened.front().caption, k.caption);
        EXPECT_TRUE(opened.front().isNew);
        EXPECT_TRUE(opened.front().nextShown);
        // The kind is registered as open only while its runner is active, so nothing is found once
        // trigger returns.
        EXPECT_EQ(entries->OpenWindow(k.Code()), nullptr);
    }
    // Guards the loop itself: with a shrunken catalogue the checks above would pass for too few
    // commands.
    EXPECT_EQ(commands, 29);
    EXPECT_TRUE(prompter.entries.empty());
}

// Row 7 is written straight into the table with the amount 12.5, and the opened window must report
// that same amount.
TEST_F(EntryCommandsTest, TheRegistersEditOpensTheStoredRow) {
    Database& db = dm->Db();
    db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                              "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                              "MODIFIED_DATE, MODIFIED_USER) VALUES (?, 7, ?, 7, ?, 12.5, 0, "
                              "210, 100, ?, 'USER')"),
               {kFiler, db.DateTimeValue(QDateTime::currentDateTime()),
                db.DateValue(QDate(2018, 2, 1)), db.DateTimeValue(QDateTime::currentDateTime())});
    QString caption;
    entries->SetDialogRunner([&](MTypeTransactionForm& window) {
        caption = window.windowTitle();
        EXPECT_FALSE(window.Logic().IsNew());
        EXPECT_EQ(window.Logic().OpeningAmount(), Currency::FromDouble(12.5));
        return 0;
    });
    Workspace& workspace = *form;
    // The result is true for the absent row 8 below as well, so it doesn't tell whether a window
    // opened; the caption does.
    EXPECT_TRUE(workspace.OpenTransactionEntry(int(TransactionKind::EditIndividualRefund), 7));
    EXPECT_EQ(caption, "Edit Individual/Personal/Family Contribution Refund");

    // A row that is gone opens nothing and says so.
    caption.clear();
    EXPECT_TRUE(workspace.OpenTransactionEntry(int(TransactionKind::EditIndividualRefund), 8));
    EXPECT_TRUE(caption.isEmpty());
    EXPECT_EQ(prompter.Texts(), QStringList{"Transaction 8 no longer exists."});
}

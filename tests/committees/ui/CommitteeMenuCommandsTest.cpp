/*
 * Runs the committee menu commands from the menu item to the database. Run() calls a command as it
 * was installed in the fake workspace; questions take their answers from the prompter, and windows
 * are worked by functions waiting in the dialogs queue, so both must be filled before the command
 * starts. A test then compares the texts shown, the workspace calls, the row counts and the
 * current filer id. Calls and texts pile up until a test clears them, which matters wherever one
 * test runs several commands.
 */
#include "committees/ui/CommitteeMenuCommands.h"
#include "committees/ui/CommitteeFilerIdForm.h"
#include "committees/ui/CommitteePropertiesForm.h"
#include "committees/ui/CommitteeSelectForm.h"
#include "datastore/Dm.h"
#include "shell/OptData.h"
#include "shell/Workspace.h"
#include "support/FakePrompter.h"
#include "support/FakeWorkspace.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"
#include "support/TestDatabase.h"
#include "widgets/DBLedger.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Texts are compared whole, including line breaks and double spaces, so any change of wording in
// the commands has to be made here too.
const QString kChange = QStringLiteral("Changing organizations will close all windows and close "
                                       "committee. Do you want to continue ?");
// Only the start of the question; the test adds the committee's name, its filer id and the counts
// of what will go.
const QString kSure =
    QStringLiteral("Are you SURE you want to delete this committee.  THIS IS UNRECOVERABLE !!");
const QString kClear =
    QStringLiteral("This will delete all transactions from the current committee.\rAre you sure?");
const QString kBackup = QStringLiteral("We recommend that you backup your data prior to this "
                                       "operation.\rWould you like to backup your data now?");

// Holds one data module with its database, the fakes around it and the commands under test, built
// anew for each test.
class CommitteeMenuCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the workspace is built on the data module, and the commands on both.
        // Install() then fills the workspace's command table that Run() looks in.
        dm = CreateTestDm(prompter, data);
        workspace = std::make_unique<FakeWorkspace>(*dm);
        commands = std::make_unique<CommitteeMenuCommands>(*dm, prompter, *workspace);
        commands->Install();
        // Stands in for the backup: it notes the call and reports the value backupWritten has at
        // that moment, so a test can change the outcome between runs.
        commands->SetBackup([this] {
            workspace->calls << "Backup";
            return backupWritten;
        });
        // Each window the commands show is handed to the next scripted answer.
        commands->SetDialogRunner([this](QDialog& dialog) {
            // Shown without a modal loop, so control returns at once and the scripted answer can
            // click in the same thread.
            dialog.show();
            EXPECT_FALSE(dialogs.empty())
                << "unexpected window " << qPrintable(dialog.objectName());
            // An unscripted window has already failed the test; returning Rejected lets the
            // command finish as if cancelled, and front() is never called on an empty queue.
            if (dialogs.empty())
                return int(QDialog::Rejected);
            // Taken off the queue before it runs, so each answer serves one window and an empty
            // queue afterwards means that every scripted window appeared.
            auto answer = std::move(dialogs.front());
            dialogs.pop_front();
            answer(dialog);
            // The clicked button sets the result. If the answer leaves the window open, this is
            // still Rejected, the value a QDialog starts with.
            return dialog.result();
        });
    }

    // Writes the rows directly, so the filer id is stored exactly as given, even without its dash.
    // Each committee also gets one name, number 1, which is the "1 name" in the expected texts.
    void AddCommittee(const QString& filerId, const QString& name) {
        Database& db = dm->Db();
        db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, "
                                  "CITY, STATE, ZIP, CHNAME, TRNAME, MODIFIED_DATE, "
                                  "MODIFIED_USER, DELETED) VALUES (?, 2, ?, '1 MAIN ST', "
                                  "'TUCSON', 'AZ', '85701', 'LEE, PAT', 'DOE, JO', ?, 'USER', "
                                  "'F')"),
                   {filerId, name, db.DateTimeValue(QDateTime::currentDateTime())});
        db.Execute(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, "
                                  "NAME, ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, "
                                  "MODIFIED_USER) VALUES (?, 1, ?, 1, 'SMITH, ANN', '2 ELM ST', "
                                  "'TUCSON', 'AZ', '85701', ?, 'USER')"),
                   {filerId, db.DateTimeValue(QDateTime::currentDateTime()),
                    db.DateTimeValue(QDateTime::currentDateTime())});
    }
    void OpenCommittee(const QString& filerId) { dm->Opt().SetCurrentFilerId(filerId); }
    // The table name is joined into the text because SQL placeholders stand for values only; the
    // filer id is bound.
    int Count(const QString& table, const QString& filerId) {
        return dm->Db()
            .Scalar("SELECT count(*) FROM " + table + " WHERE FILERID = ?", {filerId})
            .toInt();
    }
    void Run(const char* item) {
        auto it = workspace->commands.find(QString::fromLatin1(item));
        // A missing item ends Run() here and marks the test as failed, but the test itself goes on
        // after the call.
        ASSERT_NE(it, workspace->commands.end()) << item;
        (*it)();
    }
    // Static, so that scripted answers without a capture can call it.
    static void Click(QDialog& dialog, const char* button) {
        auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Answers the Committee Select window with a committee, after checking where it started.
    void ChooseInSelect(const QString& expectedStart, const QString& choice) {
        // Captures by value, because the answer runs later, when the arguments of this call are
        // gone.
        dialogs.push_back([=](QDialog& dialog) {
            // A cast to a reference throws if another kind of window has opened, so a wrong order
            // of windows cannot pass unnoticed.
            auto& form = dynamic_cast<CommitteeSelectForm&>(dialog);
            DBLedger* ledger = form.Ledger();
            QAbstractItemModel* m = ledger->DataSource();
            // Column 0 holds the filer id; the window must open on the expected committee before
            // the choice moves the row.
            EXPECT_EQ(m->data(m->index(ledger->CurrentRow(), 0)).toString(), expectedStart);
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->data(m->index(r, 0)).toString() == choice)
                    ledger->SetCurrentRow(r);
            Click(dialog, "OKButton");
        });
    }
    // Expects expectedShown in the window, or "-" if none is given, which is what the field shows
    // with nothing entered. It then replaces the content with the typed digits and confirms.
    void EnterFilerId(const QString& typed, const QString& expectedShown = QString()) {
        dialogs.push_back([=](QDialog& dialog) {
            auto& form = dynamic_cast<CommitteeFilerIdForm&>(dialog);
            EXPECT_EQ(form.windowTitle(), "Correct Filer ID");
            EXPECT_EQ(form.Value(), expectedShown.isEmpty() ? QString("-") : expectedShown);
            form.Edit()->clear();
            // Real key presses pass through the field's own formatting: 2000001 comes out as
            // 200-0001.
            QTest::keyClicks(form.Edit(), typed);
            Click(dialog, "OKButton");
        });
    }

    // Members are destroyed in reverse order, so the commands go before the workspace, data
    // module, prompter and data directory they were built on. Keep this order when adding fields.
    TempDataDir data;
    FakePrompter prompter;
    std::unique_ptr<Dm> dm;
    std::unique_ptr<FakeWorkspace> workspace;
    std::unique_ptr<CommitteeMenuCommands> commands;
    std::deque<std::function<void(QDialog&)>> dialogs;
    bool backupWritten = true; // what the offered backup achieves
};

} // namespace

TEST_F(CommitteeMenuCommandsTest, InstallsEveryCommitteeCommandAndTheStartupCorrection) {
    for (const char* item : {"NewOrganizationMenu", "OpenOrganizationMenu", "DeleteOrganization1",
                             "OrganizationInfoMenu", "ChangeFilerid1", "ClearAllTransactions1",
                             "ClearAllNamesTransactions1"})
        EXPECT_TRUE(workspace->commands.contains(QString::fromLatin1(item))) << item;

    // Stored without the dash, the form that the startup correction has to find.
    AddCommittee("1234567", "OLD STYLE PAC");
    OpenCommittee("1234567");
    ASSERT_TRUE(workspace->hooks.correctFilerId);
    // No window or question is scripted: the correction works from the current id alone and
    // changes 1234567 to 123-4567 in both tables and in the options.
    workspace->hooks.correctFilerId();
    EXPECT_EQ(Count("ORGS", "123-4567"), 1);
    EXPECT_EQ(Count("NAMELIST", "123-4567"), 1);
    EXPECT_EQ(dm->Opt().CurrentFilerId(), "123-4567");
}

TEST_F(CommitteeMenuCommandsTest, OpenChoosesFromTheSelectWindow) {
    AddCommittee("100-0001", "ZEBRA PAC");
    AddCommittee("200-0001", "ACME PAC");
    OpenCommittee("100-0001");
    ChooseInSelect("100-0001", "200-0001");
    Run("OpenOrganizationMenu");
    // The order is part of the check: the windows are saved and closed while the old committee is
    // still open, and restored once the new one is.
    EXPECT_EQ(workspace->calls, (QStringList{"SaveOpenWindows", "CloseAllWindows",
                                             "OpenCommittee 200-0001", "RestoreOpenWindows"}));

    // Cancel leaves things as they are.
    workspace->calls.clear();
    dialogs.push_back([](QDialog& d) { Click(d, "CancelButton"); });
    Run("OpenOrganizationMenu");
    // Saving and closing come before the select window, so both calls appear even though the
    // choice was cancelled.
    EXPECT_EQ(workspace->calls, (QStringList{"SaveOpenWindows", "CloseAllWindows"}));
    EXPECT_EQ(dm->Opt().CurrentFilerId(), "200-0001");
}

TEST_F(CommitteeMenuCommandsTest, DeleteAsksTwiceClosesTheCurrentCommitteeAndReports) {
    // Nothing to delete.
    Run("DeleteOrganization1");
    // With no committee in the table the command stops at this message; it asks nothing and opens
    // no window.
    EXPECT_EQ(prompter.Texts(), QStringList{"No organizations exist."});
    EXPECT_TRUE(dialogs.empty());

    AddCommittee("100-0001", "ZEBRA PAC");
    AddCommittee("200-0001", "ACME PAC");
    OpenCommittee("100-0001");
    // The fake reports open windows, so a deletion given up halfway has something to bring back.
    workspace->windowsOpen = true;
    // The rows share one database and only the last one deletes, so it must stay last. In the
    // first row no window is scripted, and a select window would fail the test.
    struct Case {
        const char* what;
        std::deque<Prompter::Answer> answers;
        bool select;
        bool deleted;
    } cases[] = {
        {"cancel at the first question", {Prompter::Answer::Cancel}, false, false},
        {"no at the second", {Prompter::Answer::Ok, Prompter::Answer::No}, true, false},
        {"yes", {Prompter::Answer::Ok, Prompter::Answer::Yes}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.entries.clear();
        prompter.answers = c.answers;
        workspace->calls.clear();
        if (c.select)
            ChooseInSelect("100-0001", "100-0001");
        Run("DeleteOrganization1");
        EXPECT_TRUE(dialogs.empty());
        // The expected texts grow with the progress made: one for the early Cancel, two for No,
        // and three when the deletion is carried out and reported.
        QStringList texts{kChange};
        // The question names what goes, and Enter or Escape there answers No.
        if (c.select)
            texts << kSure + "\r\rZEBRA PAC (Filer ID 100-0001)\r0 transactions and 1 name will "
                             "be deleted.";
        if (c.deleted)
            texts << "Deleted organization\r\nZEBRA PAC ('100-0001').";
        EXPECT_EQ(prompter.Texts(), texts);
        // The second entry exists only if the command got as far as the second question, hence the
        // condition.
        if (c.select) {
            EXPECT_EQ(prompter.entries[1].buttons, Prompter::Buttons::YesNoDefaultNo);
        }
        // No deletion: the windows that were open come back.
        EXPECT_EQ(workspace->calls.contains("RestoreOpenWindows"), c.select && !c.deleted);
        EXPECT_EQ(Count("ORGS", "100-0001"), c.deleted ? 0 : 1);
        EXPECT_EQ(Count("NAMELIST", "100-0001"), c.deleted ? 0 : 1);
        EXPECT_EQ(workspace->calls.contains("CloseCommittee"), c.deleted);
        // Deleting the current committee leaves no current filer id; giving up keeps the old one.
        EXPECT_EQ(dm->Opt().CurrentFilerId(), c.deleted ? QString() : QString("100-0001"));
    }
    // The calls are cleared at the start of each pass, so this is the end of the pass that
    // deleted: the caption is updated last.
    EXPECT_EQ(workspace->calls.last(), "UpdateCaption");
    EXPECT_EQ(Count("ORGS", "200-0001"), 1);
}

TEST_F(CommitteeMenuCommandsTest, CorrectFilerIdAsksAgainUntilTheNumberIsFree) {
    AddCommittee("100-0001", "ZEBRA PAC");
    AddCommittee("200-0001", "ACME PAC");
    OpenCommittee("100-0001");
    // Three answers for a single Run(): an empty entry gives "Filerid is required.", 200-0001 is
    // taken, and 300-0001 is accepted. The third window must still show the refused 200-0001,
    // while the second shows an empty field.
    EnterFilerId("");
    EnterFilerId("2000001", "-");
    EnterFilerId("3000001", "200-0001");
    Run("ChangeFilerid1");
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(prompter.Texts(),
              (QStringList{"Filerid is required.", "FilerID '200-0001' already exists."}));
    // The new number has to reach the names as well as the committee, or its names would be left
    // behind under the old id.
    EXPECT_EQ(Count("ORGS", "300-0001"), 1);
    EXPECT_EQ(Count("NAMELIST", "300-0001"), 1);
    EXPECT_EQ(Count("ORGS", "100-0001"), 0);
    EXPECT_EQ(dm->Opt().CurrentFilerId(), "300-0001");
    EXPECT_TRUE(workspace->calls.contains("OpenCommittee 300-0001"));

    // Cancel at the first entry changes nothing.
    prompter.entries.clear();
    dialogs.push_back([](QDialog& d) { Click(d, "CancelButton"); });
    Run("ChangeFilerid1");
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_EQ(Count("ORGS", "300-0001"), 1);
}

TEST_F(CommitteeMenuCommandsTest, ClearCommandsAskOfferTheBackupAndRefresh) {
    // The flags give what must follow from the answers. A declined backup (Yes, then No) still
    // clears, while one that was asked for and reports false clears nothing.
    struct Case {
        const char* item;
        std::deque<Prompter::Answer> answers;
        bool backup;
        bool cleared;
        bool namesGone;
        bool backupWritten = true;
    } cases[] = {
        {"ClearAllTransactions1", {Prompter::Answer::No}, false, false, false},
        {"ClearAllTransactions1",
         {Prompter::Answer::Yes, Prompter::Answer::Yes},
         true,
         true,
         false},
        {"ClearAllNamesTransactions1",
         {Prompter::Answer::Yes, Prompter::Answer::No},
         false,
         true,
         true},
        // A backup asked for and not written (cancelled or failed) stops both commands.
        {"ClearAllTransactions1",
         {Prompter::Answer::Yes, Prompter::Answer::Yes},
         true,
         false,
         false,
         false},
        {"ClearAllNamesTransactions1",
         {Prompter::Answer::Yes, Prompter::Answer::Yes},
         true,
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Each pass starts from the same rows. Transactions and names carry a committee's filer
        // id, so ORGS is emptied last.
        dm->Db().Execute("DELETE FROM TRANSACT");
        dm->Db().Execute("DELETE FROM NAMELIST");
        dm->Db().Execute("DELETE FROM ORGS");
        AddCommittee("100-0001", "ZEBRA PAC");
        // One transaction that uses name 1, the name AddCommittee has just stored, so both clear
        // commands have something to delete.
        dm->Db().Execute("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, "
                         "TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, DEBITACCOUNTID, "
                         "MODIFIED_DATE, MODIFIED_USER) VALUES ('100-0001', 1, ?, 1, ?, 100.0, "
                         "1, 100, 210, ?, 'USER')",
                         {dm->Db().DateTimeValue(QDateTime::currentDateTime()),
                          dm->Db().DateTimeValue(QDateTime(QDate(2018, 1, 5), QTime())),
                          dm->Db().DateTimeValue(QDateTime::currentDateTime())});
        OpenCommittee("100-0001");
        prompter.entries.clear();
        prompter.answers = c.answers;
        workspace->calls.clear();
        // Must be set before Run(), since the backup function reads it when the command calls it.
        backupWritten = c.backupWritten;
        Run(c.item);
        const bool names = QString(c.item) == "ClearAllNamesTransactions1";
        // With one row of each kind the texts use the singular. The names are mentioned only by
        // the command that deletes them.
        const QString what = names ? "1 transaction and 1 name" : "1 transaction";
        QStringList texts{kClear + "\r\rZEBRA PAC (Filer ID 100-0001): " + what +
                          " will be deleted."};
        // A second answer is scripted exactly when the first is Yes, and only then is the backup
        // offered.
        if (c.answers.size() > 1)
            texts << kBackup;
        EXPECT_EQ(prompter.Texts(), texts);
        EXPECT_EQ(prompter.entries[0].buttons, Prompter::Buttons::YesNoDefaultNo);
        // The status bar says what went.
        EXPECT_EQ(workspace->status,
                  c.cleared ? QStringList{"Deleted " + what + " of ZEBRA PAC (Filer ID 100-0001)."}
                            : QStringList());
        // Reset here, because the status texts are not among the things cleared at the start of a
        // pass.
        workspace->status.clear();
        EXPECT_EQ(workspace->calls.contains("Backup"), c.backup);
        // The views are refreshed only if rows were deleted; a refusal or an unwritten backup
        // leaves them alone.
        EXPECT_EQ(workspace->calls.contains("RefreshViews"), c.cleared);
        EXPECT_EQ(Count("TRANSACT", "100-0001"), c.cleared ? 0 : 1);
        EXPECT_EQ(Count("NAMELIST", "100-0001"), c.namesGone ? 0 : 1);
        // Either command leaves the committee itself in place.
        EXPECT_EQ(Count("ORGS", "100-0001"), 1);
    }
}

TEST_F(CommitteeMenuCommandsTest, NewCommitteeFromThePropertiesWindowBecomesCurrent) {
    dialogs.push_back([](QDialog& dialog) {
        auto& form = dynamic_cast<CommitteePropertiesForm&>(dialog);
        EXPECT_TRUE(form.Logic().IsNewRecord());
        // Types into the control itself, so the window's own formatting is tested too. A missing
        // control ends only this helper, not the test.
        auto type = [&](const char* column, const QString& text) {
            auto* edit = qobject_cast<QLineEdit*>(form.Control(QString::fromLatin1(column)));
            ASSERT_NE(edit, nullptr) << column;
            QTest::keyClicks(edit, text);
        };
        // Typed without the dash and expected below as 444-0001.
        type("FILERID", "4440001");
        auto* types = qobject_cast<QComboBox*>(form.Control("COMMITTEETYPEID"));
        // Picks the type by its stored number and not by its text or position in the box.
        types->setCurrentIndex(types->findData(2));
        type("NAME", "new pac");
        type("ADDRESS1", "9 oak st");
        type("CITY", "mesa");
        type("ZIP", "85201");
        type("CHNAME", "lee, pat");
        type("TRNAME", "doe, jo");
        Click(dialog, "FinishButton");
    });
    Run("NewOrganizationMenu");
    // Any refusal by the window would have left a message here, so this also shows that the entry
    // was accepted at the first attempt.
    EXPECT_TRUE(prompter.entries.empty()) << qPrintable(prompter.Texts().join(" | "));
    EXPECT_EQ(Count("ORGS", "444-0001"), 1);
    // Unlike opening a committee, no SaveOpenWindows comes first.
    EXPECT_EQ(workspace->calls,
              (QStringList{"CloseAllWindows", "OpenCommittee 444-0001", "RestoreOpenWindows"}));

    // The properties of the open committee; the menus and title follow what was saved.
    workspace->calls.clear();
    dialogs.push_back([](QDialog& dialog) {
        auto& form = dynamic_cast<CommitteePropertiesForm&>(dialog);
        EXPECT_FALSE(form.Logic().IsNewRecord());
        // The filer id of an existing committee is locked in this window; the ChangeFilerid1
        // command is what changes it.
        EXPECT_FALSE(form.Control("FILERID")->isEnabled());
        Click(dialog, "CancelButton");
    });
    Run("OrganizationInfoMenu");
    // Both calls are made although the window was cancelled, so they do not depend on a save.
    EXPECT_EQ(workspace->calls, (QStringList{"ApplyMenuState", "UpdateCaption"}));
}

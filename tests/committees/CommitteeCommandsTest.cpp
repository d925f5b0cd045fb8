/*
 * Runs the committee commands on a test database and checks what they ask, what they do to the
 * main window and which rows they leave. FakeHost plays the window: it records calls in order and
 * answers dialogs with values the test has set, while the prompter does the same for message
 * boxes. A typical test adds rows, calls Open to make a committee current, runs one command and
 * compares the texts, the calls and the row counts. The store is shared by test and commands, so
 * its current committee shows the effect of a command.
 */
#include "committees/CommitteeCommands.h"
#include "CommitteeFixture.h"
#include "committees/Committee.h"
#include "committees/CommitteeHost.h"
#include "committees/CommitteeSelect.h"
#include "datastore/Procedures.h"

#include <deque>

namespace {
// Records what the commands ask of the main window, and answers its dialogs from a script.
class FakeHost : public CommitteeHost {
public:
    // Not recorded, so the expected call lists do not show how often the commands ask this.
    bool HasDocumentWindows() override { return windowsOpen; }
    void CloseAllWindows() override { calls << "CloseAllWindows"; }
    void SaveWindowLayout() override { calls << "SaveWindowLayout"; }
    void RestoreWindowLayout() override { calls << "RestoreWindowLayout"; }
    void SelectCommittee(const QString& filerId) override { calls << "Select " + filerId; }
    void CloseCommittee() override { calls << "CloseCommittee"; }
    void RefreshTitle() override { calls << "RefreshTitle"; }
    void RefreshViews() override { calls << "RefreshViews"; }
    // The call is recorded even when the answer is false, so a test can tell a failed backup from
    // one never asked for.
    bool Backup() override {
        calls << "Backup";
        return backupWritten;
    }
    void Log(const QString& message) override { logLines << message; }
    // Gives back an id without writing a committee; a test that needs the row adds it itself.
    std::optional<QString> NewCommitteeProperties() override {
        calls << "Properties";
        return newCommittee;
    }
    std::optional<QString> ChooseCommittee() override {
        calls << "Choose";
        return chosen;
    }
    // Hands out the entries from first to last. An empty queue counts as Cancel, which also ends a
    // command that asks again after each refused entry.
    std::optional<QString> AskNewFilerId() override {
        calls << "AskNewFilerId";
        if (entries.empty())
            return std::nullopt;
        QString e = entries.front();
        entries.pop_front();
        return e;
    }

    bool windowsOpen = false;
    bool backupWritten = true;
    // Both start without a value, which stands for Cancel in the dialog.
    std::optional<QString> newCommittee, chosen;
    std::deque<QString> entries;
    QStringList calls;
    // Kept apart from `calls`, so that logging does not disturb the order checks.
    QStringList logLines;
};
} // namespace

class CommitteeCommandsTest : public CommitteeFixture {
protected:
    void Open(const QString& filerId) {
        // AddCommittee writes through a store of its own, so this one has to read the rows before
        // it can select one.
        store.Reload();
        ASSERT_TRUE(store.SetCurrent(filerId));
    }
    // Names and transactions that must follow their committee.
    void AddData(const QString& filerId) {
        // Gives two names and one transaction; the tests below rely on these counts, also in the
        // message texts.
        InsertName(filerId, 1, 1, "SMITH, ANN");
        InsertName(filerId, 2, 4, "ACME PRINTING");
        AddTransaction(filerId, 1, "NAMEID", 1);
    }
    int Rows(const QString& table, const QString& filerId) {
        // A table name cannot be a bound parameter, so it is joined into the SQL; the id is bound.
        return Count("SELECT count(*) FROM " + table + " WHERE FILERID = ?", {filerId});
    }

    // Built while the database is still closed, since SetUp opens it later; Open fills the store.
    // It is declared before `commands`, which takes it and the host by reference.
    CommitteeStore store{db};
    FakeHost host;
    CommitteeCommands commands{store, prompter, host};
};

// Only the seven digits without a dash are changed, 1234567 to 123-4567. An id that has the dash,
// or is too short as 123 is, stays as it was.
TEST_F(CommitteeCommandsTest, StartUpFormatCorrection) {
    struct Case {
        const char* id;
        const char* expected; // the current committee afterwards
    } cases[] = {{"1234567", "123-4567"}, {"123-4567", "123-4567"}, {"123", "123"}};
    for (const Case& c : cases) {
        AddCommittee(c.id);
        AddData(c.id);
        Open(c.id);
        commands.CorrectFilerIdFormat();
        EXPECT_EQ(store.CurrentFilerId(), c.expected);
        EXPECT_TRUE(FilerIdExists(db, c.expected));
        EXPECT_EQ(Rows("NAMELIST", c.expected), 2) << c.id;
        EXPECT_EQ(Rows("TRANSACT", c.expected), 1) << c.id;
        // Clears the way for the next case, which adds 123-4567 again.
        Procedures::DeleteFilerID(db, c.expected);
    }
    EXPECT_TRUE(prompter.entries.empty());
    // The calls of all three cases add up in this list, so a single round shows that the two
    // unchanged ids did not touch the window.
    EXPECT_EQ(host.calls,
              (QStringList{"CloseCommittee", "Select 123-4567", "RestoreWindowLayout"}));
}

TEST_F(CommitteeCommandsTest, StartUpCorrectionBlockedWhenTheDashedIdExists) {
    AddCommittee("1234567");
    AddCommittee("123-4567");
    Open("1234567");
    commands.CorrectFilerIdFormat();
    EXPECT_EQ(prompter.Texts(),
              QStringList{"Attempt to correct format of Filerid '1234567' to include dash in 4th "
                          "postion but that id already exists: '123-4567'"});
    EXPECT_TRUE(FilerIdExists(db, "1234567"));
    EXPECT_EQ(store.CurrentFilerId(), "1234567");
    // The clash is found before the committee is closed, so the window is left alone.
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(CommitteeCommandsTest, CorrectFilerIdRefusesBadEntriesAndCarriesNamesAndTransactions) {
    AddCommittee("111-1111");
    AddCommittee("222-2222");
    AddData("111-1111");
    Open("111-1111");
    // The blank mask counts as no entry, the second id is taken, and the third is accepted. Each
    // refusal gives one message and asks again.
    host.entries = {"   -    ", "222-2222", "333-3333"};
    EXPECT_TRUE(commands.CorrectFilerId());
    EXPECT_EQ(prompter.Texts(),
              (QStringList{"Filerid is required.", "FilerID '222-2222' already exists."}));
    EXPECT_FALSE(FilerIdExists(db, "111-1111"));
    EXPECT_EQ(Rows("NAMELIST", "333-3333"), 2);
    EXPECT_EQ(Rows("TRANSACT", "333-3333"), 1);
    // Counts cannot be negative, so a sum of 0 proves that both tables are empty for the old id.
    EXPECT_EQ(Rows("NAMELIST", "111-1111") + Rows("TRANSACT", "111-1111"), 0);
    EXPECT_EQ(Rows("NAMELIST", "222-2222"), 0);
    EXPECT_EQ(store.CurrentFilerId(), "333-3333");
    // Skips the three AskNewFilerId calls, one for each entry.
    EXPECT_EQ(host.calls.mid(3),
              (QStringList{"CloseCommittee", "Select 333-3333", "RestoreWindowLayout"}));
}

TEST_F(CommitteeCommandsTest, CorrectFilerIdTakenIsRefusedBeforeAnythingChanges) {
    AddCommittee("111-1111");
    AddCommittee("222-2222");
    AddData("111-1111");
    Open("111-1111");
    // Typed without the dash, yet refused as 222-2222: the entry is brought to the dashed form
    // before it is compared. The queue is then empty, so the second question is cancelled and the
    // command returns false.
    host.entries = {"2222222"};
    EXPECT_FALSE(commands.CorrectFilerId());
    EXPECT_EQ(prompter.Texts(), QStringList{"FilerID '222-2222' already exists."});
    EXPECT_EQ(host.calls, (QStringList{"AskNewFilerId", "AskNewFilerId"}));
    EXPECT_EQ(Rows("NAMELIST", "111-1111"), 2);
    EXPECT_EQ(store.CurrentFilerId(), "111-1111");
}

TEST_F(CommitteeCommandsTest, RenumberFailureLeavesTheCommitteeOpen) {
    AddCommittee("111-1111");
    Open("111-1111");
    // The store still holds 111-1111 as current, so the failure shows up only when the database is
    // written.
    db.Execute("DELETE FROM ORGS"); // another workstation removed it meanwhile
    EXPECT_FALSE(commands.Renumber("333-3333"));
    EXPECT_EQ(prompter.Texts(), QStringList{"Error changing number"});
    // The message leaves the reason out; the log keeps it.
    EXPECT_EQ(host.logLines,
              QStringList{"Error changing number Committee not renumbered: 111-1111"});
    EXPECT_FALSE(FilerIdExists(db, "333-3333"));
    // CloseCommittee is not among the calls, so a failed renumbering leaves the user's windows as
    // they were.
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(CommitteeCommandsTest, DeletingTheOpenCommitteeClosesItFirst) {
    AddCommittee("111-1111", 2, "FRIENDS OF PARKS");
    AddCommittee("222-2222", 2, "OTHER");
    AddData("111-1111");
    AddData("222-2222");
    Open("111-1111");
    host.windowsOpen = true;
    host.chosen = "111-1111";
    // Ok goes to the question about closing the windows and Yes to the one about deleting. The
    // third text only reports the result.
    prompter.answers = {Prompter::Answer::Ok, Prompter::Answer::Yes};
    EXPECT_TRUE(commands.DeleteCommittee());
    EXPECT_EQ(
        prompter.Texts(),
        (QStringList{"Changing organizations will close all windows and close committee. Do "
                     "you want to continue ?",
                     "Are you SURE you want to delete this committee.  THIS IS UNRECOVERABLE "
                     "!!\r\rFRIENDS OF PARKS (Filer ID 111-1111)\r1 transaction and 2 names will "
                     "be deleted.",
                     "Deleted organization\r\nFRIENDS OF PARKS ('111-1111')."}));
    // The layout is saved while the windows are still open; after CloseAllWindows there would be
    // nothing left to record.
    EXPECT_EQ(host.calls, (QStringList{"SaveWindowLayout", "CloseAllWindows", "Choose",
                                       "CloseCommittee", "RefreshTitle"}));
    EXPECT_TRUE(store.CurrentFilerId().isEmpty());
    EXPECT_EQ(
        Rows("ORGS", "111-1111") + Rows("NAMELIST", "111-1111") + Rows("TRANSACT", "111-1111"), 0);
    // The other committee has the same name and transaction ids, so this shows that the deletion
    // goes by filer id.
    EXPECT_EQ(Rows("NAMELIST", "222-2222"), 2);
    // The test does not reload the store after the command, so the command itself has to bring the
    // list up to date.
    EXPECT_EQ(store.Rows().size(), 1u);
}

TEST_F(CommitteeCommandsTest, DeleteStopsOnEachNo) {
    AddCommittee("111-1111");
    Open("111-1111");
    host.chosen = "111-1111";
    EXPECT_FALSE(commands.DeleteCommittee()); // the safe answer to the one question
    // With windows open the question about closing them comes first, and the unscripted answer
    // stops the command there.
    host.windowsOpen = true;
    EXPECT_FALSE(commands.DeleteCommittee());
    EXPECT_TRUE(FilerIdExists(db, "111-1111"));
    EXPECT_EQ(store.CurrentFilerId(), "111-1111");
    EXPECT_FALSE(host.calls.contains("CloseCommittee"));
    db.Execute("DELETE FROM ORGS");
    store.Reload();
    // Drops the questions asked so far, so the list below holds only what is said when no
    // committee exists. The windows still count as open, yet no question about them appears: the
    // empty list is noticed first.
    prompter.entries.clear();
    commands.DeleteCommittee();
    commands.OpenCommittee();
    EXPECT_EQ(prompter.Texts(),
              (QStringList{"No organizations exist.",
                           "No organizations exist.\r\nDo you want to create one ?"}));
}

TEST_F(CommitteeCommandsTest, NewAndOpenSelectTheCommittee) {
    host.windowsOpen = true;
    host.newCommittee = "444-4444";
    commands.NewCommittee(); // Cancel to the question
    EXPECT_TRUE(host.calls.isEmpty());
    prompter.answers = {Prompter::Answer::Ok};
    // Stands in for the properties dialog, which FakeHost does not run. The test does not reload
    // the store, so the command must make the new row known before selecting it.
    AddCommittee("444-4444");
    commands.NewCommittee();
    // No layout is saved here, where no committee was open; with 444-4444 open, the call appears
    // in the list further down.
    EXPECT_EQ(host.calls, (QStringList{"CloseAllWindows", "Properties", "Select 444-4444",
                                       "RestoreWindowLayout"}));
    EXPECT_EQ(store.CurrentFilerId(), "444-4444");
    host.calls.clear();
    // Cancel in the list: the windows are closed by then, but the committee stays current.
    host.chosen = std::nullopt;
    commands.OpenCommittee();
    EXPECT_EQ(store.CurrentFilerId(), "444-4444");
    EXPECT_EQ(host.calls, (QStringList{"SaveWindowLayout", "CloseAllWindows", "Choose"}));
}

TEST_F(CommitteeCommandsTest, ClearCommandsAskOfferBackupAndKeepTheCommittee) {
    AddCommittee("111-1111");
    AddData("111-1111");
    Open("111-1111");
    EXPECT_FALSE(commands.ClearAllTransactions()); // No
    EXPECT_EQ(Rows("TRANSACT", "111-1111"), 1);

    // The first Yes confirms the clearing, the second asks for the backup.
    prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes};
    EXPECT_TRUE(commands.ClearAllTransactions());
    EXPECT_EQ(Rows("TRANSACT", "111-1111"), 0);
    EXPECT_EQ(Rows("NAMELIST", "111-1111"), 2);
    EXPECT_EQ(host.calls, (QStringList{"Backup", "RefreshViews"}));

    // Declining the backup does not stop the clearing, unlike a backup that was asked for and
    // failed.
    prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::No};
    EXPECT_TRUE(commands.ClearAllNamesAndTransactions());
    EXPECT_EQ(Rows("NAMELIST", "111-1111"), 0);
    EXPECT_TRUE(FilerIdExists(db, "111-1111"));
    // The list runs on from the first clearing, so the one added RefreshViews shows that no second
    // backup was made.
    EXPECT_EQ(host.calls, (QStringList{"Backup", "RefreshViews", "RefreshViews"}));
    const QString ask = "This will delete all transactions from the current committee.\rAre you "
                        "sure?\r\rFRIENDS OF PARKS (Filer ID 111-1111): ";
    const QString one = ask + "1 transaction will be deleted.";
    const QString backup = "We recommend that you backup your data prior to this operation.\rWould "
                           "you like to backup your data now?";
    // The first text appears twice because the first attempt ended at that question. The last
    // count is 0 transactions, since the second attempt had already removed the only one.
    EXPECT_EQ(prompter.Texts(),
              (QStringList{one, one, backup, ask + "0 transactions and 2 names will be deleted.",
                           backup}));
}

TEST_F(CommitteeCommandsTest, ClearCommandsStopWhenTheBackupAskedForWasNotWritten) {
    AddCommittee("111-1111");
    AddData("111-1111");
    Open("111-1111");
    host.backupWritten = false;
    for (bool names : {false, true}) {
        SCOPED_TRACE(names);
        // Emptied for each command, so that the check below sees one pass only.
        host.calls.clear();
        prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes};
        EXPECT_FALSE(names ? commands.ClearAllNamesAndTransactions()
                           : commands.ClearAllTransactions());
        // Neither RefreshViews nor a deletion follows the failed backup, so the same rows serve
        // the second pass.
        EXPECT_EQ(host.calls, QStringList{"Backup"});
        EXPECT_EQ(Rows("TRANSACT", "111-1111"), 1);
        EXPECT_EQ(Rows("NAMELIST", "111-1111"), 2);
    }
    EXPECT_EQ(host.logLines.last(), "No backup was written; nothing was cleared.");
}

TEST_F(CommitteeCommandsTest, SelectListSortsByNameAndKeepsTheSelection) {
    AddCommittee("300-0000", 2, "BETA");
    AddCommittee("100-0000", 2, "GAMMA");
    AddCommittee("200-0000", 2, "ALPHA");
    CommitteeSelect select(db, "100-0000");
    auto ids = [&] {
        QStringList out;
        for (const auto& r : select.Rows())
            out << r.filerId;
        return out;
    };
    // By name the order is ALPHA, BETA, GAMMA, which puts the selected 100-0000 last, at index 2.
    EXPECT_EQ(ids(), (QStringList{"200-0000", "300-0000", "100-0000"}));
    EXPECT_EQ(select.SelectedIndex(), 2);
    // The list is already sorted by name, so a click on that heading turns the order round.
    select.ClickHeading(CommitteeSelect::Column::Name);
    EXPECT_EQ(ids(), (QStringList{"100-0000", "300-0000", "200-0000"}));
    // A click on another heading starts in ascending order again.
    select.ClickHeading(CommitteeSelect::Column::FilerId);
    EXPECT_EQ(ids(), (QStringList{"100-0000", "200-0000", "300-0000"}));
    // The selection follows the id and not the position: its index has gone from 2 to 0.
    EXPECT_EQ(select.SelectedFilerId(), "100-0000");
    EXPECT_EQ(select.SelectedIndex(), 0);
    EXPECT_EQ(CommitteeSelect::ColumnTitle(CommitteeSelect::Column::FilerId), "ID#");
}

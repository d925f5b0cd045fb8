/*
 * Drives the backup, restore, import and filter windows with scripted answers in place of a user.
 * The fixture installs the menu commands with a file chooser that records each request in dialogs
 * and answers from choices, while the prompter takes its answers from a list the test sets
 * beforehand. Tests then press the real buttons by object name and check the database, the status
 * calls, the log and the last message shown. Answers are used up in order, so each test sets them
 * just before the step that asks.
 */
#include "interchange/DataModuleFixture.h"
#include "interchange/ui/FileDialogs.h"
#include "interchange/ui/FilterSortForm.h"
#include "interchange/ui/ImportDelimitedForm.h"
#include "interchange/ui/InterchangeCommands.h"
#include "interchange/ui/QuestionForm.h"
#include "widgets/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class InterchangeWindowsTest : public DataModuleTest {
protected:
    // The base SetUp comes first because dm and workspace, used here, belong to it.
    void SetUp() override {
        DataModuleTest::SetUp();
        dm->Opt().SetCurrentFilerId("100-0001");
        commands = std::make_unique<InterchangeCommands>(*dm, *workspace);
        commands->SetChooseFile([this](const FileDialogs::Request& request) {
            // Recorded before the answer is known, so a cancelled dialog is in the list too.
            dialogs << request;
            return NextChoice();
        });
        commands->Install();
    }

    // findChild gives null when no child has the name. That lets a test check that a button is
    // absent, but a click through the result needs the button to exist.
    static QPushButton* Button(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(name);
    }

    std::unique_ptr<InterchangeCommands> commands;
    QList<FileDialogs::Request> dialogs;
};

TEST_F(InterchangeWindowsTest, TheMenuCommandsAndTheBackupHookAreInstalled) {
    for (const char* item : {"Backup1", "RestoreData1", "Export1", "ContributorswithTotals1",
                             "ExportFiltered1", "Import1"})
        EXPECT_TRUE(workspace->commands.contains(item)) << item;
    ASSERT_TRUE(workspace->hooks.backup);

    // The hook answers whether a file was written; the menu command also restarts the
    // close-time reminder's count, written or not.
    EXPECT_FALSE(workspace->hooks.backup()); // cancelled
    // Any count but 0 would do: it makes the reset to 0 visible.
    dm->Opt().SetBackupCount(7);
    // One choice is queued, so the first Backup1 writes the file and the second, further down,
    // finds none left and counts as cancelled.
    choices = {data.File("civdata.qbk")};
    workspace->commands["Backup1"]();
    EXPECT_EQ(dm->Opt().BackupCount(), 0);
    EXPECT_TRUE(QFile::exists(data.File("civdata.qbk")));
    EXPECT_TRUE(workspace->calls.contains("Status Backing up Civora Data"));
    EXPECT_EQ(dialogs.last().title, "Backup data file");
    EXPECT_EQ(dialogs.last().defaultSuffix, "qbk");
    EXPECT_FALSE(dialogs.last().confirmOverwrite); // the backup asks its own question
    dm->Opt().SetBackupCount(7);
    workspace->commands["Backup1"](); // cancelled
    EXPECT_EQ(dm->Opt().BackupCount(), 0);
    EXPECT_TRUE(workspace->hooks.backup() == false);
}

// The backup is taken while the committee still has its first name, and the name is changed
// afterwards. Reading ORGS then tells whether a restore took place: CHANGED means it did not.
TEST_F(InterchangeWindowsTest, ABackupFileTheProgramIsOpenedWithIsOfferedForRestore) {
    choices = {data.File("opened.qbk")};
    prompter.answers = {Prompter::Answer::No}; // no backup first
    ASSERT_TRUE(commands->Backup());
    dm->Db().Execute(QStringLiteral("UPDATE ORGS SET NAME = 'CHANGED'"));
    // Backup asked for a file too. Clearing the list leaves only what RestoreFrom asks, which must
    // be nothing.
    dialogs.clear();
    const QString name = QStringLiteral("SELECT NAME FROM ORGS");

    // Declined: nothing is restored.
    prompter.answers = {Prompter::Answer::No};
    EXPECT_FALSE(commands->RestoreFrom(data.File("opened.qbk")));
    EXPECT_EQ(dm->Db().TextColumn(name), QStringList{"CHANGED"});

    // Accepted, without a backup: the file is restored with no file dialog.
    prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::No};
    // The two answers go in order: Yes to the restore, No to a backup before it.
    EXPECT_TRUE(commands->RestoreFrom(data.File("opened.qbk")));
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(dm->Db().TextColumn(name), QStringList{"FRIENDS OF 100-0001"});
}

// The first element is the program's own name and is passed over, as is whatever starts with a
// dash, "--" included. The first remaining argument wins, so x.qbk is ignored, and a file URL
// becomes a plain path with %20 turned back into a space.
TEST_F(InterchangeWindowsTest, TheBackupFileArgumentIsTheFirstThatIsNoOption) {
    using C = InterchangeCommands;
    EXPECT_EQ(C::BackupFileArgument({"civdesk"}), std::nullopt);
    EXPECT_EQ(C::BackupFileArgument({"civdesk", "-reverse"}), std::nullopt);
    EXPECT_EQ(C::BackupFileArgument({"civdesk", "/home/t/a b.qbk", "x.qbk"}), "/home/t/a b.qbk");
    EXPECT_EQ(C::BackupFileArgument({"civdesk", "file:///home/t/a%20b.qbk"}), "/home/t/a b.qbk");
    EXPECT_EQ(C::BackupFileArgument({"civdesk", "--", "rel.qbk"}), "rel.qbk");
}

TEST_F(InterchangeWindowsTest, FileDialogsStartAtHomeForWindowsPathsAndBareNames) {
    EXPECT_EQ(FileDialogs::InitialPath("C:\\"), QDir::homePath());
    EXPECT_EQ(FileDialogs::InitialPath("C:\\Data\\civdata.qbk"),
              QDir::home().filePath("civdata.qbk"));
    EXPECT_EQ(FileDialogs::InitialPath("teskexport.txt"), QDir::home().filePath("teskexport.txt"));
    EXPECT_EQ(FileDialogs::InitialPath("/srv/b/civdata.qbk"), "/srv/b/civdata.qbk");
    // The filter text is pairs of caption and pattern parted by bars. The upper-case pattern joins
    // the lower-case one, so both spellings of the extension are listed.
    EXPECT_EQ(FileDialogs::QtFilter("Civora Backup (*.qbk)|*.QBK|All Files (*.*)|*.*"),
              "Civora Backup (*.qbk *.QBK);;All Files (*)");
}

TEST_F(InterchangeWindowsTest, TheQuestionWindowShowsTheChosenButtonsAndItsCloseBoxSaysNo) {
    QuestionForm some("Replace?", QuestionForm::Yes | QuestionForm::No);
    some.show();
    EXPECT_TRUE(Button(some, "YesButton"));
    EXPECT_TRUE(Button(some, "NoButton"));
    EXPECT_FALSE(Button(some, "YesToAllButton"));
    // Cancel is present although the flags passed did not ask for it.
    EXPECT_TRUE(Button(some, "CancelButton"));
    EXPECT_EQ(some.windowTitle(), "Question");

    // These numbers are the window's results. Qt's own codes for Rejected and Accepted are also 0
    // and 1, so a caller must compare with the named results and not read 1 as consent.
    const std::pair<const char*, int> buttons[] = {{"YesButton", 0},
                                                   {"NoButton", 1},
                                                   {"YesToAllButton", 2},
                                                   {"NoToAllButton", 3},
                                                   {"CancelButton", 4}};
    for (const auto& [name, result] : buttons) {
        // A new window for each button, since a click ends it. The carriage return in the text
        // must come out as a line feed.
        QuestionForm form("A\rB", QuestionForm::All);
        form.show();
        Button(form, name)->click();
        EXPECT_EQ(form.result(), result) << name;
        EXPECT_EQ(form.Message(), "A\nB");
    }
    // Nothing is replaced by the close box: No where No is offered, else Cancel.
    QuestionForm closed("Replace?", QuestionForm::All);
    closed.show();
    closed.close();
    EXPECT_EQ(closed.result(), QuestionForm::ResultNo);
    // With No as the default button, pressing Enter replaces nothing.
    EXPECT_TRUE(Button(closed, "NoButton")->isDefault());
    EXPECT_FALSE(Button(closed, "YesButton")->isDefault());
    QuestionForm yesOnly("Replace?", QuestionForm::Yes);
    yesOnly.show();
    yesOnly.close();
    EXPECT_EQ(yesOnly.result(), QuestionForm::ResultCancel);
}

// DONOR 1, PAT is already in the database with another address, so the import has to ask about
// that row; NEW, NAME is simply added. The same file is run twice, first cancelled at the question
// and then answered with Yes.
TEST_F(InterchangeWindowsTest, TheImportWindowRunsTheImportAndAsksThroughTheQuestionWindow) {
    QFile f(data.File("names.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\r\n"
            "I\tDONOR 1, PAT\t9 NEW ST\tMESA\tAZ\t85201\r\n"
            "I\tNEW, NAME\t1 RD\tMESA\tAZ\t85201\r\n");
    f.close();
    ImportDelimitedForm form(*dm, [] { return true; });
    form.show();
    EXPECT_EQ(form.windowTitle(), "Import Tab Delimited Names File");
    EXPECT_FALSE(Button(form, "CancelButton")->isEnabled());
    form.SetChooseFile([&](const QString&) { return std::optional<QString>(f.fileName()); });
    Button(form, "BrowseButton")->click();

    QString asked;
    // This runs inside the click on ImportButton below, which is why the buttons can be checked in
    // their running state.
    form.SetQuestionRunner([&](QuestionForm& q) {
        asked = q.Message();
        // While the import runs only Cancel can be pressed.
        EXPECT_TRUE(Button(form, "CancelButton")->isEnabled());
        EXPECT_FALSE(Button(form, "ImportButton")->isEnabled());
        EXPECT_FALSE(Button(form, "CloseButton")->isEnabled());
        q.show();
        Button(q, "CancelButton")->click();
        return q.result();
    });
    prompter.answers = {Prompter::Answer::No}; // no backup
    Button(form, "ImportButton")->click();
    // The question shows the address already stored, not the one from the file.
    EXPECT_TRUE(asked.startsWith("DONOR 1, PAT\n2 ELM ST\n\nTUCSON, AZ  85702-0000\n"));
    EXPECT_EQ(form.MessageText(), "Import Cancelled.");
    EXPECT_TRUE(Button(form, "ImportButton")->isEnabled());
    EXPECT_FALSE(Button(form, "CancelButton")->isEnabled());
    // Cancelling at the question leaves the stored address as it was.
    EXPECT_EQ(
        dm->Db().Scalar("SELECT ADDRESS1 FROM NAMELIST WHERE NAME = 'DONOR 1, PAT'").toString(),
        "2 ELM ST");
    EXPECT_EQ(prompter.Texts().last(), "Log saved to file: " + dm->LogFolder() + "Import.log");

    form.SetQuestionRunner([](QuestionForm& q) {
        q.show();
        Button(q, "YesButton")->click();
        return q.result();
    });
    prompter.answers = {Prompter::Answer::No};
    Button(form, "ImportButton")->click();
    EXPECT_EQ(form.MessageText(), "Import Complete.");
    EXPECT_TRUE(form.LogLines().contains("Updated name DONOR 1, PAT"));
    EXPECT_TRUE(form.LogLines().contains("Added name NEW, NAME"));
}

TEST_F(InterchangeWindowsTest, TheFilterSortWindowCollectsUpperCaseCriteriaAndSortFields) {
    // Stays empty until the form calls back, so it also proves that a refused export sent nothing.
    std::optional<FilterCriteria> exported;
    FilterSortForm form([&](const FilterCriteria& c) { exported = c; }, QDate(2020, 3, 4),
                        prompter);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Filter/Sort");
    QTest::keyClicks(form.findChild<QLineEdit*>("CityEdit"), "pho%");
    QTest::keyClicks(form.findChild<QLineEdit*>("MinimumEdit"), "100");

    // Each sort list is enabled only once the one before it has a real field chosen.
    auto* f1 = form.findChild<QComboBox*>("SortField1");
    auto* f2 = form.findChild<QComboBox*>("SortField2");
    auto* f3 = form.findChild<QComboBox*>("SortField3");
    EXPECT_EQ(f1->itemText(0), "<select field1>");
    EXPECT_FALSE(f2->isEnabled());
    f1->setCurrentText("CONTRIBUTION");
    EXPECT_TRUE(f2->isEnabled());
    f2->setCurrentText("NAME");
    EXPECT_TRUE(f3->isEnabled());
    f3->setCurrentText("ZIP");
    // ZIP is lost along with NAME, which is why the exported sort fields hold CONTRIBUTION alone.
    f2->setCurrentIndex(0); // the placeholder resets and disables the lists after it
    EXPECT_FALSE(f3->isEnabled());
    EXPECT_EQ(f3->currentIndex(), 0);

    auto* endCheck = form.findChild<QCheckBox*>("DateEndCheck");
    auto* endDate = form.findChild<DateField*>("DateEndDate");
    EXPECT_FALSE(endDate->isVisible());
    endCheck->setChecked(true);
    EXPECT_TRUE(endDate->isVisible());
    // The box starts with the date given to the constructor.
    EXPECT_EQ(endDate->Date(), QDate(2020, 3, 4));

    // A ticked date left empty is asked for; nothing is exported.
    endDate->clear();
    Button(form, "ExportButton")->click();
    EXPECT_FALSE(exported);
    EXPECT_EQ(prompter.Texts().last(), "Date must be entered");
    endDate->SetDate(QDate(2020, 3, 4));

    Button(form, "ExportButton")->click();
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->city, "PHO%");
    EXPECT_EQ(exported->minimum, "100");
    EXPECT_EQ(exported->sortFields, QStringList{"CONTRIBUTION"});
    EXPECT_EQ(exported->toDate, QDate(2020, 3, 4));
    // The start date was never ticked, so it is left out of the criteria.
    EXPECT_FALSE(exported->fromDate);
}

} // namespace

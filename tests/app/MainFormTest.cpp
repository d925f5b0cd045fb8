/*
 * Runs the main window through whole program lifetimes over a temporary settings file and
 * database: startup, opening and closing a committee, placement, splash, reminders, backup
 * questions and long operations. Start builds the data module and the window, and Finish closes
 * and destroys them, while files, prompter and hooks stay in the fixture; a second Start therefore
 * acts as the next run of the program. The day and the screen area are supplied by lambdas that
 * read fixture members, so a test can change them. Modal dialogs are answered by timers queued
 * before the command that opens them.
 */
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"
#include "support/TestDatabase.h"

#include "app/HelpViewer.h"
#include "app/LedgerPrintouts.h"
#include "app/MainForm.h"
#include "app/ReadMeForm.h"
#include "app/SplashForm.h"
#include "datastore/Dm.h"
#include "datastore/ui/PeriodWindows.h"
#include "interchange/BackupWriter.h"
#include "interchange/InteractiveRestore.h"
#include "ledger/ui/AccountsListForm.h"
#include "ledger/ui/LedgerWindows.h"
#include "reporting/ui/ReportPageStatus.h"
#include "reporting/ui/ReportWindows.h"
#include "shell/AppLock.h"
#include "shell/IniFile.h"
#include "shell/LogFile.h"
#include "shell/OptData.h"
#include "shell/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kFiler = QStringLiteral("123-4567");
const QString kName = QStringLiteral("FRIENDS OF PAT LEE");

// Keeps what outlives a run (files, prompter, hooks, clock, screen area) apart from what makes up
// a run (dm and form), so that a test can pair Start and Finish as often as it needs on the same
// data.
class MainFormTest : public ::testing::Test {
protected:
    // The connection is kept in db so that a test which deletes the settings file can write the
    // database's place back into it.
    void SetUp() override {
        db = ConfigureTestSettings(data.File("civdesk.ini"));
        // Most tests are about what happens without the splash; those about it turn it on.
        Ini().WriteBool(QStringLiteral("General"), QStringLiteral("ShowSplash"), false);
    }
    void TearDown() override {
        // The form is null when the test has already ended its last run itself; closing again
        // would then dereference null.
        if (form)
            Finish();
    }

    Dm::Options Options() {
        Dm::Options o = TestDmOptions(data);
        o.programFolder = program.path();
        // Reads now on each call, so assigning a new value in the middle of a run moves the
        // program's day.
        o.clock = [this] { return now; };
        return o;
    }

    // The day the program thinks it is; the shipped calendar holds it.
    QDateTime now{QDate(2026, 12, 17), QTime(10, 0)};

    // The screen area must be known before Startup, which places the window. The hooks are copied
    // in afterwards: a test sets hooks before Start, and later changes must go to
    // form->StartupHooks() instead. A failed assert in here returns to the test without stopping
    // it.
    void Start() {
        dm = std::make_unique<Dm>(prompter, Options());
        form = std::make_unique<MainForm>(*dm, prompter);
        form->SetAvailableArea([this] { return screenArea; });
        ASSERT_TRUE(form->Startup());
        form->StartupHooks() = hooks;
    }

    // Closes the window as the user would, then ends the run.
    void Finish() {
        // Closing comes first because the backup question, the limit check and the saving of the
        // placement happen there and need a live data module. The form goes before dm, which it
        // refers to.
        form->close();
        form.reset();
        dm.reset();
    }

    IniFile Ini() { return IniFile(data.File("civdesk.ini")); }

    // Needs a run in progress, as it writes through dm. With the defaults both report columns are
    // stored as NULL, and so is an invalid date.
    void AddCommittee(const QString& filerId, const QString& name, int type = 1,
                      const QVariant& genFlag = QVariant(), const QDate& genDate = QDate()) {
        Database& db = dm->Db();
        db.Execute(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, "
                                  "CITY, STATE, ZIP, CHNAME, TRNAME, GENREPORTFLAG, "
                                  "GENREPORTDATE, MODIFIED_DATE, MODIFIED_USER) VALUES "
                                  "(?, ?, ?, '1 MAIN ST', 'TUCSON', 'AZ', '85701', 'LEE, PAT', "
                                  "'DOE, JO', ?, ?, ?, 'USER')"),
                   {filerId, type, name, genFlag,
                    genDate.isValid() ? db.DateValue(genDate) : QVariant(),
                    db.DateTimeValue(QDateTime::currentDateTime())});
    }

    // The name must be that of an existing item, since the pointer is used unchecked.
    bool Enabled(const char* item) { return form->Action(QString::fromLatin1(item))->isEnabled(); }

    void WriteProgramFile(const QString& name, const QByteArray& content) {
        // Makes the folders in front of the name first, so a name such as help/index.html works in
        // the empty program folder.
        QDir(program.path()).mkpath(QFileInfo(program.filePath(name)).path());
        QFile f(program.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Counts by text, so other messages shown during the close don't disturb the result.
    int BackupQuestions() const {
        int n = 0;
        for (const auto& e : prompter.entries)
            if (e.text == MainFormLogic::BackupQuestion)
                ++n;
        return n;
    }

    TempDataDir data;
    ConnectionParams db;
    QTemporaryDir program;
    FakePrompter prompter;
    Workspace::Hooks hooks;
    QRect screenArea{0, 0, 1920, 1200};
    std::unique_ptr<Dm> dm;
    std::unique_ptr<MainForm> form;
};

// A child window of a kind that later subsystems supply.
QWidget* FakeChild(const QString& title) {
    auto* w = new QWidget;
    w->setWindowTitle(title);
    return w;
}

// Starts from no settings at all, so the file that SetUp wrote is removed, and with it the line
// that turned the splash off.
TEST_F(MainFormTest, FirstStartWithEmptySettingsHasNoCommittee) {
    QFile::remove(data.File("civdesk.ini"));
    // Only where the database is, which the settings must say on the server.
    if (TestOnPostgres())
        WriteTestSettings(data.File("civdesk.ini"), db);
    Start();
    EXPECT_EQ(form->windowTitle(), "Civora");
    for (const char* item : {"ListsMenu", "ActivitiesMenu", "ReportMenu", "OrganizationInfoMenu",
                             "CommitteeActivitiesMenuItem"})
        EXPECT_FALSE(Enabled(item)) << item;
    for (const char* item : {"FileMenu", "NewOrganizationMenu", "OpenOrganizationMenu",
                             "Preferences1", "WindowsMenu", "HelpMenu"})
        EXPECT_TRUE(Enabled(item)) << item;
    // Never placed: landscape, inside the screen's free area.
    EXPECT_GT(form->width(), form->height());
    EXPECT_TRUE(screenArea.contains(QRect(form->pos(), form->size())));
    EXPECT_FALSE(form->isMaximized());
    EXPECT_TRUE(form->Logic().Created());
    EXPECT_TRUE(dm->Opt().CurrentFilerId().isEmpty());
    // With an empty settings file the splash is on: it shows and waits for its timer.
    ASSERT_NE(form->Splash(), nullptr);
    // The timer is only inspected; the test ends without waiting out its 4000 ms.
    EXPECT_TRUE(form->SplashTimer().isActive());
    EXPECT_EQ(form->SplashTimer().interval(), 4000);
    EXPECT_TRUE(prompter.entries.empty());
}

// The message logged during startup is posted rather than run at once: the two hooks are called
// when events are next processed, in this order.
TEST_F(MainFormTest, StartupLogsTheDeferredMessageAndHoldsTheLockWhileRunning) {
    Start();
    EXPECT_TRUE(AppLock::IsHeld(data.Path()));
    QFile log(dm->Logger().CurrentFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Posting CheckforUpdates message."));

    QStringList ran;
    // Set on the form directly, since Start has already copied the fixture's hooks.
    form->StartupHooks().correctFilerId = [&] { ran << "filerid"; };
    form->StartupHooks().checkForUpdates = [&] { ran << "update"; };
    QApplication::processEvents();
    EXPECT_EQ(ran, (QStringList{"filerid", "update"}));
    QApplication::processEvents();
    EXPECT_EQ(ran.size(), 2); // once only

    // The lock must last exactly as long as the run, so it is looked at on both sides of the
    // close.
    Finish();
    EXPECT_FALSE(AppLock::IsHeld(data.Path()));
}

// Builds the two objects by hand because Start asserts that Startup succeeds, which is the
// opposite of what is wanted here.
TEST_F(MainFormTest, FatalStartupErrorIsShownAndEndsTheProgram) {
    SKIP_ON_POSTGRES("an unusable database folder is a file database's fault");
    Ini().WriteString(QStringLiteral("db"), QStringLiteral("path"),
                      data.File("no/such/folder/file.txt/"));
    // The configured path runs through "no". With a plain file of that name in place, the folders
    // below it can't be created.
    QFile blocker(data.File("no"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would be
    blocker.close();
    dm = std::make_unique<Dm>(prompter, Options());
    form = std::make_unique<MainForm>(*dm, prompter);
    EXPECT_FALSE(form->Startup());
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_TRUE(prompter.entries[0].text.startsWith("Error opening database \n"))
        << prompter.entries[0].text.toStdString();
    EXPECT_FALSE(form->Logic().Created());
    // Resetting the form here leaves it null, so TearDown doesn't run the normal close on a
    // program that never came up.
    form.reset();
    dm.reset();
}

// A failed upgrade step is reported through the application's error handler; the program
// goes on with what is in place.
TEST_F(MainFormTest, FailedUpgradeStepIsReportedAndStartupContinues) {
    Start();
    AddCommittee(kFiler, kName);
    ASSERT_TRUE(form->OpenCommittee(kFiler));
    // The oldest step adds accounts that a current database already holds.
    dm->Db().Execute(QStringLiteral("UPDATE GLOBALCONTROL SET DATABASEREVISION = 22"));
    // The lowered revision is in the database now, so the next start takes this database for an
    // old one and runs its upgrade steps.
    Finish();
    // Leaves only what the second start reports, which must be a single message.
    prompter.entries.clear();

    Start();
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries[0].text.startsWith("App Exception: "));
    QFile log(dm->Logger().CurrentFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(" App Exception: "));
    EXPECT_TRUE(form->Logic().Created());
    // The committee opened in the first run is open again, which shows that startup went on past
    // the failed step.
    EXPECT_EQ(form->windowTitle(), "Civora  Name: FRIENDS OF PAT LEE  Filerid: 123-4567");
}

TEST_F(MainFormTest, OpenAndCloseCommitteeDriveMenusCaptionAndCurrentCommittee) {
    Start();
    AddCommittee(kFiler, kName);

    // An empty and an unknown id are both refused by returning false, with caption and menus left
    // as they were.
    EXPECT_FALSE(form->OpenCommittee(QString()));
    EXPECT_FALSE(form->OpenCommittee(QStringLiteral("999-9999")));
    EXPECT_EQ(form->windowTitle(), "Civora");
    EXPECT_FALSE(Enabled("ListsMenu"));

    ASSERT_TRUE(form->OpenCommittee(kFiler));
    EXPECT_EQ(form->windowTitle(), "Civora  Name: FRIENDS OF PAT LEE  Filerid: 123-4567");
    EXPECT_EQ(dm->Opt().CurrentFilerId(), kFiler);
    for (const char* item : {"ListsMenu", "ActivitiesMenu", "ReportMenu", "OrganizationInfoMenu",
                             "Export1", "Accounts1"})
        EXPECT_TRUE(Enabled(item)) << item;
    // Stays off although a committee is open; AddCommittee gave it type 1.
    EXPECT_FALSE(Enabled("ConvertExploratoryMenuItem"));

    // A committee renamed elsewhere shows its new name once the caption is refreshed.
    dm->Db().Execute(QStringLiteral("UPDATE ORGS SET NAME = 'PAT LEE 2024' WHERE FILERID = ?"),
                     {kFiler});
    form->UpdateCaption();
    EXPECT_EQ(form->windowTitle(), "Civora  Name: PAT LEE 2024  Filerid: 123-4567");

    EXPECT_FALSE(form->OpenCommittee(QStringLiteral("555-0000"))); // leaves the open one
    EXPECT_EQ(dm->Opt().CurrentFilerId(), kFiler);

    // Closing must undo each effect of opening: the caption, the current id and the menu items.
    form->CloseCommittee();
    EXPECT_EQ(form->windowTitle(), "Civora");
    EXPECT_TRUE(dm->Opt().CurrentFilerId().isEmpty());
    EXPECT_FALSE(Enabled("ListsMenu"));
    EXPECT_FALSE(Enabled("OrganizationInfoMenu"));
}

// Covers three runs. The first stores the last committee's id, the second reopens it and has its
// row deleted underneath, and the third finds the id pointing at nothing and starts without a
// committee.
TEST_F(MainFormTest, LastCommitteeIsReopenedAndAVanishedOneLeavesNone) {
    Start();
    AddCommittee(kFiler, kName);
    ASSERT_TRUE(form->OpenCommittee(kFiler));
    Finish();
    EXPECT_EQ(Ini().ReadString("General", "LastOrg"), kFiler);

    Start();
    EXPECT_EQ(form->windowTitle(), "Civora  Name: FRIENDS OF PAT LEE  Filerid: 123-4567");
    EXPECT_TRUE(Enabled("ActivitiesMenu"));
    dm->Db().Execute(QStringLiteral("DELETE FROM ORGS WHERE FILERID = ?"), {kFiler});
    Finish();
    // Planted after the close, so that nothing the close does to this section can disturb it. The
    // next start must empty the section, since there is no committee to reopen windows for.
    Ini().WriteInteger("Restore", "TNamesListForm", 0);

    Start();
    EXPECT_EQ(form->windowTitle(), "Civora");
    EXPECT_FALSE(Enabled("ActivitiesMenu"));
    EXPECT_TRUE(Ini().ReadSectionValues("Restore").isEmpty());
}

// Starts a run with three window kinds registered. Their openers note "class:value" in opened and
// add an empty widget, so a test can read from that list which windows were restored, with what
// value and in what order.
class WindowListTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Start();
        // The flag says whether a class is saved with a running number, and the fallback is the
        // value to open with when the saved one can't be read as a number. The name is captured by
        // value, as the opener runs long after this lambda has returned.
        auto kind = [this](const char* cls, bool numbered, int fallback) {
            const QString name = QString::fromLatin1(cls);
            form->RegisterChildWindow({name, numbered, fallback, [this, name](int value) {
                                           opened << name + ":" + QString::number(value);
                                           form->AddChildWindow(FakeChild(name), name, value);
                                       }});
        };
        kind("TNamesListForm", false, 0);
        kind("TAccountsListForm", false, 0);
        kind("TRegisterForm", true, 100);
    }
    QStringList opened;
};

// Opens registers between other windows to show that the running number counts registers and not
// places in the list: account 400 is the fourth window but is saved as TRegisterForm1.
TEST_F(WindowListTest, OpenWindowsAreSavedInOrderWithRegistersNumbered) {
    form->AddChildWindow(FakeChild("Names"), "TNamesListForm");
    form->AddChildWindow(FakeChild("Cash"), "TRegisterForm", 100);
    form->AddChildWindow(FakeChild("Accounts"), "TAccountsListForm");
    form->AddChildWindow(FakeChild("Bills"), "TRegisterForm", 400);
    form->SaveOpenWindows();
    EXPECT_EQ(Ini().ReadSectionValues("Restore"),
              (QStringList{"TNamesListForm=0", "TRegisterForm0=100", "TAccountsListForm=0",
                           "TRegisterForm1=400"}));
    EXPECT_EQ(form->FindChildWindow("TRegisterForm", 400)->windowTitle(), "Bills");
    // Class and value must both match: a register is open, but not for account 500.
    EXPECT_EQ(form->FindChildWindow("TRegisterForm", 500), nullptr);

    // Emptied before the restore, so the four windows counted at the end can only come from it.
    form->CloseAllWindows();
    EXPECT_FALSE(form->HasChildWindows());

    form->RestoreOpenWindows();
    EXPECT_EQ(opened, (QStringList{"TNamesListForm:0", "TRegisterForm:100", "TAccountsListForm:0",
                                   "TRegisterForm:400"}));
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 4);
}

// The text "cash" is no number and becomes the registered fallback 100, while "700" is taken as it
// is. The class nobody registered is passed over, and the entries after and before it don't
// suffer.
TEST_F(WindowListTest, RegisterValueThatIsNotANumberOpensAccount100) {
    IniFile ini = Ini();
    ini.EraseSection("Restore");
    ini.WriteString("Restore", "TRegisterForm0", "cash");
    ini.WriteString("Restore", "TRegisterForm1", "700");
    ini.WriteString("Restore", "TSomethingElse", "1");
    form->RestoreOpenWindows();
    EXPECT_EQ(opened, (QStringList{"TRegisterForm:100", "TRegisterForm:700"}));
}

// Calls AfterShown three times on the same saved list, changing one condition at a time. It
// reopens nothing without a committee or with the setting off, and one window when both hold.
TEST_F(WindowListTest, ShownReopensWindowsOnlyWithACommitteeAndRestoreWindowsOn) {
    AddCommittee(kFiler, kName);
    Ini().WriteInteger("Restore", "TNamesListForm", 0);
    form->AfterShown();
    EXPECT_TRUE(opened.isEmpty()); // no committee

    ASSERT_TRUE(form->OpenCommittee(kFiler));
    dm->Opt().SetRestoreWindows(false);
    form->AfterShown();
    EXPECT_TRUE(opened.isEmpty());

    dm->Opt().SetRestoreWindows(true);
    form->AfterShown();
    EXPECT_EQ(opened, QStringList{"TNamesListForm:0"});

    // Closing the committee saves the list first, then closes the windows.
    form->CloseCommittee();
    EXPECT_FALSE(form->HasChildWindows());
    EXPECT_EQ(Ini().ReadSectionValues("Restore"), QStringList{"TNamesListForm=0"});
}

TEST_F(WindowListTest, WindowMenuListsAndClosesChildWindows) {
    form->AddChildWindow(FakeChild("Names"), "TNamesListForm");
    form->AddChildWindow(FakeChild("R&D"), "TRegisterForm", 700);
    QMenu* menu = form->Action("WindowsMenu")->menu();
    // Emitted by hand because the window entries are brought up to date when the menu is about to
    // open, and the menu is not opened here.
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->objectName().isEmpty())
            texts << a->text();
    // The & before the number makes it the access key. The one in the title is doubled so that it
    // is shown as a character instead of becoming a second access key.
    EXPECT_EQ(texts, (QStringList{"&1 Names", "&2 R&&D"}));

    form->Action("CloseAll")->trigger();
    EXPECT_FALSE(form->HasChildWindows());
}

TEST_F(MainFormTest, SplashOffShowsNeitherNoticeNorReminder) {
    WriteProgramFile(MainFormLogic::NoticeFile, "{\\rtf1 Notice\\par}");
    Start();
    AddCommittee(kFiler, kName, 1, "Y", QDate(2024, 5, 17));
    Finish();
    Start();
    EXPECT_EQ(form->Splash(), nullptr);
    EXPECT_FALSE(form->SplashTimer().isActive());
    // Gives anything posted during startup the chance to run before its absence is checked.
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<ReadMeForm*>(), nullptr);
    EXPECT_TRUE(prompter.entries.empty());
}

// The first run only prepares: it creates and opens the committee and turns the splash on, which
// takes effect in the second run.
TEST_F(MainFormTest, SplashEndsWithNoticeAndFilingReminder) {
    WriteProgramFile(MainFormLogic::NoticeFile, "{\\rtf1 Read \\b me\\b0\\par}");
    Start();
    AddCommittee(kFiler, kName, 1, "Y", QDate(2024, 5, 17));
    ASSERT_TRUE(form->OpenCommittee(kFiler));
    dm->Opt().SetShowSplash(true);
    Finish();

    Start();
    SplashForm* splash = form->Splash();
    ASSERT_NE(splash, nullptr);
    // isVisibleTo asks whether the part would show together with the splash, so the answer doesn't
    // depend on the splash being on the screen.
    EXPECT_TRUE(splash->findChild<QLabel*>("LoadingLabel")->isVisibleTo(splash));
    EXPECT_FALSE(splash->findChild<QPushButton*>("OkButton")->isVisibleTo(splash));
    EXPECT_TRUE(prompter.entries.empty());

    // Called directly instead of waiting for the timer. The splash goes first, then the notice and
    // the reminder come up.
    form->Logic().SplashTimerFired();
    EXPECT_EQ(form->Splash(), nullptr);
    auto* notice = form->findChild<ReadMeForm*>();
    ASSERT_NE(notice, nullptr);
    // The notice file is rich text; its bold run has to arrive as bold in the HTML shown.
    EXPECT_TRUE(notice->Html().contains("<b>me</b>"));
    EXPECT_EQ(prompter.Texts(),
              QStringList{"Remember you're required to file on the next available filing "
                          "date: 05/17/2024"});
}

// Takes the flag and the date apart: Y with a date reminds, while Y without a date, N with a date
// and an unset flag with a date stay quiet.
TEST_F(MainFormTest, ReminderNeedsFlagYAndADate) {
    struct Case {
        QVariant flag;
        QDate date;
        bool reminds;
    } cases[] = {
        {"Y", QDate(2024, 1, 16), true},
        {"Y", QDate(), false},
        {"N", QDate(2024, 1, 16), false},
        {QVariant(), QDate(2024, 1, 16), false},
    };
    Start();
    for (const Case& c : cases) {
        // Each round inserts the same committee id, so the row of the round before has to go
        // first.
        dm->Db().Execute(QStringLiteral("DELETE FROM ORGS"));
        AddCommittee(kFiler, kName, 1, c.flag, c.date);
        ASSERT_TRUE(form->OpenCommittee(kFiler));
        // Drops whatever opening the committee may have said, so only the reminder is counted.
        prompter.entries.clear();
        form->Logic().SplashTimerFired();
        EXPECT_EQ(prompter.entries.size(), c.reminds ? 1u : 0u) << c.flag.toString().toStdString();
    }
    // Nobody to remind while no committee is open.
    form->CloseCommittee();
    prompter.entries.clear();
    form->Logic().SplashTimerFired();
    EXPECT_TRUE(prompter.entries.empty());
}

// Separates two causes: first no file exists although the setting is on, then the file exists and
// the setting alone keeps the notice away.
TEST_F(MainFormTest, NoticeStaysAwayWhenSwitchedOffOrMissing) {
    Start();
    form->Logic().SplashTimerFired();
    EXPECT_EQ(form->findChild<ReadMeForm*>(), nullptr); // no file

    WriteProgramFile(MainFormLogic::NoticeFile, "{\\rtf1 x\\par}");
    dm->Opt().SetShowNotice(false);
    form->Logic().SplashTimerFired();
    EXPECT_EQ(form->findChild<ReadMeForm*>(), nullptr);
}

// Twelve runs: the first eleven closes count up quietly, the twelfth asks and starts over.
TEST_F(MainFormTest, EveryTwelfthCloseOffersABackup) {
    for (Prompter::Answer answer : {Prompter::Answer::Yes, Prompter::Answer::No}) {
        SCOPED_TRACE(answer == Prompter::Answer::Yes ? "Yes" : "No");
        // Both answers start from zero. The counter then equals the number of closes up to 11, and
        // the twelfth sets it back to 0 for No just as for Yes.
        Ini().WriteInteger("General", "BackupCount", 0);
        int backups = 0;
        // Assigned before Start, which copies the hooks into each new form; the counter is
        // captured by reference and adds up over the twelve runs.
        hooks.backup = [&] {
            ++backups;
            return true;
        };
        for (int close = 1; close <= 12; ++close) {
            // Cleared in each run, so what is left after the loop comes from the twelfth alone.
            prompter.entries.clear();
            prompter.answers = {answer};
            Start();
            Finish();
            EXPECT_EQ(BackupQuestions(), close == 12 ? 1 : 0) << "close " << close;
            EXPECT_EQ(Ini().ReadInteger("General", "BackupCount", -1), close == 12 ? 0 : close);
        }
        ASSERT_EQ(prompter.entries.size(), 1u);
        EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Information);
        EXPECT_EQ(prompter.entries[0].buttons, Prompter::Buttons::YesNo);
        EXPECT_EQ(backups, answer == Prompter::Answer::Yes ? 1 : 0);
    }
}

// Both rounds begin at a count of 11, which makes this close the twelfth. An ordinary close asks,
// returns to 0 and runs the limit check once as automatic. A close for an update does neither, but
// still counts on to 12.
TEST_F(MainFormTest, ClosingForUpdateSkipsTheQuestionsAndTheLimitCheck) {
    for (bool forUpdate : {false, true}) {
        SCOPED_TRACE(forUpdate ? "closing for update" : "ordinary close");
        prompter.entries.clear();
        Ini().WriteInteger("General", "BackupCount", 11);
        std::vector<bool> limitChecks;
        hooks.runLimitCheckup = [&](bool automatic) { limitChecks.push_back(automatic); };
        Start();
        // The second round uses the same database, so the name and the committee of the first are
        // removed before they are inserted again.
        dm->Db().Execute(QStringLiteral("DELETE FROM NAMELIST"));
        dm->Db().Execute(QStringLiteral("DELETE FROM ORGS"));
        AddCommittee(kFiler, kName);
        ASSERT_TRUE(form->OpenCommittee(kFiler));
        // A name entered during this run counts as a change to the committee.
        dm->Db().Execute(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, "
                                        "NAMETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, "
                                        "MODIFIED_DATE, MODIFIED_USER) VALUES (?, 1, ?, 1, "
                                        "'DOE, JOHN', '2 ELM', 'MESA', 'AZ', '85201', ?, 'USER')"),
                         {kFiler, dm->Db().DateTimeValue(QDateTime::currentDateTime()),
                          dm->Db().DateTimeValue(QDateTime::currentDateTime().addSecs(1))});
        // Set in each round after Start, because the flag belongs to the data module and every run
        // has a new one.
        dm->SetClosingForUpdate(forUpdate);
        Finish();
        EXPECT_EQ(BackupQuestions(), forUpdate ? 0 : 1);
        EXPECT_EQ(limitChecks, forUpdate ? std::vector<bool>{} : std::vector<bool>{true});
        EXPECT_EQ(Ini().ReadInteger("General", "BackupCount", -1), forUpdate ? 12 : 0);
    }
}

// A maximized window stores just that fact, with no position or size. A normal one stores its
// rectangle, which comes back unchanged because it lies well inside the 1920 by 1200 screen area.
TEST_F(MainFormTest, MaximizedPlacementRoundTrip) {
    Start();
    form->SetPlacement({true, false, {}});
    Finish();
    IniFile ini = Ini();
    EXPECT_TRUE(ini.ReadBool("Window", "Maximized", false));
    for (const char* key : {"Left", "Top", "Width", "Height"})
        EXPECT_FALSE(ini.ValueExists("Window", key)) << key;
    Start();
    EXPECT_TRUE(form->isMaximized());

    form->SetPlacement({false, false, QRect(40, 50, 800, 600)});
    Finish();
    EXPECT_FALSE(Ini().ReadBool("Window", "Maximized", true));
    EXPECT_EQ(Ini().ReadInteger("Window", "Width", 0), 800);
    Start();
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->pos(), QPoint(40, 50));
    EXPECT_EQ(form->size(), QSize(800, 600));
}

// Only Left is usable, so x is 12. Top and Width are absent and Height is not a number, so the
// design values 217, 687 and 905 stand in. 217 + 905 = 1122 is still inside the screen height of
// 1200.
TEST_F(MainFormTest, MissingPlacementKeysKeepTheDesignValuesOfTheOthers) {
    Ini().WriteInteger("Window", "Left", 12);
    Ini().WriteString("Window", "Height", "tall");
    Start();
    EXPECT_EQ(form->pos(), QPoint(12, 217));
    EXPECT_EQ(form->size(), QSize(687, 905));
}

// A window never placed opens landscape on the screen's free area, title bar and status bar
// included, on a small screen as on a large one; a placement saved on a larger screen is
// brought onto the screen.
TEST_F(MainFormTest, PlacementIsFittedIntoTheAvailableArea) {
    const int titleBar = [] {
        QWidget probe;
        return probe.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &probe);
    }();
    // size() leaves the title bar out, so its height is added to get the space the window really
    // takes.
    auto framed = [&] { return QRect(form->pos(), form->size() + QSize(0, titleBar)); };
    // The third area starts at y = 24, so a window placed at the very top would fail. In the width
    // check nine tenths counts on the smallest screen alone: 1024 gives 921, while 1366 gives 1229
    // and is capped at 1000.
    for (const QRect area : {QRect(0, 0, 1024, 600), QRect(0, 0, 1366, 768),
                             QRect(0, 24, 1280, 876), QRect(0, 0, 1920, 1200)}) {
        screenArea = area;
        Start();
        EXPECT_TRUE(screenArea.contains(framed())) << framed().y() << " " << framed().height();
        EXPECT_GT(form->width(), form->height());
        // Most of a small screen is used.
        EXPECT_GE(form->width(), std::min(1000, area.width() * 9 / 10));
        Finish();
        // The close has just saved a placement. The file is deleted so that the next area again
        // meets a window never placed, and the test's settings are then written anew.
        QFile::remove(data.File("civdesk.ini"));
        ConfigureTestSettings(data.File("civdesk.ini"));
        Ini().WriteBool(QStringLiteral("General"), QStringLiteral("ShowSplash"), false);
    }
    screenArea = QRect(0, 0, 1280, 900);

    // The corner at 1700, 1000 lies outside the 1280 by 900 area, but a size of 900 by 700 fits
    // into it. The window must therefore be moved and not shrunk.
    Ini().WriteInteger("Window", "Left", 1700);
    Ini().WriteInteger("Window", "Top", 1000);
    Ini().WriteInteger("Window", "Width", 900);
    Ini().WriteInteger("Window", "Height", 700);
    Start();
    EXPECT_TRUE(screenArea.contains(framed()));
    EXPECT_EQ(form->size(), QSize(900, 700));
}

TEST_F(MainFormTest, StatusBarShowsTheCurrentPeriod) {
    Start();
    OptData& opt = dm->Opt();
    opt.SetCurrentCycle(2018);
    opt.SetCurrentPeriod(6);
    form->ShowCurrentPeriod();
    EXPECT_EQ(form->PeriodPanelText(), "Current Period:  Oct 1, 2017 through Oct 21, 2017    "
                                       "Filing Period:  Oct 22, 2017 through Oct 28, 2017");
    // A period number that the cycle doesn't have empties the panel instead of leaving the old
    // text; a cycle of 0 does the same further down.
    opt.SetCurrentPeriod(99);
    form->ShowCurrentPeriod();
    EXPECT_EQ(form->PeriodPanelText(), "");
    opt.SetCurrentPeriod(1);
    form->ShowCurrentPeriod();
    EXPECT_TRUE(form->PeriodPanelText().startsWith("Current Period:  Nov 9, 2016 through"));
    opt.SetCurrentCycle(0);
    form->ShowCurrentPeriod();
    EXPECT_EQ(form->PeriodPanelText(), "");
    EXPECT_EQ(form->SecondPanelText(), "");

    // The day is written without a leading zero.
    EXPECT_EQ(MainFormLogic::PeriodDate(QDate(2018, 1, 1)), "Jan 1, 2018");

    // Entries dated today would all be refused: the status bar says what is missing.
    dm->Db().Execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = 2026"));
    // A cycle with valid periods is chosen again, so the message must come from today's date lying
    // outside the calendar and must take precedence over the period text.
    opt.SetCurrentCycle(2018);
    form->ShowCurrentPeriod();
    EXPECT_EQ(form->PeriodPanelText(),
              "No filing period contains today's date (12/17/2026). Add the periods of cycle 2026 "
              "under Lists › Filing Periods.");
    // This day lies in a period that was not deleted, so the normal text returns for the cycle and
    // period still chosen.
    now = QDateTime(QDate(2027, 3, 1), QTime(9, 0));
    form->ShowCurrentPeriod();
    EXPECT_TRUE(form->PeriodPanelText().startsWith("Current Period:  Nov 9, 2016 through"));
    // The cycle to add is worked out from the day: the odd year 2031 leads to 2032, whereas the
    // even year 2026 above named itself.
    now = QDateTime(QDate(2031, 3, 1), QTime(9, 0));
    form->ShowCurrentPeriod();
    EXPECT_EQ(form->PeriodPanelText(),
              "No filing period contains today's date (03/01/2031). Add the periods of cycle 2032 "
              "under Lists › Filing Periods.");
}

TEST_F(MainFormTest, SetCurrentPeriodTakesTheChoiceAndShowsIt) {
    Start();
    OptData& opt = dm->Opt();
    opt.SetCurrentCycle(2018);
    opt.SetCurrentPeriod(6);
    form->ShowCurrentPeriod();
    const QString before = form->PeriodPanelText();
    // Queues a click for the next modal window. It has to be called before the command is
    // triggered, because trigger doesn't return until the dialog is closed.
    auto press = [](const char* button) {
        QTimer::singleShot(0, [button] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(dialog->objectName(), "PeriodSelectionForm");
            dialog->findChild<QPushButton*>(button)->click();
        });
    };
    // Connects the period command to its window; without this the menu item would open nothing.
    InstallPeriodWindows(*form, *dm);
    press("CancelButton");
    form->Action("OpenClosedPeriod1")->trigger();
    EXPECT_EQ(opt.CurrentCycle(), 2018);
    EXPECT_EQ(opt.CurrentPeriod(), 6);
    EXPECT_EQ(form->PeriodPanelText(), before);

    opt.SetCurrentCycle(0); // the window then starts on the latest period begun by today
    press("SelectButton");
    form->Action("OpenClosedPeriod1")->trigger();
    // Today is 17 December 2026 by the fixture's clock, and the latest period begun by then is
    // number 8 of cycle 2026. Pressing Select without touching the list takes that one.
    EXPECT_EQ(opt.CurrentCycle(), 2026);
    EXPECT_EQ(opt.CurrentPeriod(), 8);
    EXPECT_TRUE(form->PeriodPanelText().startsWith("Current Period:  "));
    EXPECT_NE(form->PeriodPanelText(), before);
}

// The setting is read at startup and followed while running: changing it through the options shows
// the bar at once. isHidden is used because the form itself is never shown here.
TEST_F(MainFormTest, StatusBarFollowsTheSetting) {
    Ini().WriteBool("General", "ShowStatusBar", false);
    Start();
    EXPECT_TRUE(form->statusBar()->isHidden());
    dm->Opt().SetShowStatusBar(true);
    EXPECT_FALSE(form->statusBar()->isHidden());
}

TEST_F(MainFormTest, CommandsPlugInByItemNameAndKind) {
    Start();
    std::vector<int> kinds;
    int refunds = 0;
    // The callback receives the kind's number, here 0 for the first item and 3 for the second; the
    // other callback is left empty.
    form->SetEntryWindow({[&](int kind) { kinds.push_back(kind); }, {}});
    // A command set by item name is run for that item alone, so the refund raises this counter and
    // adds nothing to kinds.
    form->SetCommand("IndividualRefund", [&] { ++refunds; });
    form->Action("IndividualReceive")->trigger();
    form->Action("ReceivePACContribution")->trigger();
    form->Action("IndividualRefund")->trigger();
    form->Action("PayBill")->trigger(); // nothing plugged in yet: nothing happens
    EXPECT_EQ(kinds, (std::vector<int>{0, 3}));
    EXPECT_EQ(refunds, 1);
    EXPECT_TRUE(prompter.entries.empty());
}

// The topic is looked up from the highlighted item outwards through its menus, and the contents
// page is used when the topic found has no page. Three pages are written so that each of these
// outcomes ends on a different one.
TEST_F(MainFormTest, F1OnAMenuItemShowsItsTopic) {
    WriteProgramFile("help/index.html", "<p>contents</p>");
    WriteProgramFile("help/1000.html", "<p>file menu</p>");
    WriteProgramFile("help/3030.html", "<p>contributions</p>");
    Start();
    struct Case {
        const char* menu;
        const char* item;
        const char* page;
    } cases[] = {
        {"FileMenu", "Exit1", "1000.html"},                // no number of its own
        {"Individual1", "IndividualReceive", "3030.html"}, // from two levels up
        {"HelpMenu", "HelpAboutItem", "index.html"},       // 8000 has no page here
    };
    for (const Case& c : cases) {
        QMenu* menu = form->Action(c.menu)->menu();
        // F1 asks about the highlighted item, so it is set by hand, and the key is sent straight
        // to the menu, which is not open on the screen.
        menu->setActiveAction(form->Action(c.item));
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(menu, &f1);
        QApplication::processEvents();
        ASSERT_NE(form->Help(), nullptr);
        EXPECT_TRUE(form->Help()->CurrentFile().endsWith("help/" + QString(c.page)))
            << c.item << " " << form->Help()->CurrentFile().toStdString();
    }
}

} // namespace

namespace {

// A restore holds the database's one transaction while its status window runs: a menu
// command that arrives meanwhile (the status window lets events through) must not run inside
// it, and the window must not close over half-restored data.
TEST_F(MainFormTest, NothingRunsAndNothingClosesWhileARestoreRuns) {
    // The backup is written from the same database it is then restored into, so the restore has a
    // valid file whose content is already known to fit.
    Start();
    AddCommittee(kFiler, kName);
    const QString backup = data.File("restore-me.bak");
    {
        NullProgress none;
        BackupWriter(dm->Db(), none).Write(backup, QDateTime::currentDateTime());
    }
    int ran = 0;
    form->SetCommand(QStringLiteral("Preferences1"), [&] { ++ran; });
    bool sentDuringRestore = false;
    bool stillOpen = false;
    bool modal = false;
    Qt::WindowModality modality = Qt::NonModal;
    // Fires inside the restore, at its first progress step.
    QTimer::singleShot(0, form.get(), [&] {
        // Stores the state at the moment of sending instead of a plain true. If the timer fired
        // outside the restore, the assert below would stop the test rather than let it pass for
        // nothing.
        sentDuringRestore = form->LongOperationRunning();
        // Its status window holds the whole program: only its own Cancel can be pressed.
        // Read now: the status window is gone once the restore returns.
        if (QWidget* w = QApplication::activeModalWidget()) {
            modal = true;
            modality = w->windowModality();
        }
        form->Action(QStringLiteral("Preferences1"))->trigger();
        // close returns false when the window refuses it.
        stillOpen = !form->close();
    });
    form->show();
    prompter.answers = {Prompter::Answer::Yes};
    // The lambda takes the place of the file choice and names the backup; the queued Yes answers
    // the question asked before restoring.
    InteractiveRestore restore(*dm, *form, [&](const QString&) { return backup; });
    EXPECT_TRUE(restore.Run()) << prompter.Texts().join('|').toStdString();
    ASSERT_TRUE(sentDuringRestore);
    ASSERT_TRUE(modal);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(form->isVisible());
    // The hold must end with the restore, or the program would stay locked.
    EXPECT_FALSE(form->LongOperationRunning());
    // Afterwards the same command runs.
    form->Action(QStringLiteral("Preferences1"))->trigger();
    EXPECT_EQ(ran, 1);
}

// Calls `shown` when a report's page window comes up.
class PageWindowWatch : public QObject {
public:
    explicit PageWindowWatch(std::function<void(ReportPageStatus*)> onShow)
        : m_onShow(std::move(onShow)) {
        // Installed on the application, so it sees the events of widgets created later by code the
        // test has no hand in.
        qApp->installEventFilter(this);
    }
    ~PageWindowWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* status = qobject_cast<ReportPageStatus*>(watched)) {
                ++shown;
                m_onShow(status);
            }
        // Never consumes an event: the window still has to show itself normally.
        return false;
    }
    int shown = 0;

private:
    std::function<void(ReportPageStatus*)> m_onShow;
};

// The pages of a report being written hold the whole program as a restore does: a command and a
// close request sent while they are made are refused. The file written is named in the status
// bar.
TEST_F(MainFormTest, NothingRunsAndNothingClosesWhileAReportsPagesAreMadeAndThePdfIsNamed) {
    Start();
    AddCommittee(kFiler, kName);
    ASSERT_TRUE(form->OpenCommittee(kFiler));
    // Has to come before the report command is triggered, as it supplies the window behind that
    // menu item.
    InstallReportWindows(*form, *dm, prompter);
    form->show();
    const QString pdf = data.File("statement.pdf");
    int ran = 0;
    form->SetCommand(QStringLiteral("Preferences1"), [&] { ++ran; });
    bool sentDuringPages = false;
    bool held = false;
    bool modal = false;
    bool stillOpen = false;
    // Sent once the page window is up: the next page lets it through.
    PageWindowWatch watch([&](ReportPageStatus* status) {
        // Runs from the event loop, not inside the show event. With status as its context the
        // timer is dropped if the window is destroyed first. The pointer is captured by value
        // because it is a parameter of the outer lambda, which has returned by then.
        QTimer::singleShot(0, status, [&, status] {
            modal = status->windowModality() == Qt::ApplicationModal;
            sentDuringPages = true;
            held = form->LongOperationRunning();
            form->Action(QStringLiteral("Preferences1"))->trigger();
            stillOpen = !form->close();
        });
    });
    // The setup window, answered as a person does: to a file, then OK.
    QTimer::singleShot(0, form.get(), [&] {
        auto* setup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr);
        ASSERT_EQ(setup->objectName(), "ReportSetupDialog");
        setup->findChild<QRadioButton*>("FileRadio")->click();
        setup->findChild<QLineEdit*>("FileNameEdit")->setText(pdf);
        setup->findChild<QDialogButtonBox*>("Buttons")->button(QDialogButtonBox::Ok)->click();
    });
    // Returns only after the setup has been answered and the pages are made, so the results can be
    // checked right away.
    form->Action(QStringLiteral("StatementofOrganization1"))->trigger();
    ASSERT_EQ(watch.shown, 1);
    // Without this, a report written before the timer fired would leave ran at 0 and look like a
    // refused command.
    ASSERT_TRUE(sentDuringPages) << "nothing reached the main window while the pages were made";
    EXPECT_TRUE(held);
    EXPECT_TRUE(modal);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->LongOperationRunning());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    auto* panel = form->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
    ASSERT_NE(panel, nullptr);
    // The tool tip carries the whole path, written with the platform's own separators.
    EXPECT_EQ(panel->toolTip(), "Report written to " + QDir::toNativeSeparators(pdf));
    // The same command must work again now, so the refusal above was due to the report and not to
    // a broken command.
    form->Action(QStringLiteral("Preferences1"))->trigger();
    EXPECT_EQ(ran, 1);
}

} // namespace

namespace {

// The accounts list opens at the size it gives itself (every column readable), not at the
// smallest its grid allows; the work area, not the screen, may make it smaller.
TEST_F(MainFormTest, TheAccountsListOpensAtItsOwnSize) {
    for (const QRect area : {QRect(0, 0, 1024, 600), QRect(0, 0, 1366, 768)}) {
        screenArea = area;
        Start();
        // In the first round the committee doesn't exist yet and is added. In the second the row
        // is still in the database, but the settings that named it are gone, so it is opened by
        // hand.
        if (!form->OpenCommittee(kFiler)) {
            AddCommittee(kFiler, kName);
            ASSERT_TRUE(form->OpenCommittee(kFiler));
        }
        InstallLedgerWindows(*form, *dm, prompter, LedgerPrintouts(*dm, prompter, form.get()));
        form->show();
        // Lets the shown window finish its layout, since the list's size depends on the work area
        // it finds.
        QApplication::processEvents();
        form->RunCommand(QStringLiteral("Accounts1"));
        QApplication::processEvents();
        QWidget* list = form->FindChildWindow(AccountsListForm::ClassName);
        ASSERT_NE(list, nullptr);
        // The list is measured against the work area less 30 pixels each way, with a little more
        // slack below. A viewport 1000 wide gives 970 and asks for the full 520; one 400 high
        // gives 370 and asks for 330 instead of 400.
        const QSize room = form->MdiArea()->viewport()->size() - QSize(30, 30);
        EXPECT_GE(list->width(), std::min(520, room.width() - 20)) << list->width();
        EXPECT_GE(list->height(), std::min(400, room.height() - 40)) << list->height();
        Finish();
        // Removes the saved placement and windows, so the next screen size starts with a window
        // never placed.
        QFile::remove(data.File("civdesk.ini"));
        ConfigureTestSettings(data.File("civdesk.ini"));
        Ini().WriteBool(QStringLiteral("General"), QStringLiteral("ShowSplash"), false);
    }
}

} // namespace

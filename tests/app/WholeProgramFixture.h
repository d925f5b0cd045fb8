/*
 * Builds the whole main window on a temporary data folder, runs it through Qt's event loop and
 * takes it down after the test. SetUp writes the settings file, Start creates the data layer, the
 * window and the commands built on the two, and StartWithCommittee goes on until the committee
 * kFiler is open. The helpers that write rows go through dm, so they need a Start before them.
 * Stop ends the run, and the data folder outlives it, so one test can start the program twice on
 * the same data.
 */
#pragma once

#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"
#include "support/TestDatabase.h"

#include "app/FilingReportRun.h"
#include "app/LedgerPrintouts.h"
#include "app/MainForm.h"
#include "app/UpdateCommands.h"
#include "committees/ui/CommitteeMenuCommands.h"
#include "committees/ui/NameWindows.h"
#include "datastore/Database.h"
#include "datastore/Dm.h"
#include "datastore/ui/PeriodWindows.h"
#include "entry/ui/EntryWindows.h"
#include "entry/ui/OutstandingItemWizardCommands.h"
#include "interchange/ui/InterchangeCommands.h"
#include "ledger/ui/LedgerWindows.h"
#include "limits/ui/LimitWindows.h"
#include "reporting/ui/ReportWindows.h"
#include "shell/IniFile.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The main window with every subsystem's commands and windows plugged in, as the program
// starts it, on a committee of its own: for window tests that go through the whole menu.
class WholeProgramFixture : public ::testing::Test {
protected:
    static inline const QString kFiler = QStringLiteral("123-4567");

    void SetUp() override {
        ConfigureTestSettings(data.File("civdesk.ini"));
        IniFile ini(data.File("civdesk.ini"));
        // Written before a test can call Start, so the setting is already in the file when the
        // window starts.
        ini.WriteBool(QStringLiteral("General"), QStringLiteral("ShowSplash"), false);
    }
    void TearDown() override { Stop(); }

    Dm::Options Options() {
        Dm::Options o = TestDmOptions(data);
        o.programFolder = program.path();
        // A fixed time keeps results independent of the day the tests run. The rows of
        // AddNameAndGift, dated 2 November 2026, lie 45 days before it.
        o.clock = [] { return QDateTime(QDate(2026, 12, 17), QTime(10, 0)); };
        return o;
    }

    // Starts the program and shows its window; `area` stands for the screen's free area.
    void Start(const QRect& area = QRect()) {
        dm = std::make_unique<Dm>(prompter, Options());
        form = std::make_unique<MainForm>(*dm, prompter);
        // An empty rectangle, the default, leaves the window's own way of finding the area in
        // place. The lambda copies `area`, because the caller's rectangle may be gone when the
        // window asks.
        if (!area.isEmpty())
            form->SetAvailableArea([area] { return area; });
        committees = std::make_unique<CommitteeMenuCommands>(*dm, prompter, *form);
        committees->Install();
        InstallNameWindows(*form, *dm, prompter);
        // Must exist before the entry windows, which are built on *names.
        names = std::make_unique<NameWindows>(*dm, prompter, form.get());
        entries = std::make_unique<EntryWindows>(*dm, *names, form.get());
        InstallEntryWindows(*form, *entries);
        InstallOutstandingItemWizards(*form, *dm);
        // Nothing of the update commands may reach the network or a browser here.
        UpdateCommands::Hooks hooks;
        hooks.openUrl = [](const QUrl&) { return true; };
        updates = std::make_unique<UpdateCommands>(*dm, prompter, hooks);
        updates->Install(*form);
        InstallLedgerWindows(*form, *dm, prompter, LedgerPrintouts(*dm, prompter, form.get()));
        InstallLimitWindows(*form, *dm);
        InstallPeriodWindows(*form, *dm);
        InstallReportWindows(*form, *dm, prompter);
        InstallFilingReport(*form, *dm, prompter);
        interchange = std::make_unique<InterchangeCommands>(*dm, *form);
        interchange->Install();
        // A failed ASSERT returns from Start only, not from the test that called it.
        ASSERT_TRUE(form->Startup());
        // Emptied before the window is shown and events are processed, so a call from the event
        // loop finds no check to run.
        form->StartupHooks().checkForUpdates = {};
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QApplication::processEvents();
    }

    void Stop() {
        // The window marks a running program. This makes Stop harmless before Start and when
        // TearDown repeats a Stop made by the test.
        if (!form)
            return;
        // The window closes and its events are delivered while dm and the command objects still
        // exist, so close handlers can use them.
        form->close();
        QApplication::processEvents();
        interchange.reset();
        updates.reset();
        committees.reset();
        // Released before `names`, on which it was built; the window and then dm go last for the
        // same reason.
        entries.reset();
        names.reset();
        form.reset();
        dm.reset();
    }

    void AddCommittee() { AddTestCommittee(dm->Db(), kFiler); }

    // One name and one gift of $50 to the bank account (100), so that the lists and the
    // register have a row and their row commands are enabled.
    void AddNameAndGift() {
        Database& db = dm->Db();
        const QVariant now = db.DateTimeValue(QDateTime(QDate(2026, 11, 2), QTime(0, 0)));
        db.Execute(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, "
                                  "NAME, ADDRESS1, CITY, STATE, ZIP, MODIFIED_DATE, "
                                  "MODIFIED_USER) VALUES (?, 1, ?, 1, 'SMITH, JOHN', '2 ELM ST', "
                                  "'TUCSON', 'AZ', '85701', ?, 'USER')"),
                   {kFiler, now, now});
        db.Execute(QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, "
                                  "MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, CREDITACCOUNTID, "
                                  "DEBITACCOUNTID, REFNO, TRANSMEMO, MODIFIED_DATE, "
                                  "MODIFIED_USER, DELETED) VALUES (?, 1, ?, 1, ?, 50, 1, 210, "
                                  "100, '1001', '', ?, 'USER', 'F')"),
                   {kFiler, now, db.DateValue(QDate(2026, 11, 2)), now});
    }

    // Starts on an open committee.
    void StartWithCommittee(const QRect& area = QRect()) {
        Start(area);
        // Start may already have opened the committee, for example on a second start in one test.
        // The count below keeps a committee that exists but is not open from being inserted twice.
        if (form->Logic().CurrentFilerId() == kFiler)
            return;
        if (!dm->Db()
                 .Scalar(QStringLiteral("SELECT COUNT(*) FROM ORGS WHERE FILERID = ?"), {kFiler})
                 .toInt())
            AddCommittee();
        ASSERT_TRUE(form->OpenCommittee(kFiler));
    }

    // Lets the window system deliver what is queued, for at least `ms` milliseconds.
    static void Settle(int ms = 150) {
        QElapsedTimer t;
        t.start();
        // Runs at least once, even for 0 ms. Each round handles events for about 20 ms at most, so
        // the elapsed time is checked often.
        do
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        while (t.elapsed() < ms);
    }

    // Members are destroyed from last to first, so the folders and the prompter outlive dm and the
    // windows.
    TempDataDir data;
    QTemporaryDir program;
    FakePrompter prompter;
    std::unique_ptr<Dm> dm;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<CommitteeMenuCommands> committees;
    std::unique_ptr<NameWindows> names;
    std::unique_ptr<EntryWindows> entries;
    std::unique_ptr<UpdateCommands> updates;
    std::unique_ptr<InterchangeCommands> interchange;
};

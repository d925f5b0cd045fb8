/*
 * Checks how OptData reads, repairs and writes the settings in an ini file, and how window
 * placements are stored through the same IniFile class. A typical test writes the file or leaves
 * it missing, runs Load on an OptData whose knowledge of dates, cycles and printers comes from
 * hooks, then looks at the getters or reopens the file after Save. The hooks read the fixture's
 * fields when they are called, so a test steers today's period and the printer list by changing
 * those fields. Each test gets its own temporary folder, so no settings pass from one to the next.
 */
#include "shell/OptData.h"
#include "shell/FormPlacement.h"
#include "shell/IniFile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Today is 03/15/2024, inside period 2 of cycle 2024; the periods table holds 2018-2024.
class OptDataTest : public ::testing::Test {
protected:
    // The period and printer lambdas capture the fixture, not copies of its fields, so a change to
    // todayPeriod or printers reaches an OptData that already exists. An OptData made with these
    // hooks must not use them after the fixture is gone.
    OptData::Hooks Hooks() {
        OptData::Hooks h;
        h.today = [] { return QDate(2024, 3, 15); };
        h.findPeriodOfDate = [this](const QDate& d) {
            // The pair {0, 0} stands for a date that lies in no period.
            return d == QDate(2024, 3, 15) ? todayPeriod : std::pair<int, int>{0, 0};
        };
        // Only even years count: 2018, 2020, 2022 and 2024 exist, while 2011 and 2030 do not.
        h.cycleExists = [](int cycle) { return cycle >= 2018 && cycle <= 2024 && cycle % 2 == 0; };
        h.installedPrinters = [this] { return printers; };
        h.defaultPrinter = [this] { return defaultPrinter; };
        return h;
    }
    QString File() const { return dir.filePath("civdesk.ini"); }
    // Truncates, so the file then holds just the [General] section given here and earlier keys are
    // gone. ASSERT_TRUE leaves only this helper, so the calling test runs on after a failed open.
    void Put(const QByteArray& general) const {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[General]\n" + general);
    }
    // OptData has signals and so is a QObject, which can be neither copied nor moved; the pointer
    // lets this helper hand over an object that is already loaded.
    std::unique_ptr<OptData> Loaded() {
        auto opt = std::make_unique<OptData>(File(), Hooks());
        opt->Load();
        return opt;
    }

    QTemporaryDir dir;
    std::pair<int, int> todayPeriod{2024, 2};
    QStringList printers{"Office Laser", "Front Desk"};
    QString defaultPrinter = "Office Laser";
};

} // namespace

TEST_F(OptDataTest, FirstStartWithoutAFileGivesTheDefaultsAndSaveWritesThemInOrder) {
    OptData opt(File(), Hooks());
    // Connected before Load, since a spy counts only the signals sent after it was made.
    QSignalSpy ledger(&opt, &OptData::showBalancesInLedgerChanged);
    opt.Load();
    EXPECT_EQ(ledger.count(), 1); // open registers follow even without a saved value
    EXPECT_FALSE(opt.DebugMode());
    EXPECT_TRUE(opt.ShowNotice() && opt.ShowSplash() && opt.RestoreWindows() && opt.Sounds());
    EXPECT_TRUE(opt.ShowBalancesInLedger() && opt.ShowBalancesInAccounts() && opt.ShowStatusBar());
    EXPECT_FALSE(opt.DisablePeriodCheck() || opt.DisableOverlimitWarning() ||
                 opt.DisableLimitViolationsCheck());
    // No cycle was saved, so cycle and period both come from today's pair, {2024, 2}.
    EXPECT_EQ(opt.CurrentCycle(), 2024);
    EXPECT_EQ(opt.CurrentPeriod(), 2);
    EXPECT_EQ(opt.FilingURL(), OptData::DefaultFilingURL);
    EXPECT_TRUE(opt.FilingURL().startsWith("https://"));
    EXPECT_EQ(opt.JurisdictionName(), QStringLiteral("Pima County"));
    EXPECT_TRUE(opt.CurrentFilerId().isEmpty());
    EXPECT_EQ(opt.BackupCount(), 0);
    EXPECT_TRUE(opt.LastUpdateCheckDate().isNull());
    EXPECT_TRUE(opt.Printer().isEmpty());
    EXPECT_FALSE(opt.UseProxy());
    EXPECT_TRUE(opt.ProxyHost().isEmpty());

    opt.Save();
    IniFile ini(File());
    // The next comparison covers the order of the keys and also which ones are absent: DebugMode,
    // LastUpdateCheckDate and Printer are not written while they have their defaults.
    EXPECT_EQ(ini.ReadSections(), QStringList({"General"}));
    EXPECT_EQ(
        ini.ReadSectionValues("General"),
        QStringList({"BackupCount=0", "CurrentCycle=2024", "CurrentPeriod=2", "LastOrg=",
                     "ShowSplash=1", "ShowNotice=1", "RestoreWindows=1", "ShowBalancesInLedger=1",
                     "ShowBalancesInAccounts=1", "ShowStatusBar=1", "DisablePeriodCheck=0",
                     "DisableOverlimitWarning=0", "DisableLimitViolationsCheck=0", "Sounds=1",
                     "ExportFile=", "BackupFile=", "FilingURL=" + OptData::DefaultFilingURL,
                     "JurisdictionName=Pima County"}));
}

// Blanks around a saved name are gone after Load, and the setter turns a name made of blanks alone
// into the default.
TEST_F(OptDataTest, JurisdictionNameIsKeptAndNeverEmpty) {
    {
        IniFile ini(File());
        ini.WriteString("General", "JurisdictionName", "  Santa Cruz County ");
    }
    OptData opt(File(), Hooks());
    opt.Load();
    EXPECT_EQ(opt.JurisdictionName(), QStringLiteral("Santa Cruz County"));
    opt.SetJurisdictionName(QStringLiteral("   "));
    EXPECT_EQ(opt.JurisdictionName(), OptData::DefaultJurisdictionName);
    opt.SetJurisdictionName(QStringLiteral("Cochise County"));
    opt.Save();
    // A second object on the same file shows that the name went through the file and not just
    // through memory.
    OptData again(File(), Hooks());
    again.Load();
    EXPECT_EQ(again.JurisdictionName(), QStringLiteral("Cochise County"));
}

// The values set here differ from their defaults, so a key that is not saved or not read back
// shows up as the default. ShowBalancesInAccounts is left alone and must still be true, which
// would reveal a mix-up with the ledger setting.
TEST_F(OptDataTest, SavedValuesRoundTrip) {
    {
        OptData opt(File(), Hooks());
        opt.Load();
        opt.SetShowSplash(false);
        opt.SetShowBalancesInLedger(false);
        opt.SetShowStatusBar(false);
        opt.SetDisablePeriodCheck(true);
        opt.SetDisableOverlimitWarning(true);
        opt.SetDisableLimitViolationsCheck(true);
        opt.SetSounds(false);
        // Cycle 2020 is in the hook's table and period 7 is not 0, so the next Load keeps the pair
        // instead of taking today's 2024 and 2.
        opt.SetCurrentCycle(2020);
        opt.SetCurrentPeriod(7);
        opt.SetCurrentFilerId("  123-4567 ");
        opt.SetExportFile("/home/t/names.txt");
        opt.SetBackupFile("/home/t/backup.txt");
        opt.SetBackupCount(11);
        opt.SetLastUpdateCheckDate(QDateTime(QDate(2024, 1, 31), QTime(16, 5, 9)));
        // This printer is installed and is not the default; both are needed for the key to be
        // written.
        opt.SetPrinter("Front Desk");
        opt.Save();
    }
    IniFile ini(File());
    EXPECT_EQ(ini.ReadString("General", "LastOrg"), "123-4567");
    // Read as raw text to fix the stored form: month/day/year, then a 24-hour time with leading
    // zeros, so QTime(16, 5, 9) becomes 16:05:09.
    EXPECT_EQ(ini.ReadString("General", "LastUpdateCheckDate"), "01/31/2024 16:05:09");
    EXPECT_EQ(ini.ReadString("General", "Printer"), "Front Desk");

    OptData opt(File(), Hooks());
    QSignalSpy statusBar(&opt, &OptData::showStatusBarChanged);
    opt.Load();
    ASSERT_EQ(statusBar.count(), 1);
    // The signal carries the value just loaded, so a listener can act on its argument alone.
    EXPECT_FALSE(statusBar.at(0).at(0).toBool());
    EXPECT_FALSE(opt.ShowSplash() || opt.ShowBalancesInLedger() || opt.ShowStatusBar() ||
                 opt.Sounds());
    EXPECT_TRUE(opt.ShowBalancesInAccounts());
    EXPECT_TRUE(opt.DisablePeriodCheck() && opt.DisableOverlimitWarning() &&
                opt.DisableLimitViolationsCheck());
    EXPECT_EQ(opt.CurrentCycle(), 2020);
    EXPECT_EQ(opt.CurrentPeriod(), 7);
    EXPECT_EQ(opt.CurrentFilerId(), "123-4567");
    EXPECT_EQ(opt.ExportFile(), "/home/t/names.txt");
    EXPECT_EQ(opt.BackupFile(), "/home/t/backup.txt");
    EXPECT_EQ(opt.BackupCount(), 11);
    EXPECT_EQ(opt.LastUpdateCheckDate(), QDateTime(QDate(2024, 1, 31), QTime(16, 5, 9)));
    EXPECT_EQ(opt.Printer(), "Front Desk");

    // No date: the key goes away.
    opt.SetLastUpdateCheckDate(QDateTime());
    opt.Save();
    // Save has to delete the key written earlier; if it merely skipped an empty date, 01/31/2024
    // would come back at the next Load.
    EXPECT_FALSE(IniFile(File()).ValueExists("General", "LastUpdateCheckDate"));
}

// The fallback is each setting's own default, not a plain false: Sounds=x comes out true, while
// DisablePeriodCheck=on comes out false because the word on is not read as true. DebugMode=1 does
// take effect, which shows that the section itself was read. CurrentCycle=abc counts as no usable
// cycle, so today's 2024 is taken.
TEST_F(OptDataTest, UnreadableValuesGiveTheirFallbacks) {
    Put("DebugMode=1\nRestoreWindows=yes\nShowBalancesInLedger=\nDisablePeriodCheck=on\n"
        "BackupCount=many\nLastUpdateCheckDate=someday\nSounds=x\nCurrentCycle=abc\n"
        "LastOrg=  765-4321  \n");
    auto opt = Loaded();
    EXPECT_TRUE(opt->DebugMode());
    EXPECT_TRUE(opt->RestoreWindows());
    EXPECT_TRUE(opt->ShowBalancesInLedger());
    EXPECT_FALSE(opt->DisablePeriodCheck());
    EXPECT_EQ(opt->BackupCount(), 0);
    EXPECT_TRUE(opt->LastUpdateCheckDate().isNull());
    EXPECT_TRUE(opt->Sounds());
    EXPECT_EQ(opt->CurrentCycle(), 2024);
    EXPECT_EQ(opt->CurrentFilerId(), "765-4321");
}

// A saved pair survives Load only when its cycle exists and its period is not 0; otherwise both
// numbers are replaced together by today's pair. Saved 2020 with period 0 therefore gives 2024 and
// 2, and when today lies in no period it gives 0 and 0.
TEST_F(OptDataTest, ASavedCycleStaysWhileThePeriodsTableHasIt) {
    struct Case {
        const char* saved;
        std::pair<int, int> today;
        int cycle, period;
    } cases[] = {
        {"CurrentCycle=2018\nCurrentPeriod=3\n", {2024, 2}, 2018, 3},
        {"CurrentCycle=2011\nCurrentPeriod=3\n", {2024, 2}, 2024, 2}, // cycle no longer there
        {"CurrentCycle=2030\nCurrentPeriod=5\n", {2024, 2}, 2024, 2},
        {"CurrentCycle=2020\nCurrentPeriod=0\n", {2024, 2}, 2024, 2}, // no period chosen
        {"CurrentCycle=2018\n", {2024, 2}, 2024, 2},
        {"CurrentCycle=2022\nCurrentPeriod=4\n", {0, 0}, 2022, 4}, // today in no period
        {"CurrentCycle=2020\nCurrentPeriod=0\n", {0, 0}, 0, 0},
        {"", {0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        Put(c.saved);
        // Set before Loaded() so that the hook hands out this case's pair when Load needs it.
        todayPeriod = c.today;
        auto opt = Loaded();
        EXPECT_EQ(opt->CurrentCycle(), c.cycle) << c.saved;
        EXPECT_EQ(opt->CurrentPeriod(), c.period) << c.saved;
    }
}

TEST_F(OptDataTest, FilingAddressIsNormalisedOnLoad) {
    const QString def = OptData::DefaultFilingURL;
    struct Case {
        QByteArray line; // empty: key missing
        QString url;
    } cases[] = {
        {"FilingURL=efile.county.gov/svc///", "http://efile.county.gov/svc"},
        {"FilingURL=HTTP://EFILE.COUNTY.GOV/Svc", "HTTP://EFILE.COUNTY.GOV/Svc"},
        {"FilingURL=https://efile.county.gov/svc", "https://efile.county.gov/svc"},
        {"FilingURL=HTTPS://efile.county.gov/svc/", "HTTPS://efile.county.gov/svc"},
        {"FilingURL=efile.county.gov/?back=http://x", "http://efile.county.gov/?back=http://x"},
        {"FilingURL=", def},
        {"FilingURL=///", def},
        {"", def},
        {"FilingURL=" + OptData::VendorSitePrefix.toUtf8() + "/efile/", def},
        {"FilingURL=dravik.example/efile", def},
    };
    for (const auto& c : cases) {
        // An empty line leaves the section without the key, which is a different case from a
        // FilingURL key with nothing after the equals sign.
        Put(c.line.isEmpty() ? QByteArray() : c.line + "\n");
        EXPECT_EQ(Loaded()->FilingURL(), c.url) << c.line.constData();
    }
}

TEST_F(OptDataTest, PrinterKeyOnlyNamesAnInstalledPrinterOtherThanTheDefault) {
    Put("Printer=Front Desk\n");
    EXPECT_EQ(Loaded()->Printer(), "Front Desk");
    Put("Printer=front desk\n"); // names must match exactly
    EXPECT_EQ(Loaded()->Printer(), "");

    Put("Printer=Front Desk\n");
    auto opt = Loaded();
    opt->SetPrinter(""); // the system default chosen in Preferences
    opt->Save();
    // An empty name means the system default, so Save must delete the key that Put wrote;
    // otherwise the old printer would return at the next Load.
    EXPECT_FALSE(IniFile(File()).ValueExists("General", "Printer"));

    opt->SetPrinter("Office Laser"); // the default printer picked by name
    opt->Save();
    EXPECT_FALSE(IniFile(File()).ValueExists("General", "Printer"));

    Put("Printer=Front Desk\n");
    opt = Loaded();
    // Load accepted the name while the printer was still installed. Emptying the list afterwards
    // shows that Save compares with the current printers and does not rely on the check made at
    // load time.
    printers.clear(); // the printers went away during the run
    opt->Save();
    EXPECT_FALSE(IniFile(File()).ValueExists("General", "Printer"));
}

TEST_F(OptDataTest, ShowNoticeIsWrittenAtOnceOtherSettersWaitForSave) {
    OptData opt(File(), Hooks());
    opt.SetShowNotice(false);
    opt.SetShowSplash(false);
    // Neither Load nor Save has run, so whatever this reader finds was written by the setters
    // themselves.
    IniFile ini(File());
    EXPECT_EQ(ini.ReadString("General", "ShowNotice"), "0");
    EXPECT_FALSE(ini.ValueExists("General", "ShowSplash"));
}

// Without hooks no cycle can be confirmed, no period found for today and no printer matched. The
// saved 2018 and 3 become 0 and 0, and Save removes the Printer key although the file named one.
TEST_F(OptDataTest, WorksWithoutHooks) {
    Put("CurrentCycle=2018\nCurrentPeriod=3\nPrinter=Front Desk\n");
    OptData opt(File(), {});
    opt.Load();
    EXPECT_EQ(opt.CurrentCycle(), 0);
    EXPECT_EQ(opt.CurrentPeriod(), 0);
    EXPECT_EQ(opt.Printer(), "");
    opt.Save();
    EXPECT_FALSE(IniFile(File()).ValueExists("General", "Printer"));
}

TEST_F(OptDataTest, FormPlacementUsesOneSectionPerWindowAndRestoresOnlyStoredKeys) {
    IniFile ini(File());
    // The number 0 adds no suffix; another number, such as 100, follows an underscore and gives
    // that window a section of its own.
    EXPECT_EQ(FormPlacementSection("TNamesListForm", 0), "Window_TNamesListForm");
    EXPECT_EQ(FormPlacementSection("TRegisterForm", 100), "Window_TRegisterForm_100");

    SaveFormPlacement(ini, "TRegisterForm", 100, QRect(10, 20, 300, 400));
    EXPECT_EQ(ini.ReadSectionValues("Window_TRegisterForm_100"),
              QStringList({"Left=10", "Top=20", "Width=300", "Height=400"}));
    EXPECT_EQ(RestoreFormPlacement(ini, "TRegisterForm", 100, QRect(1, 2, 3, 4)),
              QRect(10, 20, 300, 400));

    // Only Left is usable here: Top and Width are missing and Height is not a number, so these
    // three come from the rectangle passed in. QRect(5, 6, 70, 80) with Left=50 gives QRect(50, 6,
    // 70, 80).
    ini.WriteString("Window_TNamesListForm", "Left", "50");
    ini.WriteString("Window_TNamesListForm", "Height", "wide");
    EXPECT_EQ(RestoreFormPlacement(ini, "TNamesListForm", 0, QRect(5, 6, 70, 80)),
              QRect(50, 6, 70, 80));
    // This window has no section at all, so the rectangle passed in comes back unchanged.
    EXPECT_EQ(RestoreFormPlacement(ini, "TAccountsListForm", 0, QRect(5, 6, 70, 80)),
              QRect(5, 6, 70, 80));
}

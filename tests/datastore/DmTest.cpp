#include "support/FakePrompter.h"
#include "support/TempDataDir.h"

#include "datastore/Dm.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
class DmTest : public ::testing::Test {
protected:
    Dm::Options Options() {
        Dm::Options o;
        o.dataFolder = data.Path();
        o.tempFolder = data.File("tmp/");
        o.programFolder = data.Path();
        o.exeName = "civdesk";
        o.startLogPurge = false;
        return o;
    }
    TempDataDir data;
    FakePrompter prompter;
};
} // namespace

TEST_F(DmTest, NewFolderGetsFoldersSettingsLogAndADatabaseAtTheCurrentRevision) {
    Dm dm(prompter, Options());
    dm.Create();
    EXPECT_EQ(dm.DatabaseRevision(), 45);
    EXPECT_TRUE(QFile::exists(data.File("teskdb.gdb")));
    EXPECT_TRUE(QDir(data.File("tmp")).exists());

    IniFile ini(dm.SettingsFileName());
    EXPECT_FALSE(ini.ReadString("UPDATER", "LastVersion", "").isEmpty());
    EXPECT_EQ(ini.ReadString("UPDATER", "UpdateURL", ""), OptData::DefaultUpdateURL);

    const QStringList logs = QDir(dm.LogFolder()).entryList({"tesk*.LOG"}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    QFile f(dm.LogFolder() + logs.first());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(">>First Entry.<<\r\n"));
    EXPECT_TRUE(text.contains(" AppPath=" + data.Path() + "\r\n"));
    EXPECT_TRUE(text.contains(" Saving application version "));
}

TEST_F(DmTest, StoredUpdateAddressIsNeverOverwrittenAndStaleKeyIsRemoved) {
    {
        IniFile ini(data.File("civdesk.ini"));
        ini.WriteString("UPDATER", "UpdateURL", "http://example.invalid/mine");
        ini.WriteString("UPDATER", "LastSFUpdate", "x");
    }
    Dm dm(prompter, Options());
    dm.Create();
    IniFile ini(dm.SettingsFileName());
    EXPECT_EQ(ini.ReadString("UPDATER", "UpdateURL", ""), "http://example.invalid/mine");
    EXPECT_FALSE(ini.ValueExists("UPDATER", "LastSFUpdate"));
}

TEST_F(DmTest, DatabasePathSettingPlacesTheFile) {
    QDir().mkpath(data.File("elsewhere"));
    {
        IniFile ini(data.File("civdesk.ini"));
        ini.WriteString("db", "path", data.File("elsewhere"));
    }
    Dm dm(prompter, Options());
    dm.Create();
    EXPECT_EQ(dm.DatabaseFileName(), data.File("elsewhere/teskdb.gdb"));
    EXPECT_TRUE(QFile::exists(data.File("elsewhere/teskdb.gdb")));
}

TEST_F(DmTest, EmptyDatabasePathMeansTheBareFileName) {
    {
        IniFile ini(data.File("civdesk.ini"));
        ini.WriteString("db", "path", "");
    }
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(data.Path());
    Dm dm(prompter, Options());
    dm.Create();
    EXPECT_EQ(dm.DatabaseFileName(), "teskdb.gdb");
    QDir::setCurrent(cwd);
}

TEST_F(DmTest, AFileThatIsNotADatabaseEndsStartUpAndIsLeftUntouched) {
    const QByteArray junk("this is not a database, just some text the user put here\n");
    {
        QFile f(data.File("teskdb.gdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    Dm dm(prompter, Options());
    try {
        dm.Create();
        FAIL() << "Create should fail";
    } catch (const FatalStartupError& e) {
        EXPECT_TRUE(e.message().startsWith("Error opening database \n")) << e.message().toStdString();
    }
    QFile f(data.File("teskdb.gdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
}

TEST_F(DmTest, AnUnwritableDatabaseFolderEndsStartUp) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root can write anywhere";
    QDir().mkpath(data.File("locked"));
    QFile::setPermissions(data.File("locked"), QFile::ReadOwner | QFile::ExeOwner);
    {
        IniFile ini(data.File("civdesk.ini"));
        ini.WriteString("db", "path", data.File("locked"));
    }
    Dm dm(prompter, Options());
    EXPECT_THROW(dm.Create(), FatalStartupError);
    QFile::setPermissions(data.File("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DmTest, ChangesCountAsThisRunFromRunStartOn) {
    Dm dm(prompter, Options());
    dm.Create();
    Database& db = dm.Db();
    const QDateTime stamp(QDate(2020, 1, 1), QTime(0, 0));
    db.Execute("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, "
               "CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
               {"123-4567", 1, "C", "A", "C", "AZ", "85001", "X", "Y", db.DateTimeValue(stamp), "USER"});
    dm.Opt().SetCurrentFilerId("123-4567");
    EXPECT_FALSE(dm.CommitteeChangedThisRun());
    db.Execute("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, CITY, "
               "STATE, ZIP, MODIFIED_DATE, MODIFIED_USER) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
               {"123-4567", 1, db.DateTimeValue(stamp), 1, "DOE, JANE", "A", "C", "AZ", "85001",
                db.DateTimeValue(dm.Now()), "USER"});
    EXPECT_TRUE(dm.CommitteeChangedThisRun());
    dm.SetRunStart(QDateTime(QDate(1960, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(dm.CommitteeChangedThisRun());
}

TEST_F(DmTest, ASecondStartKeepsTheRevisionAndRefreshesTheCountyOffices) {
    {
        Dm dm(prompter, Options());
        dm.Create();
    }
    Dm dm(prompter, Options());
    dm.Create();
    EXPECT_EQ(dm.DatabaseRevision(), 45);
    EXPECT_EQ(dm.Db().Scalar("SELECT count(*) FROM OFFCODE WHERE OFFICEID >= 5000").toInt(), 85);
}

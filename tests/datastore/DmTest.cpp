#include "support/FakePrompter.h"
#include "support/FileModes.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include "datastore/Dm.h"
#include "datastore/Schema.h"
#include "shell/Errors.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
class DmTest : public ::testing::Test {
protected:
    void SetUp() override { database = ConfigureTestSettings(data.File("civdesk.ini")); }

    Dm::Options Options() {
        Dm::Options o;
        o.dataFolder = data.Path();
        o.tempFolder = data.File("tmp/");
        o.programFolder = data.Path();
        o.exeName = "civdesk";
        o.startLogPurge = false;
        return o;
    }

    // Every log line written so far.
    QString LogText() {
        QString text;
        const QString folder = data.File("log/");
        for (const QString& name : QDir(folder).entryList({"tesk*.LOG"}, QDir::Files)) {
            QFile f(folder + name);
            if (f.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(f.readAll());
        }
        return text;
    }

    // The message of the start-up failure that Create must raise.
    static QString FatalStartupMessage(Dm& dm) {
        try {
            dm.Create();
        } catch (const FatalStartupError& e) {
            return e.message();
        }
        ADD_FAILURE() << "Create should fail";
        return QString();
    }

    TempDataDir data;
    FakePrompter prompter;
    ConnectionParams database;
};
} // namespace

TEST_F(DmTest, NewFolderGetsFoldersSettingsLogAndADatabaseAtTheCurrentRevision) {
    Dm dm(prompter, Options());
    dm.Create();
    EXPECT_EQ(dm.DatabaseRevision(), 46);
    EXPECT_EQ(QFile::exists(data.File("teskdb.gdb")), !TestOnPostgres());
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
    SKIP_ON_POSTGRES("the data is on the server");
    const ScopedUmask permissive(0);
    // A folder the user chose keeps its mode; the new database in it is private all the same.
    QDir().mkpath(data.File("elsewhere"));
    ASSERT_EQ(::chmod(QFile::encodeName(data.File("elsewhere")).constData(), 0755), 0);
    {
        IniFile ini(data.File("civdesk.ini"));
        ini.WriteString("db", "path", data.File("elsewhere"));
    }
    Dm dm(prompter, Options());
    dm.Create();
    EXPECT_EQ(dm.DatabaseFileName(), data.File("elsewhere/teskdb.gdb"));
    EXPECT_EQ(ModeOf(data.File("elsewhere/teskdb.gdb")) & 07777, 0600u);
    EXPECT_EQ(ModeOf(data.File("elsewhere")) & 07777, 0755u);
}

TEST_F(DmTest, EmptyDatabasePathMeansTheBareFileName) {
    SKIP_ON_POSTGRES("the data is on the server");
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
    SKIP_ON_POSTGRES("the data is on the server");
    const QByteArray junk("this is not a database, just some text the user put here\n");
    {
        QFile f(data.File("teskdb.gdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    Dm dm(prompter, Options());
    const QString message = FatalStartupMessage(dm);
    EXPECT_TRUE(message.startsWith("Error opening database \n")) << message.toStdString();
    QFile f(data.File("teskdb.gdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
}

TEST_F(DmTest, AFolderWhereNoDatabaseCanBeWrittenEndsStartUp) {
    SKIP_ON_POSTGRES("the data is on the server");
    // A folder below a plain file can never be created, not even by root.
    {
        QFile f(data.File("plainfile"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        IniFile ini(data.File("civdesk.ini"));
        ini.WriteString("db", "path", data.File("plainfile/db"));
    }
    Dm dm(prompter, Options());
    const QString message = FatalStartupMessage(dm);
    EXPECT_TRUE(message.startsWith("Error opening database \n")) << message.toStdString();
    EXPECT_FALSE(dm.Db().IsOpen());
}

TEST_F(DmTest, ChangesCountAsThisRunFromRunStartOn) {
    Dm dm(prompter, Options());
    dm.Create();
    Database& db = dm.Db();
    const QDateTime stamp(QDate(2020, 1, 1), QTime(0, 0));
    db.Execute(
        "INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, "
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
    EXPECT_EQ(dm.DatabaseRevision(), 46);
    EXPECT_EQ(dm.Db().Scalar("SELECT count(*) FROM OFFCODE WHERE OFFICEID >= 5000").toInt(), 85);
}

TEST_F(DmTest, AServerOrDriverThatCannotBeUsedEndsStartUpWithTheReason) {
    struct Case {
        const char* driver;
        const char* reason; // part of the text after the fixed first line
    } cases[] = {
        // Nothing listens on port 1 of this machine.
        {"postgres", "127.0.0.1"},
        {"oracle", "oracle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        {
            IniFile ini(data.File("civdesk.ini"));
            ini.WriteString("db", "driver", c.driver);
            ini.WriteString("db", "host", "127.0.0.1");
            ini.WriteInteger("db", "port", 1);
        }
        Dm dm(prompter, Options());
        const QString message = FatalStartupMessage(dm);
        EXPECT_TRUE(message.startsWith("Error opening database \n")) << message.toStdString();
        EXPECT_TRUE(message.mid(24).contains(c.reason)) << message.toStdString();
        EXPECT_FALSE(dm.Db().IsOpen());
    }
}

TEST_F(DmTest, TheServerPasswordComesOnlyFromItsKeyAndIsNeverWrittenOrLogged) {
    if (!TestOnPostgres())
        GTEST_SKIP() << "needs the test server";
    const bool hadKey = IniFile(data.File("civdesk.ini")).ValueExists("db", "password");
    {
        // Without the key the server's own means supply it (here PGPASSWORD); the file
        // database's default must not be sent instead.
        Dm dm(prompter, Options());
        ASSERT_NO_THROW(dm.Create());
        EXPECT_EQ(dm.DatabaseRevision(), 46);
    }
    EXPECT_EQ(IniFile(data.File("civdesk.ini")).ValueExists("db", "password"), hadKey);
    EXPECT_FALSE(LogText().contains("ploverhat"));

    const QString secret = QStringLiteral("not-the-password-7Qx");
    IniFile(data.File("civdesk.ini")).WriteString("db", "password", secret);
    Dm dm(prompter, Options());
    const QString message = FatalStartupMessage(dm);
    EXPECT_TRUE(message.startsWith("Error opening database \n")) << message.toStdString();
    EXPECT_TRUE(message.contains("password", Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_FALSE(message.contains(secret));
    EXPECT_FALSE(LogText().contains(secret));
    EXPECT_EQ(IniFile(data.File("civdesk.ini")).ReadString("db", "password"), secret);
}

// An office may give each workstation a login of its own that reads and writes the data but
// owns none of it; starting must then leave the database's structure alone.
TEST_F(DmTest, AServerLoginThatOwnsNothingStartsOnADatabaseAnotherSetUp) {
    if (!TestOnPostgres())
        GTEST_SKIP() << "needs the test server";
    {
        Dm dm(prompter, Options());
        dm.Create();
    }
    const TestRole clerk(database);
    clerk.AsAdmin(QStringLiteral(
        "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1"));
    WriteTestSettings(data.File("civdesk.ini"), clerk.Params());
    Dm dm(prompter, Options());
    ASSERT_NO_THROW(dm.Create());
    EXPECT_EQ(dm.DatabaseRevision(), 46);
    EXPECT_EQ(dm.Db().Scalar("SELECT current_user").toString(), clerk.Name());
    EXPECT_EQ(dm.Db().Scalar("SELECT count(*) FROM OFFCODE WHERE OFFICEID >= 5000").toInt(), 85);
}

TEST_F(DmTest, ANewDataFolderAndEveryFileWrittenThereAreOwnerOnly) {
    const QString folder = data.File("fresh/data/");
    if (TestOnPostgres()) {
        // The settings must name the server first, so the folder exists before the start.
        ASSERT_TRUE(QDir().mkdir(data.File("fresh"),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        WriteTestSettings(folder + "civdesk.ini", database);
    }
    const ScopedUmask permissive(0);
    Dm::Options o = Options();
    o.dataFolder = folder;
    o.tempFolder = data.File("fresh/tmp/");
    Dm dm(prompter, o);
    dm.Create();

    EXPECT_EQ(NotOwnerOnly(data.Path()), "");
    QStringList expected{folder + "civdesk.ini", folder + "log", data.File("fresh/tmp")};
    if (!TestOnPostgres())
        expected << folder + "teskdb.gdb" << folder + "teskdb.gdb-wal" << folder + "teskdb.gdb-shm"
                 << folder + "teskdb.gdb-startlock";
    const QStringList tree = Tree(data.Path());
    for (const QString& path : expected)
        EXPECT_TRUE(tree.contains(path)) << path.toStdString();
    EXPECT_EQ(tree.filter(QRegularExpression("/log/tesk\\d{8}\\.LOG$")).size(), 1);
}

TEST_F(DmTest, AFolderOfAnEarlierVersionIsMadeOwnerOnlyAtTheNextStartAndTheLogSaysSo) {
    {
        Dm dm(prompter, Options());
        dm.Create();
    }
    // As the earlier version left them: everything readable by every account.
    QStringList loosened;
    for (const QString& path : Tree(data.Path())) {
        const mode_t mode = ModeOf(path);
        if (!S_ISDIR(mode) && !S_ISREG(mode))
            continue;
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), S_ISDIR(mode) ? 0755 : 0644), 0);
        loosened << path;
    }
    ASSERT_GE(loosened.size(), 4); // the folder, the settings, the log folder and its file

    {
        Dm dm(prompter, Options());
        dm.Create();
    }
    EXPECT_EQ(NotOwnerOnly(data.Path()), "");
    const QString log = LogText();
    EXPECT_TRUE(log.contains(" Access limited to the owner: " + data.Path() + " (was 0755)\r\n"));
    EXPECT_TRUE(
        log.contains(" Access limited to the owner: " + data.File("log/") + " (was 0755)\r\n"));
    for (const QString& path : loosened) {
        if (S_ISREG(ModeOf(path))) {
            EXPECT_TRUE(log.contains(" Access limited to the owner: " + path + " (was 0644)\r\n"))
                << path.toStdString();
        }
    }
    // Once private, later starts have nothing to say.
    Dm again(prompter, Options());
    again.Create();
    EXPECT_EQ(LogText().count("Access limited"), log.count("Access limited"));
}

TEST_F(DmTest, ATemporaryFolderOfAnotherUserOrALinkIsNeverWrittenThrough) {
    const QString target = data.File("target/");
    ASSERT_TRUE(QDir().mkpath(target));
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* reason;
    } cases[] = {
        {"link", [&](const QString& f) { return QFile::link(target, QDir::cleanPath(f)); },
         "it is a link"},
        {"another user's",
         [&](const QString& f) { return QDir().mkpath(f) && GiveToAnotherUser(f); },
         "it belongs to another user"},
    };
    QStringList skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dm::Options o = Options();
        o.tempFolder = data.File(QString("tmp-%1/").arg(c.name).replace(' ', '-'));
        if (!c.make(o.tempFolder)) {
            skipped << c.name;
            continue;
        }
        const mode_t before = ModeOf(o.tempFolder);
        Dm dm(prompter, o);
        // The books can still be kept: only what needs the folder fails, with the reason.
        ASSERT_NO_THROW(dm.Create());
        EXPECT_TRUE(dm.Db().IsOpen());
        const QString message = "The temporary folder " + o.tempFolder +
                                " is not used: " + c.reason +
                                ". Remove it (or have the system's administrator remove it) "
                                "and try again.";
        EXPECT_TRUE(LogText().contains(" " + message + "\r\n")) << LogText().toStdString();
        try {
            const QString used = dm.TempFolder();
            ADD_FAILURE() << "the folder was handed out: " << used.toStdString();
        } catch (const CivError& e) {
            EXPECT_EQ(e.message(), message);
        }
        EXPECT_EQ(ModeOf(o.tempFolder), before);
        EXPECT_EQ(Tree(o.tempFolder), QStringList{QDir::cleanPath(o.tempFolder)});
    }
    EXPECT_EQ(Tree(target), QStringList{QDir::cleanPath(target)});
    if (!skipped.isEmpty())
        GTEST_SKIP() << "only root can give a folder to another user: "
                     << skipped.join(", ").toStdString();
}

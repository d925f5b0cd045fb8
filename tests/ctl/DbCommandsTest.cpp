/*
 * Checks the civctl commands that report on the database and move it from a local file to a
 * PostgreSQL server. The fixture does not write settings by itself: the status test sets them up,
 * while the migration tests start without them, so that civctl creates its file database first.
 * FileDatabaseWithACommittee fills that file, Url builds the target address, and Status asks
 * civctl again afterwards which engine it now uses. The migration tests are skipped when no
 * PostgreSQL server is in use.
 */
#include "support/OldRevisionDb.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include "datastore/Database.h"
#include "shell/IniFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
struct DbRun {
    int code = -1;
    QString out;
    QString err;
};

class DbCommandsTest : public ::testing::Test {
protected:
    DbRun Ctl(QStringList args) {
        QProcess p;
        p.start(CIVCTL_PATH, QStringList{"--data-dir", data.Path()} + args);
        p.waitForFinished(300000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QJsonObject Status() {
        const DbRun r = Ctl({"--json", "db", "status"});
        // A function that returns a value cannot use ASSERT_, so after a failure the caller goes
        // on with whatever JSON could be read, possibly an empty object.
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    // The address civctl is given: as a user would write it, with the password only when
    // the test server's address has one (otherwise PGPASSWORD supplies it).
    static QString Url(const ConnectionParams& p, const QString& password) {
        QUrl url;
        url.setScheme("postgres");
        url.setUserName(p.userName);
        url.setPassword(password);
        url.setHost(p.host);
        url.setPort(p.port);
        // QUrl needs the slash before the database name, because a path that follows a host must
        // begin with one.
        url.setPath("/" + p.database);
        return url.toString();
    }

    // A file database with one committee, the way a workstation has it before the move.
    void FileDatabaseWithACommittee() {
        // No settings file exists yet, so this run creates teskdb.gdb in the data folder, even
        // when the tests otherwise use the server.
        ASSERT_EQ(Ctl({"info"}).code, 0);
        Database db("ctl-db-source");
        ConnectionParams file;
        file.database = data.File("teskdb.gdb");
        db.Open(file);
        // The last number is the count of transactions, which the migration test looks for again
        // on the server.
        OldRevisionDb::AddCommittee(db, "111-1111", 4, 25);
    }

    TempDataDir data;
};
} // namespace

TEST_F(DbCommandsTest, StatusNamesTheEngineTheLocationAndTheRevision) {
    ConfigureTestSettings(data.File("civdesk.ini"));
    const QJsonObject o = Status();
    EXPECT_EQ(o["REVISION"].toInt(), 46);
    if (TestOnPostgres()) {
        EXPECT_EQ(o["ENGINE"].toString(), "postgres");
        EXPECT_TRUE(o["SERVER"].toString().startsWith("postgres://"))
            << o["SERVER"].toString().toStdString();
        // The keys depend on the engine: a server is reported under SERVER, a local database under
        // FILE.
        EXPECT_FALSE(o.contains("FILE"));
    } else {
        EXPECT_EQ(o["ENGINE"].toString(), "sqlite");
        EXPECT_EQ(o["FILE"].toString(), data.File("teskdb.gdb"));
    }
}

TEST_F(DbCommandsTest, MigrateCopiesToTheServerAndOnlyThenPointsTheSettingsThere) {
    if (!TestOnPostgres())
        GTEST_SKIP() << "needs the test server";
    FileDatabaseWithACommittee();
    const ConnectionParams server = TestConnectionParams(QString());

    const DbRun r = Ctl({"db", "migrate", "--to", Url(server, server.password)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Every table matches")) << r.out.toStdString();
    // The report line carries the table's name, 25 rows on both sides and a checksum of 64
    // hexadecimal digits.
    EXPECT_TRUE(r.out.contains(QRegularExpression("TRANSACT +25 +25 +[0-9a-f]{64}\n")))
        << r.out.toStdString();

    IniFile ini(data.File("civdesk.ini"));
    EXPECT_EQ(ini.ReadString("db", "driver"), "postgres");
    EXPECT_EQ(ini.ReadString("db", "host"), server.host);
    EXPECT_EQ(ini.ReadInteger("db", "port", 0), server.port);
    EXPECT_EQ(ini.ReadString("db", "database"), server.database);
    EXPECT_EQ(ini.ReadString("db", "username"), server.userName);
    // The address held the password whenever the server has one, yet it must not end up in the
    // settings file.
    EXPECT_FALSE(ini.ValueExists("db", "password"));

    // This run gets no address, so it reaches the server through the new settings alone.
    const QJsonObject o = Status();
    EXPECT_EQ(o["ENGINE"].toString(), "postgres");
    EXPECT_EQ(o["REVISION"].toInt(), 46);
    Database db("ctl-db-target");
    db.Open(server);
    // The rows are counted over a separate connection, so the result does not rest on civctl's own
    // report.
    EXPECT_EQ(OldRevisionDb::CountRows(db, "TRANSACT", "111-1111"), 25);

    // The settings now point at the server, so there is no file database left to move and the same
    // command is refused.
    const DbRun again = Ctl({"db", "migrate", "--to", Url(server, server.password)});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("on a server already")) << again.err.toStdString();
}

TEST_F(DbCommandsTest, MigrateRefusesAnUnusableTargetAndLeavesTheSettingsAlone) {
    if (!TestOnPostgres())
        GTEST_SKIP() << "needs the test server";
    FileDatabaseWithACommittee();
    const ConnectionParams server = TestConnectionParams(QString());
    {
        Database db("ctl-db-busy");
        db.Open(server);
        // A single foreign table is enough to make the target count as not empty.
        db.Execute("CREATE TABLE SOMETHING_ELSE (ID INTEGER)");
    }
    // The cases are a target in use, a wrong password, a port where no server is expected and an
    // address of the wrong kind. The newline right after "Error opening database " means that no
    // further detail may follow on that line.
    struct Case {
        QString url;
        const char* says;
    } cases[] = {
        {Url(server, server.password), "not empty"},
        {Url(server, "wrong-Pa55word"), "Error opening database \n"},
        {"postgres://nobody@127.0.0.1:1/teskdb", "Error opening database \n"},
        {"sqlite:///tmp/teskdb.gdb", "Not a server address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const DbRun r = Ctl({"db", "migrate", "--to", c.url});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        // Tested for all cases, though one of them alone carries this password: an error message
        // must not repeat it.
        EXPECT_FALSE(r.err.contains("wrong-Pa55word"));
        // Without a driver entry the settings still mean the local file, which the Status call
        // below confirms by running civctl again. That also leaves the next case the same starting
        // point.
        EXPECT_FALSE(IniFile(data.File("civdesk.ini")).ValueExists("db", "driver"));
        EXPECT_EQ(Status()["ENGINE"].toString(), "sqlite");
    }
}

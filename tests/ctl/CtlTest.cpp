/*
 * Drives civctl as a user would, one process per command, and checks the exit code, the output and
 * what is left in the settings file, the folders and the database. Nothing is kept in memory
 * between two commands, so a later one sees an earlier one's work through those files and tables
 * alone. AddCommittee lets civctl create the tables and then inserts a row directly. Tests that
 * book transactions set the current period before doing so, since a date outside it is refused.
 * Code 0 stands for success, 1 for a refusal and 2 for input that cannot be understood.
 */
#include "support/FileModes.h"
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"

#include "datastore/Database.h"
#include "shell/IniFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
struct CtlRun {
    int code = -1;
    QString out;
    QString err;
};

class CtlTest : public ::testing::Test {
protected:
    // civctl finds its database through the settings file's "db" section.
    void SetUp() override { db = ConfigureTestSettings(data.File("civdesk.ini")); }

    CtlRun Ctl(QStringList args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcess p;
        p.setProcessEnvironment(env);
        // Prepending reverses the order: the path goes in first so that --data-dir ends up ahead
        // of it.
        args.prepend(data.Path());
        args.prepend("--data-dir");
        p.start(CIVCTL_PATH, args);
        p.waitForFinished(60000);
        // A crashed process has no meaningful exit code, so it is reported as -1.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // A committee written straight into the database the program created.
    void AddCommittee(const QString& filerId) {
        // On a new folder this run is what creates the ORGS table; without it the INSERT below
        // would fail.
        ASSERT_EQ(Ctl({"info"}).code, 0);
        Database conn(QStringLiteral("ctl-test"));
        conn.Open(db);
        // Values are bound by position, so the list has to follow the order of the eleven columns.
        conn.Execute(
            "INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, "
            "CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
            {filerId, 2, "TEST PAC", "1 MAIN ST", "TUCSON", "AZ", "85701", "DOE, JOHN", "ROE, JANE",
             conn.DateTimeValue(QDateTime::currentDateTime()), "USER"});
    }

    TempDataDir data;
    ConnectionParams db;
};
} // namespace

TEST_F(CtlTest, InfoOnANewFolderCreatesTheDatabaseAtTheCurrentRevision) {
    CtlRun r = Ctl({"info", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // The number is written out here and in the status tests, so raising the database revision
    // means changing it in those places too.
    EXPECT_EQ(o["DATABASE_REVISION"].toInt(), 46);
    EXPECT_EQ(o["DATA_FOLDER"].toString(), data.Path());
    EXPECT_EQ(o["SETTINGS_FILE"].toString(), data.File("civdesk.ini"));
    // On PostgreSQL there is no local file, so the value must be empty; a missing key would read
    // as empty as well.
    EXPECT_EQ(o["DATABASE_FILE"].toString(), TestOnPostgres() ? "" : data.File("teskdb.gdb"));
    EXPECT_FALSE(o["VERSION"].toString().isEmpty());
}

// The desktop session's runtime folder, here one of the test's own.
static QProcessEnvironment WithRuntimeFolder(const QString& folder) {
    // Starting from the system environment keeps what the child process needs, such as PATH or a
    // PGPASSWORD.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // cleanPath drops the trailing slash, so "run/" is passed on as "run".
    env.insert("XDG_RUNTIME_DIR", QDir::cleanPath(folder));
    return env;
}

TEST_F(CtlTest, EveryFolderAndFileOfARunIsOwnerOnly) {
    const QString run = data.File("run/");
    // The folder lies inside the data folder that is checked below, so it has to be owner-only
    // itself or the test would fail on its own setup.
    ASSERT_TRUE(QDir().mkdir(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A umask of 0 takes no permission bits away, so a file or folder can only be owner-only if
    // civctl asks for that itself.
    const ScopedUmask permissive(0); // civctl inherits it
    const CtlRun r = Ctl({"info"}, WithRuntimeFolder(run));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(NotOwnerOnly(data.Path()), "");
    const QStringList tree = Tree(data.Path());
    // Finding this folder shows that the run really used the runtime folder it was given, so the
    // permission check above covered it.
    EXPECT_TRUE(tree.contains(data.File("run/tesk")));
    EXPECT_TRUE(tree.contains(data.File("civdesk.ini")));
    // The file must be there on SQLite and must not be there on PostgreSQL; comparing the two
    // flags tests both directions.
    EXPECT_EQ(tree.contains(data.File("teskdb.gdb")), !TestOnPostgres());
    EXPECT_EQ(tree.filter(QRegularExpression("/log/tesk\\d{8}\\.LOG$")).size(), 1);
}

TEST_F(CtlTest, ALinkInPlaceOfTheTemporaryFolderIsLoggedAndNothingIsWrittenThroughIt) {
    const QString run = data.File("run/");
    const QString target = data.File("target");
    ASSERT_TRUE(QDir().mkpath(run) && QDir().mkpath(target));
    // The link sits exactly where civctl would make its own folder, because run already ends in a
    // slash.
    ASSERT_TRUE(QFile::link(target, run + "tesk"));
    const CtlRun r = Ctl({"info"}, WithRuntimeFolder(run));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // An untouched folder lists just itself, so any further entry would be something written
    // through the link.
    EXPECT_EQ(Tree(target), QStringList{target});
    QString log;
    // The log's file name is not fixed, so the text of all files in the folder is gathered before
    // searching it.
    for (const QString& name : QDir(data.File("log")).entryList(QDir::Files)) {
        QFile f(data.File("log/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        log += QString::fromUtf8(f.readAll());
    }
    EXPECT_TRUE(log.contains(" The temporary folder " + run + "tesk/ is not used: it is a link."))
        << log.toStdString();
}

TEST_F(CtlTest, PeriodsFindListAndSet) {
    // The periods come with a new database, so no committee is needed here. Dates are accepted
    // both as mm/dd/yyyy and, further down, as yyyy-mm-dd.
    CtlRun r = Ctl({"periods", "find", "11/15/2017"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "2018 7 \"2017 4th Q Rpt (Candidates)\"\n");
    EXPECT_EQ(Ctl({"periods", "find", "2019-05-01"}).out,
              "2022 13 \"2021 4th Q Rpt (CANDIDATES)\"\n");
    // A date that falls in no period prints two zeros and no name.
    EXPECT_EQ(Ctl({"periods", "find", "01/01/2030"}).out, "0 0\n");

    r = Ctl({"--json", "periods", "list"});
    ASSERT_EQ(r.code, 0);
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QSet<int> cycles;
    // A row without a CYCLE would read as 0 and add a fifth member to the set, so the comparison
    // below catches that too.
    for (const auto& v : rows)
        cycles.insert(v.toObject()["CYCLE"].toInt());
    EXPECT_EQ(cycles, (QSet<int>{2018, 2020, 2022, 2024}));
    EXPECT_EQ(rows.first().toObject()["PERIODNAME"].toString(), "2016 4th Quarter Report");
    EXPECT_EQ(rows.first().toObject()["BEGINDATE"].toString(), "2016-11-09");

    EXPECT_EQ(Ctl({"periods", "set", "2018", "8"}).code, 0);
    // The settings are opened after the command has finished, so these reads see what it wrote.
    IniFile ini(data.File("civdesk.ini"));
    EXPECT_EQ(ini.ReadInteger("General", "CurrentCycle", 0), 2018);
    EXPECT_EQ(ini.ReadInteger("General", "CurrentPeriod", 0), 8);
    EXPECT_EQ(Ctl({"periods", "current"}).out, "2018 8 \"2018 1st Quarter Report\"\n");
    // The number is well formed but the cycle has no such period, hence a refusal with 1 and not a
    // usage error with 2.
    EXPECT_EQ(Ctl({"periods", "set", "2018", "99"}).code, 1);
}

TEST_F(CtlTest, ABillPaidInPartStaysOutstanding) {
    AddCommittee("123-4567");
    ASSERT_EQ(Ctl({"periods", "set", "2018", "8"}).code, 0);
    const QStringList c{"--committee", "123-4567"};
    // A debit on 400 and a credit on 700 enter a bill of 500.00, and the output is the new
    // transaction's number. The payment below becomes number 2 and leaves 500.00 - 200.00 = 300.00
    // owed.
    CtlRun r = Ctl(c + QStringList{"txn", "add", "--debit", "400", "--credit", "700", "--date",
                                   "02/01/2018", "--amount", "500.00"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1\n");
    r = Ctl(c + QStringList{"bill", "pay", "1", "--date", "02/10/2018", "--amount", "200.00"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "2\n");

    r = Ctl(c + QStringList{"--json", "accounts"});
    // Starting at -1 makes the test fail if account 400 is not in the list at all.
    double payable = -1;
    for (const auto& v : QJsonDocument::fromJson(r.out.toUtf8()).array())
        if (v.toObject()["ACCOUNTID"].toInt() == 400)
            payable = v.toObject()["BALANCE"].toDouble();
    EXPECT_DOUBLE_EQ(payable, 300.0);
    r = Ctl(c + QStringList{"--json", "txn", "show", "1"});
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["PAID"].toString(), "F");
    EXPECT_EQ(Ctl(c + QStringList{"bill", "outstanding", "1"}).out, "$300.00\n");
    // Money in JSON has exactly two decimals; numbers that are not money stay whole.
    r = Ctl(c + QStringList{"--json", "bill", "outstanding", "1"});
    EXPECT_TRUE(r.out.contains("\"OUTSTANDING\": 300.00,")) << r.out.toStdString();
    // No comma before the line end means that TRANSID is the last key, just as the comma above
    // shows that another key follows OUTSTANDING.
    EXPECT_TRUE(r.out.contains("\"TRANSID\": 1\n")) << r.out.toStdString();
    EXPECT_DOUBLE_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["OUTSTANDING"].toDouble(),
                     300.0);

    // More than is owed is refused; deleting without --yes is the safe answer.
    EXPECT_EQ(
        Ctl(c + QStringList{"bill", "pay", "1", "--date", "02/10/2018", "--amount", "300.01"}).code,
        1);
    EXPECT_EQ(Ctl(c + QStringList{"txn", "delete", "2"}).code, 1);
    EXPECT_EQ(Ctl(c + QStringList{"txn", "delete", "1", "--yes"}).code, 1); // has a payment
    // The payment has to go before the bill could. Once it is deleted the full 500.00 is owed
    // again, as the next check shows.
    EXPECT_EQ(Ctl(c + QStringList{"txn", "delete", "2", "--yes"}).code, 0);
    EXPECT_EQ(Ctl(c + QStringList{"bill", "outstanding", "1"}).out, "$500.00\n");
}

TEST_F(CtlTest, RefusalsExitWithOneAndBadInputWithTwo) {
    AddCommittee("123-4567");
    ASSERT_EQ(Ctl({"periods", "set", "2018", "8"}).code, 0);
    // This is the valid front part of the command. The runs below add a date and an amount, so one
    // bad value at a time decides the result.
    const QStringList c{"--committee", "123-4567", "txn",      "add",
                        "--debit",     "210",      "--credit", "100"};
    // Zero can be read as an amount, so it gets as far as the refusal and ends with 1, while
    // "five" below cannot be read and ends with 2.
    CtlRun r = Ctl(c + QStringList{"--date", "02/01/2018", "--amount", "0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("ZeroAmount"));
    r = Ctl(c + QStringList{"--date", "02/01/2019", "--amount", "5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("DateNotInPeriod"));
    EXPECT_EQ(Ctl(c + QStringList{"--date", "31/31/2018", "--amount", "5"}).code, 2);
    EXPECT_EQ(Ctl(c + QStringList{"--date", "02/01/2018", "--amount", "five"}).code, 2);
    // The store refuses a pair that moves nothing or names no account of the chart.
    const struct {
        const char* debit;
        const char* credit;
        const char* message;
    } pairs[] = {
        {"100", "100", "The debit and the credit account are both 100"},
        {"999", "100", "Account 999 is not in the chart of accounts."},
        {"210", "105", "Account 105 is not in the chart of accounts."},
    };
    for (const auto& p : pairs) {
        r = Ctl({"--committee", "123-4567", "txn", "add", "--debit", p.debit, "--credit", p.credit,
                 "--date", "02/10/2018", "--amount", "5"});
        EXPECT_EQ(r.code, 1) << p.debit;
        EXPECT_TRUE(r.err.contains(p.message)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("InvalidAccounts")) << r.err.toStdString();
    }
    EXPECT_EQ(Ctl({"--committee", "999-9999", "txn", "list"}).code, 1);
    EXPECT_EQ(Ctl({"no-such-command"}).code, 2);
    EXPECT_EQ(Ctl({"txn", "list"}).code, 1); // no committee
    // Nothing was written by any of the refusals.
    r = Ctl({"--committee", "123-4567", "--json", "txn", "list"});
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).array().size(), 0);
    // A pair of the chart that is no transaction kind stays allowed.
    EXPECT_EQ(Ctl({"--committee", "123-4567", "txn", "add", "--debit", "221", "--credit", "100",
                   "--date", "02/10/2018", "--amount", "5"})
                  .code,
              0);
}

TEST_F(CtlTest, CommitteeAndNamesThroughTheCommandLine) {
    const QStringList fields{"--set", "COMMITTEETYPEID=2",  "--set", "NAME=Friends of Parks",
                             "--set", "ADDRESS1=1 Main St", "--set", "CITY=Tucson",
                             "--set", "STATE=AZ",           "--set", "ZIP=85701",
                             "--set", "CHNAME=Doe, John",   "--set", "TRNAME=Roe, Jane"};
    CtlRun r = Ctl(QStringList{"committee", "new", "123-4567"} + fields);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The number is taken by now, so the same command with the same fields is refused.
    EXPECT_EQ(Ctl(QStringList{"committee", "new", "123-4567"} + fields).code, 1);
    // A column that is not one of the table's is refused, not passed on.
    EXPECT_EQ(Ctl({"committee", "new", "222-2222", "--set", "NAME=X; DROP TABLE ORGS"}).code, 1);
    EXPECT_EQ(Ctl({"committee", "new", "222-2222", "--set", "NOSUCHCOLUMN=1"}).code, 1);

    ASSERT_EQ(Ctl({"committee", "open", "123-4567"}).code, 0);
    // The opened committee is remembered in the settings, which is why the name and renumber
    // commands below can leave out --committee.
    EXPECT_EQ(IniFile(data.File("civdesk.ini")).ReadString("General", "LastOrg", ""), "123-4567");

    const QStringList name{"name",   "add",
                           "--type", "1",
                           "--set",  "NAME=Smith, John",
                           "--set",  "ADDRESS1=2 Oak",
                           "--set",  "CITY=Tucson",
                           "--set",  "STATE=AZ",
                           "--set",  "ZIP=85701"};
    r = Ctl(name);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1\n");
    // Repeating the identical command is what triggers the duplicate check.
    r = Ctl(name);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Duplicate name entered")) << r.err.toStdString();

    // Renumbering carries the names along.
    ASSERT_EQ(Ctl({"committee", "renumber", "765-4321"}).code, 0);
    r = Ctl({"--committee", "765-4321", "--json", "name", "list"});
    const QJsonArray names = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(names.size(), 1);
    // The name was entered as "Smith, John" and comes back in capitals.
    EXPECT_EQ(names.first().toObject()["NAME"].toString(), "SMITH, JOHN");

    EXPECT_EQ(Ctl({"committee", "delete", "765-4321"}).code, 1); // no --yes: kept
    // The search runs over the raw text, so the number must appear exactly once in the whole
    // listing.
    EXPECT_EQ(Ctl({"--json", "committee", "list"}).out.count("765-4321"), 1);
    ASSERT_EQ(Ctl({"--yes", "committee", "delete", "765-4321"}).code, 0);
    EXPECT_EQ(
        QJsonDocument::fromJson(Ctl({"--json", "committee", "list"}).out.toUtf8()).array().size(),
        0);
}

// When a revision step fails, civctl reports it; commands that only read still run, and
// nothing is written to the half-upgraded database.
TEST_F(CtlTest, AFailedUpgradeStopsEveryCommandThatWrites) {
    AddCommittee("123-4567");
    ASSERT_EQ(Ctl({"periods", "set", "2018", "8"}).code, 0);
    const QStringList c{"--committee", "123-4567"};
    // Booked while the database is still sound, so that the delete further down has a real row to
    // leave alone.
    ASSERT_EQ(Ctl(c + QStringList{"txn", "add", "--debit", "210", "--credit", "100", "--date",
                                  "02/01/2018", "--amount", "5"})
                  .code,
              0);
    {
        // The oldest step adds accounts that a current database already holds.
        Database conn(QStringLiteral("ctl-test"));
        conn.Open(db);
        // Setting the revision back to 22 makes the next civctl start repeat upgrade steps whose
        // results are already there, and the first of them fails.
        conn.Execute("UPDATE GLOBALCONTROL SET DATABASEREVISION = 22");
    }
    // The first three commands only read and must still run; the other four would change data and
    // must be stopped.
    const struct {
        QStringList args;
        bool runs;
    } cases[] = {
        {{"txn", "list"}, true},
        {{"accounts"}, true},
        {{"sum", "--from", "01/01/2018", "--to", "03/31/2018"}, true},
        {{"txn", "add", "--debit", "210", "--credit", "100", "--date", "02/02/2018", "--amount",
          "7"},
         false},
        {{"txn", "delete", "1", "--yes"}, false},
        {{"name", "add", "--type", "1", "--set", "LASTNAME=DOE"}, false},
        {{"committee", "clear-transactions", "--yes"}, false},
    };
    for (const auto& k : cases) {
        const CtlRun r = Ctl(c + k.args);
        const std::string what = k.args.join(' ').toStdString();
        // The failed upgrade is reported for the reading commands too, although they go on to
        // finish with 0.
        EXPECT_TRUE(r.err.startsWith("App Exception: ")) << what;
        // This phrase tells the two groups apart: it must appear when a command was held back and
        // must be absent when it ran.
        EXPECT_EQ(r.err.contains("was not run"), !k.runs) << what;
        if (k.runs)
            EXPECT_EQ(r.code, 0) << what << r.err.toStdString();
        else
            EXPECT_EQ(r.code, 1) << what;
    }
    Database conn(QStringLiteral("ctl-check"));
    conn.Open(db);
    // The one row is the transaction booked before the upgrade failed, so neither the second add
    // nor the delete nor the clearing took effect.
    EXPECT_EQ(conn.Scalar("SELECT count(*) FROM TRANSACT").toInt(), 1);
    EXPECT_EQ(conn.Scalar("SELECT count(*) FROM NAMELIST").toInt(), 0);
}

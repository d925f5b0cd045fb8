/*
 * Files a report with the command-line program against an office that lives inside the test
 * process, and checks what is refused before any contact and what the office receives. The fixture
 * creates a committee, writes the office's address to the settings and starts the filing as a
 * child process, passing the password on standard input. The office records its requests, so an
 * empty list proves that a refusal came before the network was used. The success case opens the
 * received archive and compares its contents with the period filed.
 */
#include "CtlRunner.h"

#include "support/FakeFilingOffice.h"

#include "efiling/FilingPackage.h"
#include "shell/IniFile.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

// civctl file against the fake office, which answers while the program runs: the test waits
// in an event loop, not in waitForFinished.
class FileCommandTest : public CtlRunnerTest {
protected:
    // The committee is complete and has a valid e-mail address, so that each test has to spoil
    // only the one thing it is about.
    void SetUp() override {
        CtlRunnerTest::SetUp();
        const QStringList fields{"--set", "COMMITTEETYPEID=2",
                                 "--set", "NAME=Friends of Parks",
                                 "--set", "ADDRESS1=1 Main St",
                                 "--set", "CITY=Tucson",
                                 "--set", "STATE=AZ",
                                 "--set", "ZIP=85701",
                                 "--set", "CHNAME=Doe, John",
                                 "--set", "TRNAME=Roe, Jane",
                                 "--set", "EMAIL=treasurer@parks.example"};
        const CtlResult r = Ctl(QStringList{"committee", "new", "123-4567"} + fields);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The address is stored with two trailing slashes, yet the end-to-end test expects the
        // office to see /efile/VerifyFilerid with single ones, so joining address and call is
        // covered too.
        IniFile(data.File("civdesk.ini"))
            .WriteString("General", "FilingURL", office.BaseUrl() + "//");
    }

    // The code is -1 when the program crashed or still runs after 60 seconds, so a hang cannot
    // pass for one of the expected codes 0, 1 and 2.
    CtlResult File(const QStringList& args, const QByteArray& input = {}) {
        QProcess p;
        // The package files go to the runtime folder's "tesk" folder: the test's own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", data.File("run"));
        p.setProcessEnvironment(env);
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        // The loop is the timer's context object: when it goes out of scope, a pending timeout is
        // dropped and cannot disturb a later run.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        p.start(CIVCTL_PATH,
                QStringList{"--data-dir", data.Path(), "--committee", "123-4567", "file"} + args);
        // QProcess buffers these bytes until the child is up, and closes the channel once they are
        // sent. The child then sees the end of its input and does not wait for more.
        p.write(input);
        p.closeWriteChannel();
        loop.exec();
        return {p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit
                    ? p.exitCode()
                    : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QString CommitteeColumn(const QString& column) {
        const CtlResult r = Ctl({"--json", "committee", "show", "123-4567"});
        return QJsonDocument::fromJson(r.out.toUtf8()).object().value(column).toString();
    }

    FakeFilingOffice office;
};

TEST_F(FileCommandTest, CommandLineChecksComeFirst) {
    // Command lines that cannot run are usage errors (2); what the data refuses, 1.
    struct Case {
        QStringList args;
        QByteArray input;
        QString error;
        int code;
    };
    // A missing --cycle-start is a fault of the command line and gives 2. Period 99, or a range
    // from 03/31/2020 back to 01/01/2020, is well formed and fails only when its values are
    // examined, which gives 1.
    const QList<Case> cases = {
        {{"--period", "2020:5", "--user", "treasurer", "--password", "s3cret"},
         {},
         "the password is never given as an argument",
         2},
        {{"--period", "2020:5", "--password-stdin"}, "s3cret\n", "--user is required", 2},
        {{"--user", "treasurer", "--password-stdin"},
         "s3cret\n",
         "--period CYCLE:PERIODID or --custom is required",
         2},
        {{"--period", "2020:99", "--user", "treasurer", "--password-stdin"},
         "s3cret\n",
         "There is no period 99 in cycle 2020.",
         1},
        {{"--custom", "--from", "01/01/2020", "--user", "treasurer", "--password-stdin"},
         "s3cret\n",
         "--cycle-start is required",
         2},
        // The custom range is checked as the window checks it: a range that ends before it
        // begins is not filed.
        {{"--custom", "--cycle-start", "11/09/2018", "--from", "03/31/2020", "--to", "01/01/2020",
          "--filing-period", "Q1", "--name", "Q1", "--user", "treasurer", "--password-stdin"},
         "s3cret\n",
         "Period Start Date must be less than Period End Date.",
         1},
        {{"--custom", "--cycle-start", "11/09/2018", "--from", "01/01/2020", "--to", "03/31/2020",
          "--user", "treasurer", "--password-stdin"},
         "s3cret\n",
         "Filing Period Description is required.",
         1},
        {{"--period", "2020:5", "--user", "treasurer"},
         "s3cret\n",
         "the password is read from standard input with --password-stdin, or typed at a terminal",
         2},
        {{"--period", "2020:5", "--user", "treasurer", "--password-stdin"},
         "\n",
         "Filing needs a user name and a password.",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Standard input is a pipe here, not a terminal, so without --password-stdin the program
        // cannot prompt, and the piped s3cret is not used either. A lone line break counts as an
        // empty password and gives 1.
        const CtlResult r = File(c.args, c.input);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Requests add up over the cases, so a single one sent by any of them would show here.
    EXPECT_TRUE(office.requests.isEmpty());
}

// The edit command accepts an address without an @, so it is the filing that has to catch it.
TEST_F(FileCommandTest, AnInvalidEmailStopsTheFiling) {
    ASSERT_EQ(
        Ctl({"--committee", "123-4567", "committee", "edit", "--set", "EMAIL=treasurer at parks"})
            .code,
        0);
    const CtlResult r =
        File({"--period", "2020:5", "--user", "treasurer", "--password-stdin"}, "s3cret\n");
    EXPECT_EQ(r.code, 1);
    // The limit scan runs first, as in the window's run; then the package stops at the e-mail.
    EXPECT_TRUE(r.err.startsWith("Checking for limit violations\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("You must specify a valid email address in the Committee "
                               "Properties before proceeding with electronic filing.\n"))
        << r.err.toStdString();
    EXPECT_TRUE(office.requests.isEmpty());
}

// The office receives the rendered report and the description file in an archive that opens
// with the MD5 of user name and password.
TEST_F(FileCommandTest, FilesEndToEnd) {
    const CtlResult r = File(
        {"--json", "--period", "2020:5", "--user", "treasurer", "--password-stdin"}, "s3cret\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["RECEIPT"].toString(), "R-1");
    EXPECT_TRUE(r.err.contains("Your filing was accepted with receipt: R-1"));
    ASSERT_EQ(office.Requests("PutFile").size(), 1);
    EXPECT_EQ(office.Requests("VerifyFilerid")[0].target, "/efile/VerifyFilerid?Filerid=123-4567");
    QString error;
    // The password is computed without the line break that was piped in. If the program kept that
    // break, its MD5 would differ and the archive would not open.
    const auto entries = FakeFilingOffice::OpenArchive(
        office.Requests("PutFile")[0].body, FilingPackage::ArchivePassword("treasurer", "s3cret"),
        &error);
    ASSERT_EQ(entries.size(), 2u) << error.toStdString();
    // The entry that is not a PDF is taken as the description. If both were PDFs, it would stay
    // empty and the checks after the loop would fail.
    QByteArray description;
    for (const auto& [name, entry] : entries) {
        EXPECT_TRUE(name.startsWith("123-4567_")) << name.toStdString();
        if (name.endsWith(".PDF"))
            EXPECT_TRUE(entry.data.startsWith("%PDF"));
        else
            description = entry.data;
    }
    EXPECT_TRUE(description.contains("[Report]\r\nCustomReport=0\r\nName=2020 1st Quarter "
                                     "Report\r\nCycle=2020\r\nPeriod=5\r\nStartDate=01/01/2020\r\n"
                                     "EndDate=03/31/2020\r\n"))
        << description.toStdString();
    EXPECT_TRUE(description.contains("EmailAddress=treasurer@parks.example\r\n"));
    EXPECT_EQ(CommitteeColumn("GENREPORTFLAG"), "N");
    // The working files stay after a filing, in the test's own folder because File redirects
    // XDG_RUNTIME_DIR.
    EXPECT_EQ(QDir(data.File("run/tesk")).entryList(QDir::Files).size(), 3);
}

} // namespace

/*
 * Runs the update commands against an HTTP server inside the test process, with prompts, backup,
 * closing, status bar and browser replaced by recorders. SetUp writes the server's address and a
 * fresh public key to the settings, then builds the data module and the commands on them. A test
 * usually publishes a manifest signed with the matching secret key, may install a script as the
 * updater, queues the answers to the expected questions and calls a command. The result is judged
 * by the recorded prompts, the counters and lists that the hooks fill, the log files, the server's
 * requests and the file that the script writes.
 */
#include "support/FakePrompter.h"
#include "support/TempDataDir.h"
#include "support/TestDataModule.h"
#include "support/TestDatabase.h"
#include "update/TestHttpServer.h"

#include "app/MainForm.h"
#include "app/UpdateCommands.h"
#include "datastore/Dm.h"
#include "datastore/Helpers.h"
#include "shell/IniFile.h"
#include "shell/OptData.h"
#include "update/ManifestSeal.h"
#include "update/Signature.h"
#include "update/WebUpdater.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The main program against a local update site: a data module on a fresh data folder, a
// program folder that may hold a stand-in civupdate, and a signed manifest.
class UpdateCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy taken from the environment could divert the requests meant for the local server.
        for (const char* name :
             {"http_proxy", "https_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY"})
            qunsetenv(name);
        ConfigureTestSettings(data.File("civdesk.ini"));
        // The public half goes into the settings below; PublishManifest() signs with the secret
        // half, so both must come from this one pair.
        key = Signature::GenerateKeyPair();
        IniFile ini(data.File("civdesk.ini"));
        ini.WriteString(WebUpdater::Section, QStringLiteral("UpdateURL"),
                        server.Url(QStringLiteral("/software/civupdatepima.ini")));
        ini.WriteString(WebUpdater::Section, QStringLiteral("UpdatePublicKey"), key.publicKey);

        Dm::Options o = TestDmOptions(data);
        // QTemporaryDir::path() has no closing slash, so one is added.
        o.programFolder = program.path() + QLatin1Char('/');
        dm = std::make_unique<Dm>(prompter, o);
        dm->Create();

        UpdateCommands::Hooks hooks;
        // Counts the request and returns whether a backup was written; a test sets backupWritten
        // to false to play a failed one.
        hooks.backup = [this] {
            ++backups;
            return backupWritten;
        };
        // Closing is merely counted, so the test can go on to examine the state that the command
        // left behind.
        hooks.closeMainWindow = [this] { ++closes; };
        hooks.showStatus = [this](const QString& text) { statusLines << text; };
        hooks.openUrl = [this](const QUrl& url) {
            opened << url.toString();
            return openSucceeds;
        };
        commands = std::make_unique<UpdateCommands>(*dm, prompter, hooks);
        // This path is what the updater is expected to receive as its argument. No such file is
        // created, as the tests compare just the path.
        commands->SetProgramPath(program.filePath(QStringLiteral("civdesk")));
        // Every build tests the updater; the packaged build's menu is a case of its own.
        commands->SetSelfUpdater(true);
    }

    // An empty address removes the key instead of storing an empty value. The commands object
    // already exists when a test calls this, so the tests rely on the address being read when a
    // check is made.
    void SetAddress(const QString& address) {
        IniFile ini(data.File("civdesk.ini"));
        if (address.isEmpty())
            ini.DeleteKey(WebUpdater::Section, QStringLiteral("UpdateURL"));
        else
            ini.WriteString(WebUpdater::Section, QStringLiteral("UpdateURL"), address);
    }

    // Joins the files of the log folder, so a test need not know their names. A file that cannot
    // be opened is skipped, and an empty folder gives an empty text.
    QString LogText() {
        QString text;
        for (const QString& name : QDir(dm->LogFolder()).entryList(QDir::Files)) {
            QFile log(dm->LogFolder() + name);
            if (log.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(log.readAll());
        }
        return text;
    }

    // The manifest offers one file, newer than this program or the same version, sealed with
    // the digest of the file published beside it and signed, as a release is.
    void PublishManifest(bool newer) {
        const QByteArray line =
            "File1=civdesk," + (newer ? QByteArray("99.0.0.0") : FileVersionText().toUtf8()) +
            ",12/01/2026,10:00 AM," + server.Url(QStringLiteral("/files")).toUtf8() +
            ",<INSTALLDIR>,1\r\n";
        // The digest below is computed from these same bytes, so the published file and its entry
        // in the manifest agree.
        server.Put(QStringLiteral("/files/civdesk"), programBytes);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QString why;
        // The start time lies 60 seconds in the past, so the manifest is already in force when a
        // check follows at once.
        const std::optional<QByteArray> text = ManifestSeal::Write(
            "[FILES]\r\n" + line, now.addSecs(-60), now.addDays(ManifestSeal::DefaultValidDays),
            [this](const QString&, QString*) {
                QBuffer buffer(&programBytes);
                buffer.open(QIODevice::ReadOnly);
                return ManifestSeal::DigestOf(buffer);
            },
            &why);
        // On failure the helper ends here with the reason, before the manifest and its signature
        // are replaced.
        ASSERT_TRUE(text) << why.toStdString();
        server.Put(QStringLiteral("/software/civupdatepima.ini"), *text);
        // The signature covers exactly the bytes served as the manifest; a change to the text
        // after sealing would have to come before this call.
        server.Put(QStringLiteral("/software/civupdatepima.ini.sig"),
                   Signature::Sign(*text, key.secretKey));
    }

    // A civupdate that writes down how it was started.
    QString InstallUpdater() {
        const QString script = program.filePath(QStringLiteral("civupdate"));
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The script records its argument count and first argument, for instance
        // "1|/tmp/x/civdesk". It writes to a .tmp file and renames that when complete, so
        // StartedWith() cannot read a half-written record.
        f.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + Started().toUtf8() +
                ".tmp' && mv '" + Started().toUtf8() + ".tmp' '" + Started().toUtf8() + "'\n");
        // Closing writes out the buffered text, so the script is complete before anything starts
        // it.
        f.close();
        // A file created by QFile is not executable by itself; without this bit the updater could
        // not be started.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return script;
    }
    QString Started() const { return data.File("started.txt"); }
    // Waits up to 200 times 25 ms, five seconds in all, because the script runs as a separate
    // process. An empty result means that no record appeared, so a test expecting no start waits
    // the full time.
    QByteArray StartedWith() {
        for (int i = 0; i < 200 && !QFileInfo::exists(Started()); ++i)
            QThread::msleep(25);
        QFile f(Started());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempDataDir data;
    // Stays empty unless InstallUpdater() is called, which is how a missing updater is played.
    QTemporaryDir program;
    TestHttpServer server;
    Signature::KeyPair key;
    QByteArray programBytes{"the new civdesk"};
    FakePrompter prompter;
    // Declared before commands, which is built on it, so that commands is destroyed first.
    std::unique_ptr<Dm> dm;
    std::unique_ptr<UpdateCommands> commands;
    int backups = 0;
    bool backupWritten = true;
    int closes = 0;
    QStringList statusLines;
    QStringList opened;
    bool openSucceeds = true;
};

TEST_F(UpdateCommandsTest, TheStartupCheckLeavesTheWindowFreeAndOffersWhenTheAnswerComes) {
    PublishManifest(true);
    commands->StartupCheck();
    // Back at once: the update site has not even been asked yet, and nothing was shown.
    EXPECT_TRUE(commands->StartupCheckRunning());
    EXPECT_TRUE(prompter.entries.empty());
    // The site answers on this thread: only a window thread that keeps running lets it.
    QElapsedTimer waited;
    // The limit of 30 seconds turns a check that never finishes into a failed assertion instead of
    // a hanging test.
    waited.start();
    while (commands->StartupCheckRunning() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(commands->StartupCheckRunning());
    ASSERT_EQ(prompter.Texts(), QStringList{UpdateCommands::OfferQuestion});
    // The start-up offer is an information box, while the offer before a filing report is a
    // confirmation.
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Information);
    EXPECT_EQ(closes, 0); // answered No
    // Its log lines reached the program's log.
    QCoreApplication::processEvents();
    QStringList logs = QDir(dm->LogFolder()).entryList(QDir::Files);
    ASSERT_FALSE(logs.isEmpty());
    QFile log(dm->LogFolder() + logs.first());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Update available..."));
}

TEST_F(UpdateCommandsTest, AskingWhileTheStartupCheckRunsWaitsForItsAnswerFirst) {
    PublishManifest(false);
    commands->StartupCheck();
    // The test runs no event loop of its own here, so the click itself has to see the running
    // check through to its end before making its own.
    commands->CheckforUpdate1Click();
    EXPECT_FALSE(commands->StartupCheckRunning());
    // The start-up check says nothing when nothing is newer; the one asked for does.
    EXPECT_EQ(prompter.Texts(), QStringList{UpdateCommands::UpToDate});

    PublishManifest(true);
    InstallUpdater();
    prompter.entries.clear();
    // Yes accepts the update and No declines the backup, which does not stop the update.
    prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::No};
    // The answer is still outstanding when the filing run asks. OfferUpdateBeforeFiling() must
    // wait for it and return true, and the offer must appear once, not once for each caller.
    commands->StartupCheck();
    // The start-up offer was taken: the program is closing and the filing run ends.
    EXPECT_TRUE(commands->OfferUpdateBeforeFiling());
    EXPECT_EQ(prompter.Texts(),
              (QStringList{UpdateCommands::OfferQuestion, UpdateCommands::BackupQuestion}));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(StartedWith().isEmpty());
}

TEST_F(UpdateCommandsTest, StartingTheUpdateBacksUpHandsOverAndCloses) {
    PublishManifest(true);
    InstallUpdater();
    prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes};
    // Taken a second early, so that a check date stored in whole seconds still compares as not
    // earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    commands->CheckforUpdate1Click();
    EXPECT_EQ(prompter.Texts(),
              (QStringList{UpdateCommands::OfferQuestion, UpdateCommands::BackupQuestion}));
    EXPECT_EQ(backups, 1);
    EXPECT_GE(dm->Opt().LastUpdateCheckDate(), before);
    // One argument is expected, the path of the program.
    EXPECT_EQ(StartedWith(), "1|" + commands->ProgramPath().toUtf8());
    EXPECT_TRUE(dm->ClosingForUpdate());
    EXPECT_EQ(closes, 1);
}

// The user asked for a backup and none was written: the update does not start.
TEST_F(UpdateCommandsTest, AFailedBackupStopsTheUpdate) {
    PublishManifest(true);
    InstallUpdater();
    backupWritten = false;
    // The first Yes accepts the update, the second asks for the backup that the hook then reports
    // as not written.
    prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes};
    commands->CheckforUpdate1Click();
    EXPECT_EQ(backups, 1);
    EXPECT_TRUE(StartedWith().isEmpty());
    EXPECT_FALSE(dm->ClosingForUpdate());
    EXPECT_EQ(closes, 0);
}

TEST_F(UpdateCommandsTest, AnUpdaterThatDoesNotStartIsReportedAndTheProgramStays) {
    PublishManifest(true);
    // InstallUpdater() was not called, so the start must fail. Declining the backup leaves the
    // error box as the third prompt.
    prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::No};
    commands->CheckforUpdate1Click();
    // The size is asserted, not just expected, because entry 2 is read below.
    ASSERT_EQ(prompter.entries.size(), 3u);
    EXPECT_EQ(backups, 0);
    EXPECT_EQ(prompter.entries[2].caption, QStringLiteral("Error"));
    EXPECT_EQ(prompter.entries[2].text, QStringLiteral("Could not run ") + commands->UpdaterPath() +
                                            QStringLiteral(" : \r\rfile not found"));
    // The flag must not remain set after a failed start, since the program goes on running.
    EXPECT_FALSE(dm->ClosingForUpdate());
    EXPECT_EQ(closes, 0);
}

TEST_F(UpdateCommandsTest, TheMenuCheckSaysWhenNothingIsNewerAndWhenItFailed) {
    PublishManifest(false);
    commands->CheckforUpdate1Click();
    EXPECT_EQ(prompter.Texts(), QStringList{UpdateCommands::UpToDate});

    prompter.entries.clear();
    // With the routes gone the manifest cannot be fetched, although the address is still valid.
    server.routes.clear(); // the site answers 404
    commands->CheckforUpdate1Click();
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_TRUE(prompter.entries[0].text.startsWith(
        QStringLiteral("Could not download updates ini file from web. (404). ")));

    // A failure the update module only logs still gets its box when the user asked.
    prompter.entries.clear();
    // An address is present here, but with the ftp scheme it must be reported as if none were set.
    SetAddress(QStringLiteral("ftp://update.example/software/civupdatepima.ini"));
    commands->CheckforUpdate1Click();
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_TRUE(prompter.entries[0].text.startsWith(UpdateCommands::FailedPrefix +
                                                    QStringLiteral("Update URL is not set")))
        << prompter.entries[0].text.toStdString();
}

// The check nobody asked for never stops the user with a box: its failure goes to the status
// bar and the log; the filing report asks only when an update was found.
TEST_F(UpdateCommandsTest, AFailedStartupCheckShowsNoBoxOnlyAStatusLineAndALogLine) {
    // Nobody listens on port 9 of this machine.
    SetAddress(QStringLiteral("http://127.0.0.1:9/software/civupdatepima.ini"));
    commands->StartupCheck();
    QElapsedTimer waited;
    waited.start();
    while (commands->StartupCheckRunning() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(commands->StartupCheckRunning());
    // One more round delivers events still queued when the check ended, before the status line and
    // log are examined.
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompter.entries.empty()) << prompter.Texts().join('|').toStdString();
    ASSERT_EQ(statusLines.size(), 1);
    EXPECT_TRUE(statusLines[0].startsWith(UpdateCommands::FailedPrefix))
        << statusLines[0].toStdString();
    // Longer than the prefix alone, so some reason must follow it.
    EXPECT_GT(statusLines[0].size(), UpdateCommands::FailedPrefix.size());
    EXPECT_TRUE(LogText().contains(statusLines[0]));

    statusLines.clear();
    // A failed check must not hold up the filing: the call returns false, shows no box and adds
    // one status line of its own.
    EXPECT_FALSE(commands->OfferUpdateBeforeFiling());
    EXPECT_TRUE(prompter.entries.empty()) << prompter.Texts().join('|').toStdString();
    EXPECT_EQ(statusLines.size(), 1);
}

// Without an address nothing is fetched, the log says so once, and the menu check says why.
TEST_F(UpdateCommandsTest, WithoutAnAddressNothingIsFetchedAndTheMenuCheckSaysSo) {
    // A newer version is on offer, so the absence of requests below can come only from the missing
    // address.
    PublishManifest(true);
    SetAddress(QString());
    commands->StartupCheck();
    EXPECT_FALSE(commands->StartupCheckRunning());
    // The second start-up check and the filing question meet the same missing address, yet the log
    // must hold the message once.
    commands->StartupCheck();
    EXPECT_FALSE(commands->OfferUpdateBeforeFiling());
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_TRUE(statusLines.isEmpty());
    EXPECT_EQ(LogText().count(UpdateCommands::NoAddress), 1);
    EXPECT_TRUE(server.requests.isEmpty());

    // Here the user asked, so the message that otherwise goes to the log is shown in a box.
    commands->CheckforUpdate1Click();
    EXPECT_EQ(prompter.Texts(), QStringList{UpdateCommands::NoAddress});
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(UpdateCommandsTest, TheFilingReportAsksFirstAndEndsWhenTheUserUpdates) {
    PublishManifest(true);
    InstallUpdater();
    prompter.answers = {Prompter::Answer::No};
    // False tells the caller to go on with the report.
    EXPECT_FALSE(commands->OfferUpdateBeforeFiling());
    ASSERT_EQ(prompter.entries.size(), 1u) << prompter.Texts().join('|').toStdString();
    EXPECT_EQ(prompter.entries[0].kind, Prompter::Kind::Confirmation);

    prompter.entries.clear();
    // The answers go in turn to the offer, the notice to run the report again and the backup
    // question.
    prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Ok, Prompter::Answer::No};
    // True tells the caller to end the report, as the program is closing for the update.
    EXPECT_TRUE(commands->OfferUpdateBeforeFiling());
    EXPECT_EQ(prompter.Texts(),
              (QStringList{UpdateCommands::OfferQuestion, UpdateCommands::RunReportAgain,
                           UpdateCommands::BackupQuestion}));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(StartedWith().isEmpty());

    // The same version is now published, so the filing goes on without a question.
    PublishManifest(false);
    prompter.entries.clear();
    EXPECT_FALSE(commands->OfferUpdateBeforeFiling());
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(UpdateCommandsTest, TheOnlineCommandsOpenTheVendorsPagesAndSayWhenTheyCannot) {
    MainForm form(*dm, prompter);
    // Connects the commands to the form's menu actions and start-up hooks; the menu commands run
    // below reach the openUrl recorder through it.
    commands->Install(form);
    form.RunCommand(QStringLiteral("DravikWebSiteLink"));
    form.RunCommand(QStringLiteral("OnlineHandbook1"));
    EXPECT_EQ(opened, (QStringList{OptData::VendorSiteURL, OptData::HandbookURL}));
    EXPECT_TRUE(prompter.entries.empty());
    // These check that the hooks are set; neither is called here.
    EXPECT_TRUE(form.StartupHooks().checkForUpdates);
    EXPECT_TRUE(form.StartupHooks().offerUpdateBeforeFiling);

    // The hook now reports that the page could not be opened, which must lead to a box.
    openSucceeds = false;
    form.RunCommand(QStringLiteral("OnlineHandbook1"));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral(
                  "There is no application associated with the given filename extension.")});
}

TEST_F(UpdateCommandsTest, WithoutTheUpdaterTheOnlineMenuSaysUpdatesComeFromTheSystemsPackages) {
    PublishManifest(true);
    InstallUpdater();
    // A newer manifest and a working updater are both in place, so this switch alone accounts for
    // the missing update. It is set before Install(), after which the menu text and hooks are
    // examined.
    commands->SetSelfUpdater(false);
    MainForm form(*dm, prompter);
    commands->Install(form);

    EXPECT_EQ(form.Action(QStringLiteral("CheckforUpdate1"))->text(),
              QStringLiteral("Updates of this installation come from your system's packages."));
    // Left empty, so the form has no update check to call at start-up or before a filing.
    EXPECT_FALSE(form.StartupHooks().checkForUpdates);
    EXPECT_FALSE(form.StartupHooks().offerUpdateBeforeFiling);

    form.RunCommand(QStringLiteral("CheckforUpdate1"));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral(
                  "Updates of this installation come from your system's packages.")});
    // The update site was never asked and civupdate never started.
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(closes, 0);

    // The vendor's pages stay.
    form.RunCommand(QStringLiteral("OnlineHandbook1"));
    // Exactly one address is expected: the menu's update command must not have opened a page
    // either.
    EXPECT_EQ(opened, QStringList{OptData::HandbookURL});
}

} // namespace

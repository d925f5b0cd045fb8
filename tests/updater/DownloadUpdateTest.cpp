/*
 * Drives DownloadUpdateLogic through its Next button against a local update site and compares the
 * step it reaches, what the view and prompter were given, and the files left in the installation.
 * The key, the seal and the signature come from civsign, run as a separate process, so the release
 * tool and the updater are tested together. SetUp makes the folders, the key and the settings; a
 * test then publishes files, then the manifest, and only then makes the logic. The programs
 * installed here are shell scripts that append their version to a marker file, which shows whether
 * a program was started and which one.
 */
#include "support/FakePrompter.h"
#include "update/TestHttpServer.h"

#include "shell/AppLock.h"
#include "shell/IniFile.h"
#include "shell/LogFile.h"
#include "update/Signature.h"
#include "update/WebUpdater.h"
#include "updater/DownloadUpdateForm.h"
#include "updater/DownloadUpdateLogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Records what the steps show, in order.
class RecordingView : public DownloadUpdateView {
public:
    // Page changes and the bar's changes go into the same list, so a test can check their order
    // against each other.
    void ShowStatusPage() override { events << QStringLiteral("page 2"); }
    void AddListLine(const QStringList& columns) override {
        list << columns.join(QLatin1Char(';'));
    }
    // Drops the earlier lines, so the status holds what the user would see now, while events and
    // list keep everything since the start.
    void ClearStatus() override { status.clear(); }
    void AddStatusLine(const QString& text) override { status << text; }
    void SetProgressVisible(bool visible) override {
        events << (visible ? QStringLiteral("bar shown") : QStringLiteral("bar hidden"));
        barVisible = visible;
    }
    // Keeps just the latest value. The initial -1 means that no progress was reported.
    void SetProgress(int percent) override { lastPercent = percent; }
    void SetBusy(bool) override {}
    void Repaint() override {}
    void EndProgram() override { ended = true; }

    QStringList events;
    QStringList list;
    QStringList status;
    bool barVisible = true;
    int lastPercent = -1;
    bool ended = false;
};

// A file that cannot be opened reads as "<missing>", which differs from an empty file and shows up
// plainly in a failed comparison.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns nothing because ASSERT_TRUE needs a void function. A failure leaves this helper only,
// and the calling test goes on with the failure recorded.
void WriteFile(const QString& path, const QByteArray& data, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    // Writes out the buffered bytes before the file is made executable.
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// A program that leaves a mark when it is started: the "new version" the update installs.
QByteArray Program(const QString& marker, const QByteArray& version) {
    // Appending lets a second start show as a second line. The quotes keep a marker path with
    // spaces in one piece.
    return "#!/bin/sh\necho " + version + " >> '" + marker.toUtf8() + "'\n";
}

// Waits for up to 100 times 50 ms, or 5 seconds. It sees only that the file exists, which the
// shell brings about before echo writes, so callers pause briefly before they read it. The sleep
// blocks this thread's event loop, so it cannot be used to wait for an answer from the test
// server.
bool WaitFor(const QString& path) {
    for (int i = 0; i < 100 && !QFileInfo::exists(path); ++i)
        QThread::msleep(50);
    return QFileInfo::exists(path);
}

// Gives the exit code, or -1 when civsign could not be started or took longer than 30 seconds. In
// that case output keeps its earlier content. Only standard output is collected, not what goes to
// standard error.
int RunCivsign(const QStringList& args, QByteArray* output = nullptr) {
    QProcess civsign;
    civsign.start(QStringLiteral(CIVSIGN_PATH), args);
    if (!civsign.waitForFinished(30000))
        return -1;
    if (output)
        *output = civsign.readAllStandardOutput();
    return civsign.exitCode();
}

// The update site as a release puts it up: files and the manifest sealed and signed by civsign
// with a test key, served by a local server; a data folder with the settings naming it, and a
// scratch installation with the current program in it.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy set on the machine would otherwise draw the requests away from the loopback
        // server.
        for (const char* name :
             {"http_proxy", "https_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY"})
            qunsetenv(name);
        // The folders come first, since the settings file and the release files are written into
        // them.
        QDir().mkpath(DataFolder());
        QDir().mkpath(SiteFolder());
        QByteArray publicKey;
        // keygen leaves the signing key in the file and prints the public one, which goes into the
        // settings without its line end. PublishManifest signs with the same file, so the updater
        // can verify what this site serves.
        ASSERT_EQ(RunCivsign({QStringLiteral("keygen"), KeyFile()}, &publicKey), 0);
        IniFile settings(DataFolder() + QStringLiteral("civdesk.ini"));
        settings.WriteString(WebUpdater::Section, QStringLiteral("UpdateURL"),
                             server.Url(QStringLiteral("/software/civupdatepima.ini")));
        settings.WriteString(WebUpdater::Section, QStringLiteral("LastVersion"),
                             QStringLiteral("1.0.0.1"));
        settings.WriteString(WebUpdater::Section, QStringLiteral("UpdatePublicKey"),
                             QString::fromLatin1(publicKey.trimmed()));
        // The installed program is a script too, so starting it leaves "old" in the marker. It
        // must be executable, because an update is expected to keep that.
        WriteFile(InstallDir() + QStringLiteral("civdesk"), Program(Marker(), "old"), true);
        log.SetPrefix(QStringLiteral("civu"));
        log.SetExtension(QStringLiteral("LOG"));
        log.SetAddMSecs(true);
        log.SetPath(DataFolder() + QStringLiteral("log/"));
    }

    // The three folder names end in a slash, so a file name can be appended directly. KeyFile and
    // Marker name files.
    QString DataFolder() const { return dir.path() + QStringLiteral("/data/"); }
    QString SiteFolder() const { return dir.path() + QStringLiteral("/site/"); }
    QString InstallDir() const { return dir.path() + QStringLiteral("/install/"); }
    QString KeyFile() const { return dir.path() + QStringLiteral("/release.key"); }
    QString Marker() const { return dir.path() + QStringLiteral("/started"); }

    // Puts the file in the release folder and on the site under urlPath.
    void Publish(const QString& urlPath, const QByteArray& data) {
        // Two copies: civsign reads the folder and the updater asks the server. Only the last part
        // of the address names the local file, so "/files/civdesk" becomes "civdesk" in the site
        // folder. Call this before PublishManifest, so that the digest is taken from these bytes.
        WriteFile(SiteFolder() + QFileInfo(urlPath).fileName(), data);
        server.Put(urlPath, data);
    }
    // Writes the manifest, seals and signs it with civsign as a release does, and serves it.
    void PublishManifest(const QStringList& lines) {
        // The items are numbered from one, so the first line becomes "File1=...".
        QByteArray text = "[FILES]\r\n";
        for (qsizetype i = 0; i < lines.size(); ++i)
            text += "File" + QByteArray::number(i + 1) + '=' + lines[i].toUtf8() + "\r\n";
        const QString local = SiteFolder() + QStringLiteral("civupdatepima.ini");
        WriteFile(local, text);
        // If sealing fails, the ASSERT returns before an unsigned manifest is served.
        ASSERT_EQ(RunCivsign({QStringLiteral("sign-manifest"), KeyFile(), local}), 0);
        // civsign seals the file in place, so it is read back from disk. The signature covers the
        // sealed bytes and would not fit the text built above.
        server.Put(QStringLiteral("/software/civupdatepima.ini"), ReadFile(local));
        server.Put(QStringLiteral("/software/civupdatepima.ini.sig"),
                   ReadFile(local + QStringLiteral(".sig")));
    }
    QString Line(const QString& name, const QString& version, bool run) const {
        return name + QLatin1Char(',') + version + QStringLiteral(",12/01/2026,10:00:00 AM,") +
               server.Url(QStringLiteral("/files")) + QStringLiteral(",<INSTALLDIR>,") +
               (run ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Call this after the site is published. Start() is part of it, so a test begins at the
    // welcome step and its first Next() is the check. An empty path leaves the choice of the main
    // program to the logic.
    std::unique_ptr<DownloadUpdateLogic> Make(const QString& mainProgramPath) {
        DownloadUpdateLogic::Setup setup;
        setup.mainProgramPath = mainProgramPath;
        setup.dataFolder = DataFolder();
        setup.downloadFolder = dir.path() + QStringLiteral("/download/");
        auto logic = std::make_unique<DownloadUpdateLogic>(prompter, view, log, setup);
        logic->Start();
        return logic;
    }

    // Declared first so that it is destroyed last: the folder is removed after the log that writes
    // into it is gone.
    QTemporaryDir dir;
    TestHttpServer server;
    FakePrompter prompter;
    RecordingView view;
    LogFile log{{}, false};
};

TEST_F(UpdaterTest, ChecksDownloadsAppliesAndStartsTheNewProgram) {
    Publish(QStringLiteral("/files/civdesk"), Program(Marker(), "new"));
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("1.0.0.2"), true)});
    auto logic = Make(InstallDir() + QStringLiteral("civdesk"));

    // The first Next() runs the check and stops at the list of updates. The status lines are
    // printed on failure, since they tell why another step was reached.
    logic->Next();
    ASSERT_EQ(logic->CurrentStep(), DownloadUpdateLogic::UpdatesFound)
        << view.status.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(view.list.size(), 1);
    EXPECT_TRUE(view.list[0].startsWith(QStringLiteral("civdesk;1.0.0.2;")));
    // The run flag 1 in the manifest is shown as YES in the last column.
    EXPECT_TRUE(view.list[0].endsWith(QStringLiteral(";YES")));
    EXPECT_EQ(view.status, (QStringList{"Updates are available.", "",
                                        "Click Next to download and apply update."}));

    // The second Next() downloads and applies in one go, so there is no step to stop at between
    // the two.
    logic->Next();
    EXPECT_EQ(logic->CurrentStep(), DownloadUpdateLogic::Finished);
    // The apply step's own log line comes between, as every log line reaches the status area.
    EXPECT_EQ(view.status.join(QLatin1Char('|')),
              QStringList({"Update(s) downloaded successfully.", "",
                           "Updated " + InstallDir() + "civdesk to version 1.0.0.2",
                           "Update(s) applied successfully.", "", "Click Next to continue."})
                  .join(QLatin1Char('|')));
    EXPECT_TRUE(prompter.entries.empty()) << prompter.Texts().join('\n').toStdString();
    // The new version in place, the one it replaced beside it, still a program to run.
    EXPECT_EQ(ReadFile(InstallDir() + QStringLiteral("civdesk")), Program(Marker(), "new"));
    EXPECT_EQ(ReadFile(InstallDir() + QStringLiteral("civdesk.bak")), Program(Marker(), "old"));
    // HTTP carries no file mode, so the right to execute has to come from the program that was
    // replaced.
    EXPECT_TRUE(QFileInfo(InstallDir() + QStringLiteral("civdesk")).isExecutable());
    // The bar showed only while a file came in: the list, then the program.
    EXPECT_EQ(view.events.filter(QStringLiteral("bar")),
              (QStringList{"bar hidden", "bar shown", "bar hidden", "bar shown", "bar hidden",
                           "bar hidden"}));
    EXPECT_EQ(view.lastPercent, 100);

    logic->Next();
    EXPECT_TRUE(view.ended);
    ASSERT_TRUE(WaitFor(Marker()));
    // Gives echo time to write its line, and a second start time to show. Exactly one "new" line
    // must follow.
    QThread::msleep(100);
    EXPECT_EQ(ReadFile(Marker()), QByteArray("new\n"));

    // Its own daily log, every line stamped to the millisecond.
    const QStringList logs = QDir(DataFolder() + QStringLiteral("log/"))
                                 .entryList({QStringLiteral("civu*.LOG")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    const QString text =
        QString::fromUtf8(ReadFile(DataFolder() + QStringLiteral("log/") + logs[0]));
    EXPECT_TRUE(text.contains(QStringLiteral("Update available...")));
    // The dot does not match a line break, so the time with its three decimals has to stand on the
    // same line as the version message.
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral(R"(\d\d:\d\d:\d\d\.\d\d\d.*Last Version:1\.0\.0\.1)"))))
        << text.toStdString();
}

TEST_F(UpdaterTest, WaitsWhileTheMainProgramRuns) {
    Publish(QStringLiteral("/files/civdesk"), Program(Marker(), "old"));
    // Offers the version already installed, so once the lock is gone the check ends with nothing
    // to do.
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("1.0.0.1"), true)});
    auto logic = Make(QString());
    {
        // Stands in for the running main program: the lock is tied to the data folder, which is
        // the one given to the logic. The end of this block releases it.
        AppLock running;
        ASSERT_TRUE(running.Acquire(DataFolder()));
        logic->Next();
        EXPECT_EQ(prompter.Texts(), QStringList{DownloadUpdateLogic::StillRunning});
        // Staying at the welcome step lets the user close the program and press the same button
        // again. The lock is looked at before the page changes and before a request is sent.
        EXPECT_EQ(logic->CurrentStep(), DownloadUpdateLogic::Welcome);
        EXPECT_TRUE(view.events.filter(QStringLiteral("page 2")).isEmpty());
        EXPECT_TRUE(server.requests.isEmpty());
    }
    // Closed now: the same button goes on, without a main program path given.
    logic->Next();
    // With no updates there is nothing to confirm, so a single Next() goes from the welcome step
    // to the last one.
    EXPECT_EQ(logic->CurrentStep(), DownloadUpdateLogic::Finished);
    EXPECT_EQ(view.list, QStringList{DownloadUpdateLogic::NoUpdates});
    EXPECT_EQ(view.status, QStringList{DownloadUpdateLogic::UpToDate});
    // Make() was given an empty path, so the logic fell back to its default.
    EXPECT_EQ(logic->MainProgramPath(), DownloadUpdateLogic::DefaultMainProgramPath());

    logic->Next();
    EXPECT_TRUE(view.ended);
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(Marker()));
}

TEST_F(UpdaterTest, AnUpdateWithoutARunFlagStartsNothing) {
    Publish(QStringLiteral("/files/civdesk"), Program(Marker(), "new"));
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("2.0"), false)});
    auto logic = Make(InstallDir() + QStringLiteral("civdesk"));
    // Two calls, one for the check and one for download and apply. The file is replaced as usual;
    // the flag matters only for the third call.
    logic->Next();
    logic->Next();
    EXPECT_EQ(ReadFile(InstallDir() + QStringLiteral("civdesk")), Program(Marker(), "new"));
    logic->Next();
    EXPECT_TRUE(view.ended);
    // A program started by mistake would have left its mark by now, so its absence means something
    // only after this pause.
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(Marker()));
}

TEST_F(UpdaterTest, AFailedDownloadShowsNoSuccessAndStartsTheInstalledProgram) {
    // The release names one program; the site serves another: a failed download.
    Publish(QStringLiteral("/files/civdesk"), Program(Marker(), "new"));
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("2.0"), true)});
    // Goes to the server directly, not through Publish, so the sealed digest still belongs to the
    // "new" script while the site delivers the "forged" one.
    server.Put(QStringLiteral("/files/civdesk"), Program(Marker(), "forged"));
    auto logic = Make(InstallDir() + QStringLiteral("civdesk"));
    logic->Next();
    logic->Next();
    EXPECT_EQ(logic->CurrentStep(), DownloadUpdateLogic::Finished);
    // Neither the download nor the apply message may appear, as both contain this word.
    EXPECT_TRUE(view.status.filter(QStringLiteral("successfully")).isEmpty());
    EXPECT_EQ(prompter.Texts(), QStringList{WebUpdater::NotVerifiedText("civdesk")});
    EXPECT_EQ(ReadFile(InstallDir() + QStringLiteral("civdesk")), Program(Marker(), "old"));
    // After the failure the last step still starts the main program, which is the old one, so the
    // user is not left without it.
    logic->Next();
    ASSERT_TRUE(WaitFor(Marker()));
    QThread::msleep(100);
    EXPECT_EQ(ReadFile(Marker()), QByteArray("old\n"));
}

TEST_F(UpdaterTest, AnInstallationItCannotWriteIsNotOffered) {
    // Permission bits do not hold root back, so the folder below would stay writable and the test
    // would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes to any folder";
    Publish(QStringLiteral("/files/civdesk"), Program(Marker(), "new"));
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("2.0"), true)});
    // Taken away only now, because SetUp had to write the program first. Read and execute stay, so
    // the folder can still be entered and listed.
    QFile::setPermissions(InstallDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto logic = Make(InstallDir() + QStringLiteral("civdesk"));
    logic->Next();
    // Given back before the assertions, since a failed ASSERT would leave the test early and the
    // temporary folder could not be removed with its content.
    QFile::setPermissions(InstallDir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The manifest does hold a newer version, but the check stops at the welcome step instead of
    // offering a download that could not be put in place.
    EXPECT_EQ(logic->CurrentStep(), DownloadUpdateLogic::Welcome);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].text, WebUpdater::CannotApplyText(InstallDir()));
    EXPECT_EQ(view.status, QStringList{WebUpdater::CannotApplyText(InstallDir())});
}

TEST_F(UpdaterTest, CivsignChecksASiteFolderAsTheProgramsWill) {
    Publish(QStringLiteral("/files/civdesk"), Program(Marker(), "new"));
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("2.0"), true)});
    // The ".pub" file was left beside the signing key by keygen. The command gets the site folder
    // and finds the manifest and the files in it.
    const QStringList verify{QStringLiteral("verify-manifest"), SiteFolder(),
                             QStringLiteral("--key"), KeyFile() + QStringLiteral(".pub")};
    QByteArray output;
    EXPECT_EQ(RunCivsign(verify, &output), 0) << output.constData();
    // Versions are printed with four parts, so "2.0" appears as 2.0.0.0.
    EXPECT_TRUE(output.contains("civdesk 2.0.0.0: OK")) << output.constData();
    // The release key is not the test key: the built-in key refuses the signature.
    EXPECT_EQ(RunCivsign({QStringLiteral("verify-manifest"), SiteFolder()}, &output), 1);
    EXPECT_TRUE(output.contains("BAD signature")) << output.constData();

    // Changes the file alone. The manifest and its signature still fit each other, so what fails
    // now is the digest of civdesk and not the signature.
    WriteFile(SiteFolder() + QStringLiteral("civdesk"), Program(Marker(), "changed after"));
    EXPECT_EQ(RunCivsign(verify, &output), 1);
    EXPECT_TRUE(output.contains("civdesk 2.0.0.0: BAD: expected sha256")) << output.constData();
}

// The window as the treasurer sees it: the welcome page, then the status page.
TEST_F(UpdaterTest, TheWindowShowsItsPagesInTurn) {
    // The run flag is off here so that the other value of the last column, NO, is shown as well.
    Publish(QStringLiteral("/files/civdesk"), Program(Marker(), "new"));
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("1.0.0.2"), false)});
    DownloadUpdateLogic::Setup setup;
    setup.mainProgramPath = InstallDir() + QStringLiteral("civdesk");
    setup.dataFolder = DataFolder();
    setup.downloadFolder = dir.path() + QStringLiteral("/download/");
    // The form brings its own logic, reached through Logic(), and is itself the view, so neither
    // Make() nor the recording view takes part.
    DownloadUpdateForm form(prompter, log, setup);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Civora Updater"));
    EXPECT_EQ(form.PageIndex(), 0);
    // The form is never shown, so isVisible() would be false for any widget in it. isHidden()
    // tells whether the bar itself was hidden.
    EXPECT_TRUE(form.ProgressBar()->isHidden());
    ASSERT_EQ(form.List()->columnCount(), 4);
    EXPECT_EQ(form.List()->headerItem()->text(3), QStringLiteral("Run"));

    form.Logic().Next();
    EXPECT_EQ(form.PageIndex(), 1);
    // topLevelItem(0) is null for an empty list, so the test must stop here before reading its
    // text.
    ASSERT_EQ(form.List()->topLevelItemCount(), 1);
    EXPECT_EQ(form.List()->topLevelItem(0)->text(1), QStringLiteral("1.0.0.2"));
    EXPECT_EQ(form.List()->topLevelItem(0)->text(3), QStringLiteral("NO"));
    // Downloads and applies. The bar must be hidden again afterwards, and the status must end with
    // the call to go on.
    form.Logic().Next();
    EXPECT_TRUE(form.ProgressBar()->isHidden());
    EXPECT_TRUE(form.Status()->toPlainText().endsWith(QStringLiteral("Click Next to continue.")));
}

} // namespace

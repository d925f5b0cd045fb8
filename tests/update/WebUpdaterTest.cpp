/*
 * Runs WebUpdater against a loopback HTTP server, from the check through download and apply to the
 * start of a program, and judges it by its results, the files on disk, the log lines, the prompts
 * and the requests the server recorded. A test publishes its files before the manifest, because
 * the manifest is sealed with the digests of the bytes published so far, and makes the updater
 * after that. CheckForUpdates fills Entries, so it comes before Download, Apply and RunFlagged.
 * The check gives 1 when something is on offer, 0 when nothing is and -1 when it failed. Updaters
 * made within one test share the fixture's server, settings, prompter and observer, so records
 * that a later case would misread are cleared between cases.
 */
#include "UpdateSiteFixture.h"

#include <QThread>

namespace {

// Fails to move the downloaded file into place, as a full disk or a busy file would.
class FailingMoveUpdater : public WebUpdater {
public:
    using WebUpdater::WebUpdater;

protected:
    // Touches neither path, so the installation stays as Apply had prepared it for the move. Check
    // and download still run the real code.
    bool MoveFile(const QString&, const QString&) override { return false; }
};

using WebUpdaterTest = UpdateSiteFixture;

TEST_F(WebUpdaterTest, OffersOnlyNewerFilesFromLinesItCanRead) {
    PublishManifest({
        Line(QStringLiteral("same"), QStringLiteral("10.0.0.1")),
        Line(QStringLiteral("newer"), QStringLiteral("10.0.0.2"),
             QStringLiteral("<installdir>bin")),
        Line(QStringLiteral("older"), QStringLiteral("9.9.9.9")),
        Line(QStringLiteral("eight"), QStringLiteral("11.0.0.0")) + QStringLiteral(",extra"),
        QStringLiteral("six,11.0.0.0,12/01/2026,10:00 AM,http://u.example/,<INSTALLDIR>"),
        QStringLiteral("baddate,11.0.0.0,31/31/2026,10:00 AM,http://u.example/,<INSTALLDIR>,0"),
    });
    auto updater = Make();
    // The 1 says that something is on offer and is not a count: a manifest with two newer files
    // also gives 1.
    EXPECT_EQ(updater->CheckForUpdates(), 1);

    // Stops the test here if the list is empty, since the next line takes a reference to its first
    // element.
    ASSERT_EQ(updater->Entries().size(), 1u);
    const WebMod& entry = updater->Entries()[0];
    EXPECT_EQ(entry.fileName, QLatin1String("newer"));
    // The manifest says "<installdir>bin": the tag is accepted in lower case, and the folder gains
    // a closing slash so that a file name can follow it directly.
    EXPECT_EQ(entry.installFolder, InstallDir() + QStringLiteral("bin/"));
    EXPECT_EQ(entry.DownloadUrl(), server.Url(QStringLiteral("/files/newer")));
    // The date is read month first, so 12/01/2026 is the first of December and not the twelfth of
    // January.
    EXPECT_EQ(entry.dateTime, QDateTime(QDate(2026, 12, 1), QTime(10, 0)));

    EXPECT_EQ(observer.lines.first(), QStringLiteral("IniFile=") + settings.FileName());
    EXPECT_TRUE(observer.lines.contains(QStringLiteral("Last Version:10.0.0.1")));
    EXPECT_TRUE(observer.lines.contains(QStringLiteral("Checking for updates on web site... ") +
                                        updater->UpdateURL()));
    // Three messages for six lines, in manifest order: a line that cannot be read is dropped
    // before its version is compared.
    EXPECT_EQ(observer.lines.filter(QStringLiteral("Checking mod version")),
              (QStringList{"Checking mod version 10.0.0.1 against update date 10.0.0.1",
                           "Checking mod version 10.0.0.2 against update date 10.0.0.1",
                           "Checking mod version 9.9.9.9 against update date 10.0.0.1"}));
    EXPECT_EQ(observer.lines.last(), QLatin1String("Update available..."));
    EXPECT_TRUE(prompter.entries.empty());
    // The request looks like the one the update site has always seen.
    ASSERT_FALSE(server.requests.isEmpty());
    // The first request is the one for the manifest. The search runs over the raw header block, so
    // the spelling and case of the header names count too.
    EXPECT_TRUE(server.requests[0].headers.contains("Accept: text/html, */*"));
    EXPECT_TRUE(
        server.requests[0].headers.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)"));
}

TEST_F(WebUpdaterTest, NothingNewerIsResultZero) {
    // The same version as LastVersion is not newer, so a signed and readable manifest can still
    // leave nothing to do. That is 0, as distinct from the -1 of a failed check.
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("10.0.0.1"))});
    auto updater = Make();
    EXPECT_EQ(updater->CheckForUpdates(), 0);
    EXPECT_TRUE(updater->Entries().empty());
    EXPECT_EQ(observer.lines.last(), QLatin1String("No update available..."));
}

TEST_F(WebUpdaterTest, LinesThatWouldWriteOutsideTheInstallationAreSkipped) {
    // The version is newer in all six lines, so only the target or the address can keep them out.
    // The first two carry a folder in the file name, the next two leave the installation through
    // the folder item, the fifth names a Windows folder and the last has a file: address.
    PublishManifest({
        Line(QStringLiteral("../civdesk"), QStringLiteral("11.0.0.0")),
        Line(QStringLiteral("sub/civdesk"), QStringLiteral("11.0.0.0")),
        Line(QStringLiteral("up"), QStringLiteral("11.0.0.0"), QStringLiteral("<INSTALLDIR>../x")),
        Line(QStringLiteral("abs"), QStringLiteral("11.0.0.0"), QStringLiteral("/etc")),
        Line(QStringLiteral("win"), QStringLiteral("11.0.0.0"), QStringLiteral("<WINSYSDIR>")),
        QStringLiteral("notweb,11.0.0.0,12/01/2026,10:00 AM,file:///tmp/,<INSTALLDIR>,0"),
    });
    auto updater = Make();
    EXPECT_EQ(updater->CheckForUpdates(), 0);
    // Six lines, six messages: a line is not dropped silently. The joined messages are printed on
    // failure to show which one is absent.
    const QStringList skipped = observer.lines.filter(QStringLiteral("Skipping "));
    EXPECT_EQ(skipped.size(), 6) << skipped.join(QLatin1Char('\n')).toStdString();
    // The <WINSYSDIR> line gets a reason of its own, so it is told apart from a folder that merely
    // lies elsewhere.
    EXPECT_TRUE(skipped.filter(QStringLiteral("Windows folder")).size() == 1);
}

TEST_F(WebUpdaterTest, AFolderLinkedOutOfTheInstallationIsSkipped) {
    const QString outside = dir.path() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QDir().mkpath(InstallDir() + QStringLiteral("real"));
    // "bin" looks like a folder of the installation but leads out of it, while "lib" below leads
    // to "real", which is inside. The pair shows that the place a link leads to decides, not the
    // mere presence of a link.
    ASSERT_TRUE(QFile::link(outside, InstallDir() + QStringLiteral("bin")));
    ASSERT_TRUE(
        QFile::link(InstallDir() + QStringLiteral("real"), InstallDir() + QStringLiteral("lib")));
    // As text, all three folders lie below the installation, so comparing path prefixes would let
    // them pass. "bin/new/sub" does not exist yet, so the link has to be found in the part of the
    // path that does.
    PublishManifest(
        {Line(QStringLiteral("escape"), QStringLiteral("11.0"), QStringLiteral("<INSTALLDIR>bin")),
         Line(QStringLiteral("deeper"), QStringLiteral("11.0"),
              QStringLiteral("<INSTALLDIR>bin/new/sub")),
         Line(QStringLiteral("inside"), QStringLiteral("11.0"),
              QStringLiteral("<INSTALLDIR>lib"))});
    auto updater = Make();
    EXPECT_EQ(updater->CheckForUpdates(), 1);
    ASSERT_EQ(updater->Entries().size(), 1u);
    EXPECT_EQ(updater->Entries()[0].fileName, QLatin1String("inside"));
    // One message each for "escape" and "deeper".
    EXPECT_EQ(observer.lines.filter(QStringLiteral("is not inside the installation")).size(), 2);
}

TEST_F(WebUpdaterTest, UpdateUrlMustBeAWebAddress) {
    // An empty address, a scheme other than http or https, and an address with no scheme at all.
    for (const char* url : {"", "ftp://update.example/civupdate.ini", "update.example/x.ini"}) {
        settings.WriteString(WebUpdater::Section, QStringLiteral("UpdateURL"),
                             QString::fromLatin1(url));
        // The observer outlives the updaters made in this loop, so without clearing it an earlier
        // message could be taken for the current one.
        observer.lines.clear();
        // A new updater for each address, made after the setting is written, because Make() hands
        // the settings file to Initialise.
        EXPECT_EQ(Make()->CheckForUpdates(), -1) << url;
        EXPECT_EQ(observer.lines.last(),
                  QStringLiteral("Update URL is not set correctly in CVR INI. \"%1\"")
                      .arg(QString::fromLatin1(url)));
    }
    // The address is judged before anything is sent: none of the three led to a request.
    EXPECT_TRUE(server.requests.isEmpty());

    // https is tried, not refused; this server speaks no TLS, and that is never ignored.
    settings.WriteString(WebUpdater::Section, QStringLiteral("UpdateURL"),
                         QStringLiteral("HTTPS://127.0.0.1:%1/civupdate.ini").arg(server.Port()));
    // The scheme stands in capitals, so this also shows that its case does not matter. The server
    // answers the TLS greeting with a plain 400 and closes, which makes the request fail.
    observer.lines.clear();
    EXPECT_EQ(Make()->CheckForUpdates(), -1);
    EXPECT_TRUE(observer.lines.filter(QStringLiteral("not set correctly")).isEmpty());
    // The prompter was not cleared since the start of the test, so a count of one also shows that
    // the three refused addresses raised no prompt. They were only logged.
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].caption, QLatin1String("HTTP Error"));
}

TEST_F(WebUpdaterTest, A404IsToldApartFromOtherHttpFailures) {
    // Nothing has been published, so the server falls back to its 404 answer for this path.
    const QString url = server.Url(QStringLiteral("/software/civupdate.ini"));
    auto updater = Make();
    EXPECT_EQ(updater->CheckForUpdates(), -1);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].text,
              QStringLiteral("Could not download updates ini file from web. (404). ") + url);
    EXPECT_NE(prompter.entries[0].caption, QLatin1String("HTTP Error"));

    // Fail puts the reason in the status line, from where it reaches the prompt as "RC(503)
    // Service Unavailable". The same updater checks again, so an earlier failure must not keep it
    // from trying.
    server.Fail(QStringLiteral("/software/civupdate.ini"), 503, "Service Unavailable");
    prompter.entries.clear();
    EXPECT_EQ(updater->CheckForUpdates(), -1);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].caption, QLatin1String("HTTP Error"));
    EXPECT_EQ(prompter.entries[0].text,
              QStringLiteral("Failed to download updates ini file. Please check internet "
                             "connection. \rRC(503) Service Unavailable\r") +
                  url);
    // A failed check leaves neither entries nor a manifest on disk, so a later step has nothing to
    // work from.
    EXPECT_TRUE(updater->Entries().empty());
    EXPECT_FALSE(QFileInfo::exists(updater->ManifestPath()));
}

TEST_F(WebUpdaterTest, AManifestWithoutItsVendorsSignatureIsRefused) {
    // The manifest is sealed here and served by hand, not through PublishManifest, so that a body
    // can be paired with a signature that does not fit it. It is issued now and valid for a day,
    // which leaves the signature as the only ground for refusal.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray manifest =
        Sealed({Line(QStringLiteral("civdesk"), QStringLiteral("11.0"))}, now, now.addDays(1));
    const Signature::KeyPair stranger = Signature::GenerateKeyPair();
    struct Case {
        const char* what;
        QByteArray served;
        QByteArray signature; // empty: no ".sig" on the site
    };
    // In the second case the signature is genuine but covers the bytes without the added File9
    // line. In the third it covers the right bytes but was made with a key other than the
    // UpdatePublicKey in the settings.
    const Case cases[] = {
        {"no signature", manifest, QByteArray()},
        {"tampered after signing",
         manifest + "File9=evil,99.0,1/1/2026,1:00 PM,http://x/,"
                    "<INSTALLDIR>,1\r\n",
         Signature::Sign(manifest, key.secretKey)},
        {"signed by another key", manifest, Signature::Sign(manifest, stranger.secretKey)},
        {"not a signature", manifest, "not base64 at all"},
    };
    for (const Case& c : cases) {
        // Removes the ".sig" of the case before. Otherwise a case without a signature could be
        // given an old one instead of a 404.
        server.routes.clear();
        server.Put(QStringLiteral("/software/civupdate.ini"), c.served);
        if (!c.signature.isEmpty())
            server.Put(QStringLiteral("/software/civupdate.ini.sig"), c.signature);
        prompter.entries.clear();
        auto updater = Make();
        EXPECT_EQ(updater->CheckForUpdates(), -1) << c.what;
        EXPECT_TRUE(updater->Entries().empty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(updater->ManifestPath())) << c.what;
        ASSERT_EQ(prompter.entries.size(), 1u) << c.what;
        EXPECT_TRUE(
            prompter.entries[0].text.contains(QLatin1String("signature is missing or wrong")))
            << c.what;
        // Log lines pile up over the cases, since only the prompter is cleared, so the last line
        // is the one that belongs to this case.
        EXPECT_TRUE(observer.lines.last().contains(QLatin1String("could not be verified")));
        // The reason is kept as a value too, so a caller can tell this refusal from others without
        // reading the text.
        EXPECT_EQ(updater->LastRefusal(), WebUpdater::Refusal::Signature);
    }
}

TEST_F(WebUpdaterTest, DownloadAndApplyReplaceTheFileKeepingABackupAndItsMode) {
    WriteFile(InstallDir() + QStringLiteral("civdesk"), "old program");
    QFile::setPermissions(InstallDir() + QStringLiteral("civdesk"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    // The mode is read back rather than compared with the flags set above, because Qt also reports
    // flags for the current user, which were not among them.
    const auto mode = QFile::permissions(InstallDir() + QStringLiteral("civdesk"));
    // An older backup and a stale download already occupy the names the update needs. Both have to
    // give way: the backup must end up as "old program" and the installed file as the new bytes.
    WriteFile(InstallDir() + QStringLiteral("civdesk.bak"), "older backup");
    WriteFile(DownloadDir() + QStringLiteral("civdesk"), "stale download");
    const QByteArray program(100000, 'x');
    Publish(QStringLiteral("/files/civdesk"), program);
    Publish(QStringLiteral("/files/civhelp.html"), "help");
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("10.0.0.2")),
                     Line(QStringLiteral("civhelp.html"), QStringLiteral("10.0.0.2"),
                          QStringLiteral("<INSTALLDIR>help"))});

    auto updater = Make();
    ASSERT_EQ(updater->CheckForUpdates(), 1);
    // The check has already reported the manifest's own download to the observer, so the counts
    // start afresh for the two files.
    observer.started.clear();
    observer.finished = 0;
    ASSERT_TRUE(updater->Download());
    // Sizes in manifest order: 100000 bytes for the program, then 4 for "help".
    EXPECT_EQ(observer.started, (QList<qint64>{program.size(), 4}));
    EXPECT_EQ(observer.finished, 2);
    ASSERT_TRUE(updater->Apply());

    const QString installed = InstallDir() + QStringLiteral("civdesk");
    EXPECT_EQ(ReadFile(installed), program);
    EXPECT_EQ(ReadFile(installed + QStringLiteral(".bak")), "old program");
    // Downloads are private files; the program must stay executable for its users.
    EXPECT_EQ(QFile::permissions(installed), mode);
    // The "help" folder did not exist before, so applying has to create it. With no earlier file
    // to keep, no backup may appear.
    EXPECT_EQ(ReadFile(InstallDir() + QStringLiteral("help/civhelp.html")), "help");
    EXPECT_FALSE(QFileInfo::exists(InstallDir() + QStringLiteral("help/civhelp.html.bak")));
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(WebUpdaterTest, RunFlaggedStartsOnlyTheFirstFlaggedFile) {
    const QString marker = dir.filePath(QStringLiteral("started"));
    // The script appends its own path, so the marker tells which program ran, and a second start
    // would add a second line instead of hiding the first.
    const QByteArray script = "#!/bin/sh\necho \"$0\" >> '" + marker.toUtf8() + "'\n";
    Publish(QStringLiteral("/files/first.sh"), script);
    Publish(QStringLiteral("/files/second.sh"), script);
    Publish(QStringLiteral("/files/plain.sh"), script);
    // The unflagged file comes first, so starting simply the first entry would be noticed. Two
    // flagged files follow, of which one may start.
    PublishManifest({Line(QStringLiteral("plain.sh"), QStringLiteral("11.0")),
                     Line(QStringLiteral("first.sh"), QStringLiteral("11.0"),
                          QStringLiteral("<INSTALLDIR>"), QStringLiteral("1")),
                     Line(QStringLiteral("second.sh"), QStringLiteral("11.0"),
                          QStringLiteral("<INSTALLDIR>"), QStringLiteral("1"))});
    auto updater = Make();
    ASSERT_EQ(updater->CheckForUpdates(), 1);
    ASSERT_TRUE(updater->Download());
    ASSERT_TRUE(updater->Apply());
    EXPECT_TRUE(updater->RunFlagged());
    EXPECT_TRUE(prompter.entries.empty());
    // The program runs in a process of its own, so the test polls for up to 100 times 50 ms, or 5
    // seconds. The shell creates the marker before echo writes to it, so the pause after the loop
    // also gives the line time to arrive.
    for (int i = 0; i < 100 && !QFileInfo::exists(marker); ++i)
        QThread::msleep(50);
    QThread::msleep(200); // a second program, wrongly started, would have written by now
    EXPECT_EQ(ReadFile(marker), (InstallDir() + QStringLiteral("first.sh\n")).toUtf8());

    // The flagged file is gone: the user hears why it could not be run.
    QFile::remove(InstallDir() + QStringLiteral("first.sh"));
    // The result is true here as well, so it does not tell whether the program started. The prompt
    // does.
    EXPECT_TRUE(updater->RunFlagged());
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].caption, QLatin1String("Error"));
    EXPECT_EQ(prompter.entries[0].text, QStringLiteral("Could not run ") + InstallDir() +
                                            QStringLiteral("first.sh : \r\rfile not found"));
}

TEST_F(WebUpdaterTest, AFileChangedAfterItsDownloadIsRefusedAtApply) {
    WriteFile(InstallDir() + QStringLiteral("civdesk"), "old program");
    Publish(QStringLiteral("/files/civdesk"), "new program");
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("10.0.0.2"))});
    auto updater = Make();
    ASSERT_EQ(updater->CheckForUpdates(), 1);
    ASSERT_TRUE(updater->Download());
    // Changes the file between the two steps, so the digest check made while downloading is not
    // enough: Apply has to compare the bytes again.
    WriteFile(DownloadDir() + QStringLiteral("civdesk"), "swapped program");

    EXPECT_FALSE(updater->Apply());
    EXPECT_EQ(prompter.Texts(), QStringList{WebUpdater::NotVerifiedText("civdesk")});
    EXPECT_EQ(ReadFile(InstallDir() + QStringLiteral("civdesk")), "old program");
    // No civdesk.bak is left beside the program, so a refused file leaves the folder as it was.
    EXPECT_EQ(Installation().keys(), QStringList{"civdesk"});
    const QStringList refused = observer.lines.filter(QStringLiteral("Refused civdesk"));
    ASSERT_EQ(refused.size(), 1);
    // The log line holds both digests, the one the manifest promised and the one found on disk.
    EXPECT_TRUE(refused[0].contains(DigestOfBytes("new program").Text()));
    EXPECT_TRUE(refused[0].contains(DigestOfBytes("swapped program").Text()));
}

TEST_F(WebUpdaterTest, AFailedMovePutsThePreviousVersionBack) {
    WriteFile(InstallDir() + QStringLiteral("civdesk"), "old program");
    Publish(QStringLiteral("/files/civdesk"), "new program");
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("10.0.0.2"))});
    auto updater = Make<FailingMoveUpdater>();
    ASSERT_EQ(updater->CheckForUpdates(), 1);
    ASSERT_TRUE(updater->Download());

    EXPECT_FALSE(updater->Apply());
    const QString installed = InstallDir() + QStringLiteral("civdesk");
    // The old bytes are back under their own name and the backup name is free again, so the user
    // keeps a program that can be started.
    EXPECT_EQ(ReadFile(installed), "old program");
    EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral(".bak")));
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].caption, QLatin1String("Filesave Error"));
    EXPECT_EQ(prompter.entries[0].text, QStringLiteral("Failed : Error replacing ") + installed +
                                            QStringLiteral(" with ") + DownloadDir() +
                                            QStringLiteral("civdesk. The previous version was "
                                                           "put back."));
}

TEST_F(WebUpdaterTest, RequestsGoThroughTheConfiguredProxy) {
    // One manifest serves all the cases. As a proxy, the test server drops the host from the full
    // address and looks up the path alone, so the distant and the near address reach the same
    // route.
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("10.0.0.2"))});
    // 127.0.0.2 reaches the test server but is not one of the names that mean "no proxy".
    const QString proxy = QStringLiteral("127.0.0.2:%1").arg(server.Port());
    // Names under .invalid never resolve, so a check of this address can succeed only if the proxy
    // receives the request.
    const QString farSite = QStringLiteral("http://update.example.invalid/software/civupdate.ini");
    const QString nearSite = server.Url(QStringLiteral("/software/civupdate.ini"));
    struct Case {
        const char* what;
        QString proxyServer; // empty: no "InternetSettings" section
        QByteArray environment;
        QString url;
        bool proxied;
    };
    // In the list, the https entry points nowhere, so the http entry must be picked by its scheme.
    // The second case would fail if "localhost:1" were really used as a proxy. The third has no
    // settings section, which leaves the environment variable to decide.
    const Case cases[] = {
        {"settings list", QStringLiteral("https=nowhere:1;http=") + proxy, {}, farSite, true},
        {"localhost means none", QStringLiteral("localhost:1"), {}, nearSite, false},
        {"environment", {}, "http://" + proxy.toLatin1(), farSite, true},
    };
    for (const Case& c : cases) {
        // Both sources are set anew in each round, so a proxy from the case before cannot make
        // this one pass.
        settings.EraseSection(QStringLiteral("InternetSettings"));
        if (!c.proxyServer.isEmpty()) {
            settings.WriteInteger(QStringLiteral("InternetSettings"), QStringLiteral("ProxyEnable"),
                                  1);
            settings.WriteString(QStringLiteral("InternetSettings"), QStringLiteral("ProxyServer"),
                                 c.proxyServer);
        }
        if (c.environment.isEmpty())
            qunsetenv("http_proxy");
        else
            qputenv("http_proxy", c.environment);
        settings.WriteString(WebUpdater::Section, QStringLiteral("UpdateURL"), c.url);
        server.requests.clear();
        EXPECT_EQ(Make()->CheckForUpdates(), 1) << c.what;
        ASSERT_FALSE(server.requests.isEmpty()) << c.what;
        EXPECT_EQ(server.requests[0].proxied(), c.proxied) << c.what;
        if (c.proxied) {
            EXPECT_EQ(server.requests[0].target, c.url) << c.what;
        }
    }
    // The environment belongs to the whole process and would carry over into later tests. If a
    // failed ASSERT skips this line, the fixture's SetUp clears the variable before its next test.
    qunsetenv("http_proxy");
}

} // namespace

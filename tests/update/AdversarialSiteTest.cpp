// The update site as someone between the user and the vendor could make it: every file still
// carries the vendor's signature somewhere, but is served under the wrong name, cut short,
// lengthened, endless, or under an old manifest.
#include "UpdateSiteFixture.h"

#include <sys/stat.h>

namespace {

using AdversarialSiteTest = UpdateSiteFixture;

int Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TEST_F(AdversarialSiteTest, AFileThatIsNotTheOneTheManifestNamesIsNeverInstalled) {
    const QByteArray program(300000, 'p');
    const QByteArray updater = "the updater, also signed";
    struct Case {
        const char* what;
        QByteArray served; // empty: an endless body
        QString found;     // what the log says was found
    };
    const Case cases[] = {
        {"swapped for another signed file", updater, DigestOfBytes(updater).Text()},
        {"one byte longer", program + 'x', "more than 300000 bytes"},
        {"one byte shorter", program.left(program.size() - 1),
         DigestOfBytes(program.left(program.size() - 1)).Text()},
        {"endless", QByteArray(), "more than 300000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(InstallDir() + QStringLiteral("civdesk"), "old program");
        Publish(QStringLiteral("/files/libciv.so"), "library");
        Publish(QStringLiteral("/files/civdesk"), program);
        Publish(QStringLiteral("/files/civupdate"), updater);
        PublishManifest({Line(QStringLiteral("libciv.so"), QStringLiteral("10.0.0.2")),
                         Line(QStringLiteral("civdesk"), QStringLiteral("10.0.0.2")),
                         Line(QStringLiteral("civupdate"), QStringLiteral("10.0.0.2"))});
        server.endless.clear();
        if (c.served.isEmpty())
            server.PutEndless(QStringLiteral("/files/civdesk"));
        else
            server.Put(QStringLiteral("/files/civdesk"), c.served);
        server.endlessSent = 0;
        const auto before = Installation();
        prompter.entries.clear();
        observer.lines.clear();

        auto update = Make();
        ASSERT_EQ(update->CheckForUpdates(), 1);
        EXPECT_FALSE(update->Download());
        EXPECT_FALSE(update->Apply());

        // Told once, in plain words; the details are in the log.
        EXPECT_EQ(prompter.Texts(),
                  QStringList{QStringLiteral("The update of civdesk could not be verified and "
                                             "was not installed.")});
        const QStringList refused = observer.lines.filter(QStringLiteral("Refused civdesk"));
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(
            refused[0].contains(QStringLiteral("expected ") + DigestOfBytes(program).Text()))
            << refused[0].toStdString();
        EXPECT_TRUE(refused[0].contains(c.found)) << refused[0].toStdString();
        // Nothing of the release is in place, nothing half-written is left anywhere.
        EXPECT_EQ(Installation(), before);
        EXPECT_FALSE(QFileInfo::exists(DownloadDir() + QStringLiteral("civdesk")));
        if (c.served.isEmpty()) {
            // Stopped at the manifest's size: what the server managed to push past it is no
            // more than the network buffers hold.
            EXPECT_GE(server.endlessSent, program.size());
            EXPECT_LT(server.endlessSent, program.size() + 16 * 1024 * 1024);
        }
    }
}

TEST_F(AdversarialSiteTest, AnOldOrExpiredOrUnsealedManifestIsRefusedNamingItsDates) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime issued = now.addDays(-2);
    Publish(QStringLiteral("/files/civdesk"), "new program");
    const QStringList lines{Line(QStringLiteral("civdesk"), QStringLiteral("10.0.0.2"))};
    PublishManifest(lines, issued, now.addDays(28));
    ASSERT_EQ(Make()->CheckForUpdates(), 1);
    EXPECT_EQ(settings.ReadString(WebUpdater::Section, WebUpdater::LastIssuedKey),
              ManifestSeal::TimeText(issued));

    const QDateTime older = now.addDays(-10);
    const QDateTime expired = now.addSecs(-60);
    struct Case {
        const char* what;
        QByteArray manifest;
        WebUpdater::Refusal refusal;
        QStringList named; // texts the message must hold
    };
    const Case cases[] = {
        {"replayed",
         Sealed(lines, older, now.addDays(20)),
         WebUpdater::Refusal::Replay,
         {ManifestSeal::ShownTime(older), ManifestSeal::ShownTime(issued)}},
        {"expired",
         Sealed(lines, now.addDays(-1), expired),
         WebUpdater::Refusal::Expired,
         {ManifestSeal::ShownTime(expired)}},
        {"without digests", Manifest(lines), WebUpdater::Refusal::Format, {"[DIGESTS]"}},
        {"over 1 MiB",
         Sealed(lines, now, now.addDays(1)) + QByteArray(1024 * 1024, ';'),
         WebUpdater::Refusal::TooLarge,
         {"1024 KB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PublishSigned(c.manifest);
        prompter.entries.clear();
        auto update = Make();
        EXPECT_EQ(update->CheckForUpdates(), -1);
        EXPECT_EQ(update->LastRefusal(), c.refusal);
        EXPECT_TRUE(update->Entries().empty());
        EXPECT_FALSE(QFileInfo::exists(update->ManifestPath()));
        ASSERT_EQ(prompter.entries.size(), 1u);
        for (const QString& text : c.named)
            EXPECT_TRUE(prompter.entries[0].text.contains(text))
                << prompter.entries[0].text.toStdString();
        EXPECT_EQ(settings.ReadString(WebUpdater::Section, WebUpdater::LastIssuedKey),
                  ManifestSeal::TimeText(issued));
    }

    // The accepted manifest itself, fetched again, is still good; a newer one moves the mark.
    PublishManifest(lines, issued, now.addDays(28));
    EXPECT_EQ(Make()->CheckForUpdates(), 1);
    PublishManifest(lines, now.addSecs(-10), now.addDays(28));
    EXPECT_EQ(Make()->CheckForUpdates(), 1);
    EXPECT_EQ(settings.ReadString(WebUpdater::Section, WebUpdater::LastIssuedKey),
              ManifestSeal::TimeText(now.addSecs(-10)));
}

TEST_F(AdversarialSiteTest, NothingGoesBackToAnOlderVersion) {
    settings.WriteString(WebUpdater::Section, QStringLiteral("LastVersion"),
                         QStringLiteral("10.0.0.5"));
    settings.WriteString(WebUpdater::InstalledSection, QStringLiteral("help/civhelp.html"),
                         QStringLiteral("10.0.0.9"));
    WriteFile(InstallDir() + QStringLiteral("civdesk"), "program 10.0.0.5");
    WriteFile(InstallDir() + QStringLiteral("help/civhelp.html"), "help 10.0.0.9");
    Publish(QStringLiteral("/files/civdesk"), "program 10.0.0.3");
    Publish(QStringLiteral("/files/civhelp.html"), "help 10.0.0.7");
    Publish(QStringLiteral("/files/Notice.rtf"), "notice 10.0.0.6");
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("10.0.0.3")),
                     Line(QStringLiteral("civhelp.html"), QStringLiteral("10.0.0.7"),
                          QStringLiteral("<INSTALLDIR>help")),
                     Line(QStringLiteral("Notice.rtf"), QStringLiteral("10.0.0.6"))});
    auto update = Make();
    ASSERT_EQ(update->CheckForUpdates(), 1);
    ASSERT_EQ(update->Entries().size(), 1u);
    EXPECT_EQ(update->Entries()[0].fileName, QLatin1String("Notice.rtf"));
    EXPECT_TRUE(observer.lines.contains(
        QStringLiteral("Not offering civhelp.html 10.0.0.7: version 10.0.0.9 is installed")));

    // Newer when offered, older by the time it would be put in place (another update ran):
    // still not installed.
    Publish(QStringLiteral("/files/civdesk"), "program 10.0.0.6");
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("10.0.0.6"))});
    update = Make();
    ASSERT_EQ(update->CheckForUpdates(), 1);
    ASSERT_TRUE(update->Download());
    settings.WriteString(WebUpdater::Section, QStringLiteral("LastVersion"),
                         QStringLiteral("10.0.0.7"));
    EXPECT_FALSE(update->Apply());
    EXPECT_EQ(prompter.Texts(), QStringList{WebUpdater::NotVerifiedText("civdesk")});
    EXPECT_EQ(ReadFile(InstallDir() + QStringLiteral("civdesk")), "program 10.0.0.5");
    EXPECT_FALSE(QFileInfo::exists(InstallDir() + QStringLiteral("civdesk.bak")));
    EXPECT_TRUE(
        observer.lines.filter(QStringLiteral("is not newer than the installed 10.0.0.7")).size() ==
        1);
}

TEST_F(AdversarialSiteTest, NewProgramFilesAreInstalledExecutableAndReplacedFilesKeepTheirMode) {
    WriteFile(InstallDir() + QStringLiteral("civdesk"), "old program");
    QFile::setPermissions(InstallDir() + QStringLiteral("civdesk"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const char* name : {"civdesk", "civtool", "helper", "topic.html"})
        Publish(QStringLiteral("/files/") + QLatin1String(name), QByteArray("new ") + name);
    PublishManifest({Line(QStringLiteral("civdesk"), QStringLiteral("10.0.0.2")),
                     Line(QStringLiteral("civtool"), QStringLiteral("10.0.0.2")),
                     Line(QStringLiteral("helper"), QStringLiteral("10.0.0.2"),
                          QStringLiteral("<INSTALLDIR>bin"), QStringLiteral("1")),
                     Line(QStringLiteral("topic.html"), QStringLiteral("10.0.0.2"),
                          QStringLiteral("<INSTALLDIR>help"))});
    auto update = Make();
    ASSERT_EQ(update->CheckForUpdates(), 1);
    ASSERT_TRUE(update->Download());
    ASSERT_TRUE(update->Apply());
    EXPECT_EQ(Mode(InstallDir() + QStringLiteral("civdesk")), 0700);
    EXPECT_EQ(Mode(InstallDir() + QStringLiteral("civtool")), 0755);
    EXPECT_EQ(Mode(InstallDir() + QStringLiteral("bin/helper")), 0755);
    EXPECT_EQ(Mode(InstallDir() + QStringLiteral("help/topic.html")), 0644);
    EXPECT_EQ(ReadFile(InstallDir() + QStringLiteral("bin/helper")), "new helper");
    // Each version is noted, and nothing but the files and the one backup is left behind.
    EXPECT_EQ(settings.ReadString(WebUpdater::InstalledSection, QStringLiteral("bin/helper")),
              QStringLiteral("10.0.0.2"));
    EXPECT_EQ(Installation().keys(),
              (QStringList{"bin/helper", "civdesk", "civdesk.bak", "civtool", "help/topic.html"}));
    EXPECT_EQ(QDir(DownloadDir()).entryList(QDir::Files),
              QStringList{WebUpdater::ManifestFileName});
}

} // namespace

/*
 * Runs civctl's update commands against a local HTTP server and checks what they report, refuse
 * and store. Set-up writes the server's address and a fresh public key into the ini file the
 * program reads, and a test then publishes a sealed, signed manifest before it starts the program.
 * The ini file and the database last through a test, so one run affects the next: the issue time
 * of an accepted manifest and the record of an added calendar both count later. Manifests
 * published in one test therefore need issue times that fit their order.
 */
#include "support/TempDataDir.h"
#include "support/TestDatabase.h"
#include "update/TestHttpServer.h"

#include "datastore/Database.h"
#include "datastore/Helpers.h"
#include "shell/IniFile.h"
#include "update/ManifestSeal.h"
#include "update/Signature.h"
#include "update/WebUpdater.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// civctl against an update site served by this test, which must keep answering while the
// program runs: so the test waits in an event loop, not in waitForFinished.
class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = ConfigureTestSettings(data.File("civdesk.ini"));
        // Each test has its own key pair. The program gets the public half through the ini file,
        // and the secret half stays here to sign the manifests.
        key = Signature::GenerateKeyPair();
        IniFile ini(data.File("civdesk.ini"));
        ini.WriteString("UPDATER", "UpdateURL", server.Url("/civupdate.ini"));
        ini.WriteString("UPDATER", "UpdatePublicKey", key.publicKey);
    }

    // The manifest offering civdesk at version, sealed with the digest of program and signed
    // (with the stranger's key when given).
    // A calendar line is added when the calendar is set.
    void PublishManifest(const QString& version, QDateTime issued = QDateTime(),
                         QDateTime expires = QDateTime(), const QString& signer = QString()) {
        // A time left at its default is an invalid QDateTime, which stands for "not given". The
        // manifest is then issued a minute ago and expires in 30 days, so its dates are in order
        // when the program reads it.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QByteArray text = "[FILES]\r\nFile1=civdesk," + version.toUtf8() + ",12/01/2026,10:00 AM," +
                          server.Url("/files/").toUtf8() + ",<INSTALLDIR>,1\r\n";
        if (!calendar.isEmpty()) {
            text += "File2=calendar-2032.csv,2032.1,12/01/2026,10:00 AM," +
                    server.Url("/files/").toUtf8() + ",<CALENDAR>,0\r\n";
            server.Put("/files/calendar-2032.csv", calendar);
        }
        const auto manifest = ManifestSeal::Write(
            text, issued.isValid() ? issued : now.addSecs(-60),
            expires.isValid() ? expires : now.addDays(30),
            [this](const QString& name, QString*) {
                // QBuffer works on the array it is given and keeps only a pointer, so the bytes
                // are copied into a local that outlives it. Any name but civdesk gets the
                // calendar's digest, which is enough for the two entries this manifest can have.
                QByteArray bytes = name == QLatin1String("civdesk") ? program : calendar;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                return ManifestSeal::DigestOf(buffer);
            },
            nullptr);
        // The ASSERT leaves only this helper, not the test that called it, but it comes before the
        // manifest is dereferenced and before anything is put on the server.
        ASSERT_TRUE(manifest);
        server.Put("/civupdate.ini", *manifest);
        // The signature covers the exact bytes served as the manifest, so it has to be made after
        // sealing; a later change to the text would invalidate it.
        server.Put("/civupdate.ini.sig",
                   Signature::Sign(*manifest, signer.isEmpty() ? key.secretKey : signer));
    }

    int Ctl(const QStringList& args, QString& out, QString& err) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With a proxy in the environment the requests could be sent there and not to the local
        // server, making the result depend on the machine.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"})
            env.remove(name);
        p.setProcessEnvironment(env);
        QEventLoop loop;
        // Connected before the start, so the end of a short run can't be missed. If it doesn't
        // come, the timer ends the wait after a minute; the loop is the timer's context, so a
        // timer still pending is dropped together with it.
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        p.start(CIVCTL_PATH, QStringList{"--data-dir", data.Path()} + args);
        loop.exec();
        out = QString::fromUtf8(p.readAllStandardOutput());
        err = QString::fromUtf8(p.readAllStandardError());
        // -1 marks a run that was still going at the timeout or that crashed, which no test
        // expects. A process still running is killed when p is destroyed on return.
        return p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit
                   ? p.exitCode()
                   : -1;
    }

    TempDataDir data;
    ConnectionParams db;
    TestHttpServer server;
    Signature::KeyPair key;
    QByteArray program{"the new civdesk"};
    // Empty unless a test fills it, so by default the manifest offers the program alone.
    QByteArray calendar;
};

TEST_F(UpdateCheckTest, ListsTheNewerFilesForScripts) {
    // civctl writes its own version as "LastVersion" at start: a higher fourth number is newer.
    VersionNumbers next = CompiledVersion();
    ++next.build;
    PublishManifest(FileVersionText(next));
    QString out, err;
    ASSERT_EQ(Ctl({"--json", "update", "check"}, out, err), 0) << err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
    // RESULT is 1 when a newer program is offered, 0 when the program is current and -1 when the
    // manifest is refused; the other tests cover the last two.
    EXPECT_EQ(o["RESULT"].toInt(), 1);
    EXPECT_TRUE(o["INSTALLABLE"].toBool());
    const QJsonArray entries = o["ENTRIES"].toArray();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject()["FILE"].toString(), "civdesk");
    EXPECT_EQ(entries[0].toObject()["VERSION"].toString(), FileVersionText(next));
    EXPECT_TRUE(entries[0].toObject()["RUN"].toBool());
    EXPECT_EQ(entries[0].toObject()["SHA256"].toString(),
              QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(entries[0].toObject()["SIZE"].toInteger(), program.size());
    EXPECT_FALSE(o.contains("REFUSED"));

    // The same site now offers the version already running. Its issue time is taken from the clock
    // again, so it isn't older than the manifest accepted just before and isn't taken for a
    // replay.
    PublishManifest(FileVersionText());
    ASSERT_EQ(Ctl({"update", "check"}, out, err), 0) << err.toStdString();
    EXPECT_EQ(out.trimmed(), "Your software is up to date...");
}

TEST_F(UpdateCheckTest, ARefusedSiteSaysWhyForScripts) {
    VersionNumbers next = CompiledVersion();
    ++next.build;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // This accepted manifest, issued one day ago, sets the mark against which later issue times
    // are compared. Without it the REPLAY case would have nothing to be older than.
    PublishManifest(FileVersionText(next), now.addDays(-1));
    QString out, err;
    ASSERT_EQ(Ctl({"--json", "update", "check"}, out, err), 0) << err.toStdString();

    struct Case {
        const char* refused;
        QDateTime issued;
        QDateTime expires;
        QString signer;
    };
    // Each case breaks one rule only. The first is three days old, behind the one-day mark, but
    // hasn't expired; the second is newer than the mark and ran out a minute ago; the third has
    // good dates and a signature from another key.
    const Case cases[] = {
        {"REPLAY", now.addDays(-3), now.addDays(3), QString()},
        {"EXPIRED", now.addSecs(-3600), now.addSecs(-60), QString()},
        {"SIGNATURE", now, now.addDays(3), Signature::GenerateKeyPair().secretKey},
    };
    for (const Case& c : cases) {
        PublishManifest(FileVersionText(next), c.issued, c.expires, c.signer);
        EXPECT_EQ(Ctl({"--json", "update", "check"}, out, err), 1) << c.refused;
        // One answer: the check's object, its REFUSED key naming the reason.
        QJsonParseError parsed;
        // fromJson() reports an error when anything follows the object, so a second answer or a
        // stray message on standard output would show here.
        const QJsonObject o = QJsonDocument::fromJson(out.toUtf8(), &parsed).object();
        EXPECT_EQ(parsed.error, QJsonParseError::NoError) << out.toStdString();
        EXPECT_EQ(o["REFUSED"].toString(), QLatin1String(c.refused)) << out.toStdString();
        EXPECT_EQ(o["RESULT"].toInt(), -1);
        EXPECT_TRUE(o["ENTRIES"].toArray().isEmpty());
    }
}

// Next cycle's periods reach the database with an update list, without a program update: asked
// first, added once, never again.
TEST_F(UpdateCheckTest, AFilingCalendarIsOfferedAndAddedOnce) {
    calendar = "CYCLE,PERIODID,PERIODNAME,BEGINDATE,ENDDATE,BEGINFILINGDATE,ENDFILINGDATE,"
               "SPECIALREPORT\r\n"
               "2032,1,2031 1st Quarter Report,01/01/2031,03/31/2031,04/01/2031,04/15/2031,N\r\n"
               "2032,2,2031 2nd Quarter Report,04/01/2031,06/30/2031,07/01/2031,07/15/2031,N\r\n";
    PublishManifest(FileVersionText()); // no newer program: only the calendar is new
    QString out, err;
    ASSERT_EQ(Ctl({"--json", "update", "check"}, out, err), 0) << err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
    // A calendar doesn't count as a program update: RESULT stays 0 and the file is listed under
    // CALENDARS, so a script has to look at both.
    EXPECT_EQ(o["RESULT"].toInt(), 0);
    ASSERT_EQ(o["CALENDARS"].toArray().size(), 1);
    EXPECT_EQ(o["CALENDARS"].toArray()[0].toObject()["SIZE"].toInteger(), calendar.size());

    Database conn(QStringLiteral("ctl-update-calendar"));
    // This connection stays open while civctl runs, and its queries see what the program has
    // stored in the meantime.
    conn.Open(db);
    const QString count = QStringLiteral("SELECT COUNT(*) FROM PERIODS WHERE CYCLE = 2032");
    // Without --yes the safe answer: nothing added, and it is offered again.
    EXPECT_EQ(Ctl({"update", "calendar"}, out, err), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("New filing periods and limits are available (cycle 2032). Add them?"))
        << err.toStdString();
    // Declining isn't a failure: the command exits with 0, and the count shows that the question
    // was asked before anything was written.
    EXPECT_EQ(conn.Scalar(count).toInt(), 0);

    EXPECT_EQ(Ctl({"update", "calendar", "--yes"}, out, err), 0) << err.toStdString();
    EXPECT_EQ(conn.Scalar(count).toInt(), 2);
    EXPECT_EQ(conn.Scalar("SELECT PERIODNAME FROM PERIODS WHERE CYCLE = 2032 AND PERIODID = 2")
                  .toString(),
              QStringLiteral("2031 2nd Quarter Report"));
    // The site hasn't changed, so only the program's own record of what it added can make it
    // answer that there is nothing new.
    EXPECT_EQ(Ctl({"update", "calendar", "--yes"}, out, err), 0) << err.toStdString();
    EXPECT_EQ(out.trimmed(), QStringLiteral("No new filing calendar is available."));

    // A calendar served with other bytes than the list names is refused and adds nothing.
    calendar.replace("2031 1st", "2031 1ST");
    // The manifest is sealed over the altered calendar and is itself valid. Its issue time is 30
    // seconds back, not the default 60, which keeps it later than the one accepted before.
    PublishManifest(FileVersionText(), QDateTime::currentDateTimeUtc().addSecs(-30));
    // The calendar's version is still 2032.1, so with the record in place it would be passed over
    // as already added, and its bytes would never be checked.
    IniFile(data.File("civdesk.ini")).EraseSection(WebUpdater::InstalledSection);
    // This must follow PublishManifest, which puts the matching file at the same address. The
    // extra row makes the served bytes differ from the digest in the manifest.
    server.Put("/files/calendar-2032.csv", calendar + "2032,3,x,07/01/2031,09/30/2031,"
                                                      "10/01/2031,10/15/2031,N\r\n");
    EXPECT_EQ(Ctl({"update", "calendar", "--yes"}, out, err), 1);
    EXPECT_TRUE(err.contains(WebUpdater::NotVerifiedText("calendar-2032.csv")))
        << err.toStdString();
    // The added row has a new PERIODID, so a calendar that slipped through would raise the count
    // to 3.
    EXPECT_EQ(conn.Scalar(count).toInt(), 2);
}

TEST_F(UpdateCheckTest, AFailedCheckExitsWithTheReason) {
    QString out, err;
    // Nothing has been published, so the server has no manifest to give and answers 404. The check
    // ends with 1, and the message names both the status and the address tried.
    EXPECT_EQ(Ctl({"update", "check"}, out, err), 1);
    EXPECT_TRUE(err.contains("Could not download updates ini file from web. (404). " +
                             server.Url("/civupdate.ini")))
        << err.toStdString();
}

} // namespace

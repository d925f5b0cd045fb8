#include "support/TempDataDir.h"
#include "support/TestDatabase.h"
#include "update/TestHttpServer.h"

#include "datastore/Helpers.h"
#include "shell/IniFile.h"
#include "update/ManifestSeal.h"
#include "update/Signature.h"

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
        ConfigureTestSettings(data.File("civdesk.ini"));
        key = Signature::GenerateKeyPair();
        IniFile ini(data.File("civdesk.ini"));
        ini.WriteString("UPDATER", "UpdateURL", server.Url("/civupdate.ini"));
        ini.WriteString("UPDATER", "UpdatePublicKey", key.publicKey);
    }

    // The manifest offering civdesk at version, sealed with the digest of program and signed
    // (with the stranger's key when given).
    void PublishManifest(const QString& version, QDateTime issued = QDateTime(),
                         QDateTime expires = QDateTime(), const QString& signer = QString()) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QByteArray text = "[FILES]\r\nFile1=civdesk," + version.toUtf8() +
                                ",12/01/2026,10:00 AM," + server.Url("/files/").toUtf8() +
                                ",<INSTALLDIR>,1\r\n";
        const auto manifest = ManifestSeal::Write(
            text, issued.isValid() ? issued : now.addSecs(-60),
            expires.isValid() ? expires : now.addDays(30),
            [this](const QString&, QString*) {
                QBuffer buffer(&program);
                buffer.open(QIODevice::ReadOnly);
                return ManifestSeal::DigestOf(buffer);
            },
            nullptr);
        ASSERT_TRUE(manifest);
        server.Put("/civupdate.ini", *manifest);
        server.Put("/civupdate.ini.sig",
                   Signature::Sign(*manifest, signer.isEmpty() ? key.secretKey : signer));
    }

    int Ctl(const QStringList& args, QString& out, QString& err) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"})
            env.remove(name);
        p.setProcessEnvironment(env);
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        p.start(CIVCTL_PATH, QStringList{"--data-dir", data.Path()} + args);
        loop.exec();
        out = QString::fromUtf8(p.readAllStandardOutput());
        err = QString::fromUtf8(p.readAllStandardError());
        return p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit
                   ? p.exitCode()
                   : -1;
    }

    TempDataDir data;
    TestHttpServer server;
    Signature::KeyPair key;
    QByteArray program{"the new civdesk"};
};

TEST_F(UpdateCheckTest, ListsTheNewerFilesForScripts) {
    // civctl writes its own version as "LastVersion" at start: a higher fourth number is newer.
    VersionNumbers next = CompiledVersion();
    ++next.build;
    PublishManifest(FileVersionText(next));
    QString out, err;
    ASSERT_EQ(Ctl({"--json", "update", "check"}, out, err), 0) << err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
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

    PublishManifest(FileVersionText());
    ASSERT_EQ(Ctl({"update", "check"}, out, err), 0) << err.toStdString();
    EXPECT_EQ(out.trimmed(), "Your software is up to date...");
}

TEST_F(UpdateCheckTest, ARefusedSiteSaysWhyForScripts) {
    VersionNumbers next = CompiledVersion();
    ++next.build;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    PublishManifest(FileVersionText(next), now.addDays(-1));
    QString out, err;
    ASSERT_EQ(Ctl({"--json", "update", "check"}, out, err), 0) << err.toStdString();

    struct Case {
        const char* refused;
        QDateTime issued;
        QDateTime expires;
        QString signer;
    };
    const Case cases[] = {
        {"REPLAY", now.addDays(-3), now.addDays(3), QString()},
        {"EXPIRED", now.addSecs(-3600), now.addSecs(-60), QString()},
        {"SIGNATURE", now, now.addDays(3), Signature::GenerateKeyPair().secretKey},
    };
    for (const Case& c : cases) {
        PublishManifest(FileVersionText(next), c.issued, c.expires, c.signer);
        EXPECT_EQ(Ctl({"--json", "update", "check"}, out, err), 1) << c.refused;
        const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
        EXPECT_EQ(o["REFUSED"].toString(), QLatin1String(c.refused)) << out.toStdString();
        EXPECT_EQ(o["RESULT"].toInt(), -1);
        EXPECT_TRUE(o["ENTRIES"].toArray().isEmpty());
    }
}

TEST_F(UpdateCheckTest, AFailedCheckExitsWithTheReason) {
    QString out, err;
    EXPECT_EQ(Ctl({"update", "check"}, out, err), 1);
    EXPECT_TRUE(err.contains("Could not download updates ini file from web. (404). " +
                             server.Url("/civupdate.ini")))
        << err.toStdString();
}

} // namespace

#include "support/TempDataDir.h"
#include "support/TestDatabase.h"
#include "update/TestHttpServer.h"

#include "datastore/Helpers.h"
#include "shell/IniFile.h"
#include "update/Signature.h"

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

    void PublishManifest(const QString& version) {
        const QByteArray manifest = "[FILES]\r\nFile1=civdesk," + version.toUtf8() +
                                    ",12/01/2026,10:00 AM," + server.Url("/files/").toUtf8() +
                                    ",<INSTALLDIR>,1\r\n";
        server.Put("/civupdate.ini", manifest);
        server.Put("/civupdate.ini.sig", Signature::Sign(manifest, key.secretKey));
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

    PublishManifest(FileVersionText());
    ASSERT_EQ(Ctl({"update", "check"}, out, err), 0) << err.toStdString();
    EXPECT_EQ(out.trimmed(), "Your software is up to date...");
}

TEST_F(UpdateCheckTest, AFailedCheckExitsWithTheReason) {
    QString out, err;
    EXPECT_EQ(Ctl({"update", "check"}, out, err), 1);
    EXPECT_TRUE(err.contains("Could not download updates ini file from web. (404). " +
                             server.Url("/civupdate.ini")))
        << err.toStdString();
}

} // namespace

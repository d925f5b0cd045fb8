#pragma once

#include "TestHttpServer.h"
#include "support/FakePrompter.h"

#include "shell/IniFile.h"
#include "update/Manifest.h"
#include "update/ManifestSeal.h"
#include "update/Signature.h"
#include "update/UpdateObserver.h"
#include "update/WebUpdater.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class RecordingObserver : public UpdateObserver {
public:
    void Log(const QString& text) override { lines << text; }
    void DownloadStarted(qint64 size) override { started << size; }
    void DownloadProgress(qint64 bytes) override { lastProgress = bytes; }
    void DownloadFinished() override { ++finished; }

    QStringList lines;
    QList<qint64> started;
    qint64 lastProgress = -1;
    int finished = 0;
};

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

inline ManifestSeal::Digest DigestOfBytes(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return *ManifestSeal::DigestOf(buffer);
}

// An update site with a signing key, a settings file and a scratch installation folder. Files
// are published with their bytes; a manifest is sealed with the digests of the bytes published
// under each name and signed, as civsign sign-manifest does for a release.
class UpdateSiteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"http_proxy", "https_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY"})
            qunsetenv(name);
        key = Signature::GenerateKeyPair();
        settings.WriteString(WebUpdater::Section, QStringLiteral("UpdateURL"),
                             server.Url(QStringLiteral("/software/civupdate.ini")));
        settings.WriteString(WebUpdater::Section, QStringLiteral("LastVersion"),
                             QStringLiteral("10.0.0.1"));
        settings.WriteString(WebUpdater::Section, QStringLiteral("UpdatePublicKey"), key.publicKey);
    }

    QString InstallDir() const { return dir.path() + QStringLiteral("/install/"); }
    QString DownloadDir() const { return dir.path() + QStringLiteral("/download/"); }

    // Serves the file and remembers its bytes for the digests of the next manifest.
    void Publish(const QString& path, const QByteArray& data) {
        server.Put(path, data);
        published[QFileInfo(path).fileName()] = data;
    }
    // A manifest line for a file served from /files/.
    QString Line(const QString& name, const QString& version,
                 const QString& folder = QStringLiteral("<INSTALLDIR>"),
                 const QString& run = QStringLiteral("0")) const {
        return name + QLatin1Char(',') + version + QStringLiteral(",12/01/2026,10:00:00 AM,") +
               server.Url(QStringLiteral("/files")) + QLatin1Char(',') + folder + QLatin1Char(',') +
               run;
    }
    QByteArray Manifest(const QStringList& lines) const {
        QByteArray text = "[FILES]\r\n";
        for (qsizetype i = 0; i < lines.size(); ++i)
            text += "File" + QByteArray::number(i + 1) + '=' + lines[i].toUtf8() + "\r\n";
        return text;
    }
    // The manifest with its digests (of what was published under each name; nothing published
    // counts as empty), issue time and expiry, written here rather than by the signing tool:
    // the site may hold lines the tool would refuse to seal.
    QByteArray Sealed(const QStringList& lines, const QDateTime& issued,
                      const QDateTime& expires) const {
        QByteArray text = Manifest(lines) +
                          "[DIGESTS]\r\nIssued=" + ManifestSeal::TimeText(issued).toLatin1() +
                          "\r\nExpires=" + ManifestSeal::TimeText(expires).toLatin1() + "\r\n";
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const ManifestSeal::Digest digest =
                DigestOfBytes(published.value(::Manifest::SplitItems(lines[i]).value(0)));
            text += "File" + QByteArray::number(i + 1) + '=' + digest.sha256 + ',' +
                    QByteArray::number(digest.size) + "\r\n";
        }
        return text;
    }
    void PublishManifest(const QStringList& lines, QDateTime issued = QDateTime(),
                         QDateTime expires = QDateTime()) {
        if (!issued.isValid())
            issued = QDateTime::currentDateTimeUtc().addSecs(-3600);
        if (!expires.isValid())
            expires = issued.addDays(ManifestSeal::DefaultValidDays);
        PublishSigned(Sealed(lines, issued, expires));
    }
    void PublishSigned(const QByteArray& manifest) {
        server.Put(QStringLiteral("/software/civupdate.ini"), manifest);
        server.Put(QStringLiteral("/software/civupdate.ini.sig"),
                   Signature::Sign(manifest, key.secretKey));
    }

    template <class Updater = WebUpdater> std::unique_ptr<Updater> Make() {
        auto updater = std::make_unique<Updater>(prompter, &observer, DownloadDir());
        updater->Initialise(InstallDir() + QStringLiteral("civdesk"), settings.FileName());
        return updater;
    }

    // Every file under the installation folder, with its contents, for "nothing changed".
    QMap<QString, QByteArray> Installation() const {
        QMap<QString, QByteArray> files;
        QDir root(InstallDir());
        for (const QFileInfo& info : root.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            files[info.fileName()] = ReadFile(info.filePath());
        for (const QFileInfo& sub : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QFileInfo& info :
                 QDir(sub.filePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
                files[sub.fileName() + QLatin1Char('/') + info.fileName()] =
                    ReadFile(info.filePath());
        return files;
    }

    QTemporaryDir dir;
    IniFile settings{dir.filePath(QStringLiteral("civdesk.ini"))};
    TestHttpServer server;
    Signature::KeyPair key;
    FakePrompter prompter;
    RecordingObserver observer;
    QMap<QString, QByteArray> published;
};

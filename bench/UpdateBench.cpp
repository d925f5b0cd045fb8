// The memory of an update download: a 50 MB file fetched from a local update site, checked
// against its manifest and put in place, as civupdate does it. Peak resident memory must stay
// within 20 MB over the program's size just before the download (the manifest already
// fetched and verified): the file is streamed to disk and hashed on the way, never held whole.
//
// One process serves the site (the file read from disk in small pieces); a second one, this
// program started again with "download", runs the update module and reports its sizes. No
// Google Benchmark loop: one download is the figure. bench/run runs it.
//   civbench-update [MEGABYTES]
#include "shell/IniFile.h"
#include "shell/Prompter.h"
#include "update/ManifestSeal.h"
#include "update/Signature.h"
#include "update/WebUpdater.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr double kLimitMb = 20.0;

// A field of /proc/self/status in kB.
long StatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Resets the peak to the current size, so the peak that follows is the download's.
bool ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

int Download(const QString& folder) {
    SilentPrompter prompter;
    WebUpdater updater(prompter, nullptr, folder + QStringLiteral("/download/"));
    updater.Initialise(folder + QStringLiteral("/install/civdesk"),
                       folder + QStringLiteral("/civdesk.ini"));
    if (updater.CheckForUpdates() != 1)
        return 1;
    const bool reset = ResetPeak();
    const long idle = StatusKb("VmRSS:");
    const bool ok = updater.Download() && updater.Apply();
    const long peak = StatusKb(reset ? "VmHWM:" : "VmRSS:");
    std::printf("ok=%d idle_kb=%ld peak_kb=%ld reset=%d\n", ok ? 1 : 0, idle, peak, reset ? 1 : 0);
    return ok ? 0 : 1;
}

// Serves the manifest and its signature from memory and the big file from disk.
class Site : public QObject {
public:
    explicit Site(QString bigFile) : m_bigFile(std::move(bigFile)) {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                Serve(socket);
        });
    }
    quint16 Port() const { return m_server.serverPort(); }
    void SetManifest(const QByteArray& manifest, const QByteArray& signature) {
        m_manifest = manifest;
        m_signature = signature;
    }

private:
    void Serve(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            const QByteArray request = socket->readAll();
            const QByteArray path = request.split(' ').value(1);
            if (path.endsWith(".ini.sig"))
                Answer(socket, m_signature);
            else if (path.endsWith(".ini"))
                Answer(socket, m_manifest);
            else
                Stream(socket);
        });
    }
    static void Answer(QTcpSocket* socket, const QByteArray& body) {
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    void Stream(QTcpSocket* socket) {
        auto file = std::make_shared<QFile>(m_bigFile);
        if (!file->open(QIODevice::ReadOnly)) {
            socket->abort();
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(file->size()) + "\r\n\r\n");
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, file] {
            if (socket->bytesToWrite() > 256 * 1024)
                return;
            const QByteArray piece = file->read(256 * 1024);
            if (piece.isEmpty())
                socket->disconnectFromHost();
            else
                socket->write(piece);
        });
    }

    QTcpServer m_server;
    QByteArray m_manifest;
    QByteArray m_signature;
    QString m_bigFile;
};

int Measure(int megabytes) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    QDir().mkpath(folder + QStringLiteral("/install"));
    QDir().mkpath(folder + QStringLiteral("/site"));
    const QString big = folder + QStringLiteral("/site/civdesk");
    {
        QFile file(big);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray piece(1024 * 1024, '\0');
        for (int i = 0; i < megabytes; ++i) {
            for (qsizetype j = 0; j < piece.size(); j += 4096)
                piece[j] = char(i + j / 4096); // not all zeros, not all alike
            file.write(piece);
        }
    }
    const Signature::KeyPair key = Signature::GenerateKeyPair();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The site's address is known once it listens; the manifest names it.
    Site site(big);
    const QByteArray text = "[FILES]\r\nFile1=civdesk,99.0.0.0,12/01/2026,10:00 AM,"
                            "http://127.0.0.1:" +
                            QByteArray::number(site.Port()) + "/files/,<INSTALLDIR>,0\r\n";
    const QByteArray manifest = *ManifestSeal::Write(
        text, now.addSecs(-60), now.addDays(1),
        [&](const QString&, QString*) { return ManifestSeal::DigestOfFile(big); }, nullptr);
    site.SetManifest(manifest, Signature::Sign(manifest, key.secretKey));
    IniFile settings(folder + QStringLiteral("/civdesk.ini"));
    settings.WriteString(WebUpdater::Section, QStringLiteral("UpdateURL"),
                         QStringLiteral("http://127.0.0.1:%1/civupdate.ini").arg(site.Port()));
    settings.WriteString(WebUpdater::Section, QStringLiteral("UpdatePublicKey"), key.publicKey);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"})
        env.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(env);
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("download"), folder});
    loop.exec();
    const QByteArray out = child.readAllStandardOutput();
    auto field = [&](const char* name) {
        for (const QByteArray& item : out.trimmed().split(' '))
            if (item.startsWith(QByteArray(name) + '='))
                return item.mid(qsizetype(strlen(name)) + 1).toLong();
        return -1L;
    };
    const bool ok = child.exitCode() == 0 && field("ok") == 1 &&
                    QFileInfo(folder + QStringLiteral("/install/civdesk")).size() ==
                        qint64(megabytes) * 1024 * 1024;
    const double overMb = double(field("peak_kb") - field("idle_kb")) / 1024.0;
    std::printf("\nupdate download of %d MB (check, download, verify, put in place)\n", megabytes);
    std::printf("%-40s %9.1f MB  (idle %.1f MB, limit %.0f MB over idle)%s\n",
                "Peak memory over idle", overMb, double(field("idle_kb")) / 1024.0, kLimitMb,
                field("reset") == 1 ? "" : " [peak not resettable: current size after]");
    if (!ok) {
        std::printf("FAILED: the download did not complete: %s\n", out.constData());
        return 1;
    }
    if (overMb >= kLimitMb) {
        std::printf("FAILED: peak memory over the limit\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("download"))
        return Download(args.value(2));
    return Measure(args.size() > 1 ? args[1].toInt() : 50);
}

#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

class QIODevice;

// What the filing window hears while a request runs: the byte counts for its progress bar and
// the connection's states for the DebugMode status lines.
class FilingTransferObserver {
public:
    virtual ~FilingTransferObserver() = default;
    // A transfer (the upload, or the reply) starts; `expected` is its announced size, 0 when
    // none was announced.
    virtual void TransferStarted(qint64 /*expected*/) {}
    virtual void TransferProgress(qint64 /*transferred*/) {}
    virtual void ConnectionStatus(const QString& /*text*/) {}
};

// The blocking HTTP client of electronic filing: each request waits in a local event loop
// that repaints windows but takes no user input. Both requests of one filing go through one
// client, so a challenge answered for the first is not asked again for the second.
//
// The filing office's replies are small texts; a reply larger than MaxReplyBytes is refused
// unread. Credentials are sent only when the office asks for them, and only over https or to
// this machine (the test office): never in the clear across a network. TLS errors end the
// request; they are never ignored. No proxy is used.
class FilingHttpClient {
public:
    static constexpr int ConnectTimeout = 5000;
    static constexpr int ReadTimeout = 60000;
    static constexpr qint64 MaxReplyBytes = 1024 * 1024;

    struct Result {
        bool ok = false;
        QByteArray body; // the reply of a successful request
        QString error;   // why the request failed
    };

    FilingHttpClient();

    // The time allowed to establish the connection, and the longest silence while the request
    // is sent or the reply read.
    void SetTimeouts(int connectMs, int readMs);
    void SetCredentials(const QString& userName, const QString& password);
    void SetObserver(FilingTransferObserver* observer) { m_observer = observer; }

    Result Get(const QUrl& url);
    // Sends `body` (open for reading) as it is, with no content type of our own.
    Result Post(const QUrl& url, QIODevice* body);

    // Whether credentials may be sent to this address.
    static bool MaySendCredentials(const QUrl& url);

private:
    Result Run(const QUrl& url, QIODevice* body);

    QNetworkAccessManager m_manager;
    FilingTransferObserver* m_observer = nullptr;
    QString m_userName;
    QString m_password;
    int m_connectTimeout = ConnectTimeout;
    int m_readTimeout = ReadTimeout;
};

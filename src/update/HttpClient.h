#pragma once

#include "update/Proxy.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <optional>

class QIODevice;
class UpdateObserver;

// A blocking HTTP GET for the update module: the calling thread waits in a local event loop
// (windows still repaint) until the reply ends or nothing arrives for the time-out. TLS
// errors end the request; they are never ignored.
class HttpClient {
public:
    struct Result {
        bool ok = false;
        int status = 0;        // HTTP status; 0 when no HTTP answer came
        QString responseText;  // the server's reason phrase, or why no answer came
        bool tooLarge = false; // stopped: the body (or its announced length) passed maxBytes
        qint64 bytes = 0;      // body bytes written to the sink
    };

    static inline const QByteArray Accept = QByteArrayLiteral("text/html, */*");
    static inline const QByteArray UserAgent =
        QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)");
    static constexpr int ConnectTimeout = 5000;
    static constexpr int DownloadTimeout = 20000;
    static constexpr qint64 ReadBufferSize = 256 * 1024;

    HttpClient();

    void SetTimeout(int milliseconds) { m_timeout = milliseconds; }
    int Timeout() const { return m_timeout; }
    // nullopt: connect directly.
    void SetProxy(const std::optional<Proxy::Setting>& proxy);

    // Writes the body to sink as it arrives, holding at most a small buffer of it in memory;
    // the observer (when given) hears the announced size, the progress and the end. A body
    // larger than maxBytes (unless negative) fails as soon as it is known to be: by its announced
    // length, or at the first byte past the limit.
    Result Get(const QUrl& url, QIODevice& sink, UpdateObserver* observer = nullptr,
               qint64 maxBytes = -1);

private:
    QNetworkAccessManager m_manager;
    int m_timeout = ConnectTimeout;
};

/*
 * Sends one HTTP request and waits for its outcome. Get and Post both go to Run, which starts the
 * request and spins a local event loop while lambdas on the reply's signals collect the body, feed
 * the observer and restart the timers. A lambda that has to give up records its reason and aborts
 * the reply, which ends the loop. Run then turns that reason, the HTTP status or the network error
 * into a Result. Time-outs, credentials and observer are used during Run, so they must be set
 * before the call.
 */
#include "efiling/FilingHttpClient.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QHostAddress>
#include <QIODevice>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

const QByteArray UserAgent = QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)");

const QString kReplyTooLarge =
    QStringLiteral("The filing office's reply is larger than 1 MB; it was not read.");

QString HttpStatusText(int status, const QString& reason) {
    return QStringLiteral("HTTP/1.1 %1 %2").arg(status).arg(reason).trimmed();
}

} // namespace

FilingHttpClient::FilingHttpClient() {
    // The filing office is reached directly, never through a proxy Qt would pick by itself.
    m_manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

void FilingHttpClient::SetTimeouts(int connectMs, int readMs) {
    m_connectTimeout = connectMs;
    m_readTimeout = readMs;
}

void FilingHttpClient::SetCredentials(const QString& userName, const QString& password) {
    m_userName = userName;
    m_password = password;
}

bool FilingHttpClient::MaySendCredentials(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

FilingHttpClient::Result FilingHttpClient::Get(const QUrl& url) {
    return Run(url, nullptr);
}

FilingHttpClient::Result FilingHttpClient::Post(const QUrl& url, QIODevice* body) {
    return Run(url, body);
}

FilingHttpClient::Result FilingHttpClient::Run(const QUrl& url, QIODevice* body) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    // A redirect is an answer the office did not mean for us; it ends the request.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/zip"));

    QEventLoop loop;
    QTimer connectTimer;
    QTimer readTimer;
    connectTimer.setSingleShot(true);
    readTimer.setSingleShot(true);

    QNetworkReply* reply = body ? m_manager.post(request, body) : m_manager.get(request);
    auto status = [&] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    auto tell = [&](const QString& text) {
        if (m_observer)
            m_observer->ConnectionStatus(text);
    };

    enum class Stop { None, ConnectTimeout, ReadTimeout, TooLarge, CredentialsInClear };
    Stop stop = Stop::None;
    // The first reason wins. It must be stored before abort, because abort finishes the reply with
    // a "cancelled" error that says nothing of the cause.
    auto end = [&](Stop why) {
        if (stop == Stop::None)
            stop = why;
        connectTimer.stop();
        readTimer.stop();
        reply->abort();
    };

    bool connected = false;
    // The first sign of life ends the connect phase; each one restarts the silence timer. With a
    // read time-out of 60000 ms an upload may take ten minutes, as long as no single gap reaches
    // one minute. A finished reply must not start the timer again.
    auto alive = [&] {
        if (!connected) {
            connected = true;
            connectTimer.stop();
            tell(QStringLiteral("Connected."));
        }
        if (!reply->isFinished())
            readTimer.start(m_readTimeout);
    };

    QObject::connect(&connectTimer, &QTimer::timeout, &loop, [&] { end(Stop::ConnectTimeout); });
    QObject::connect(&readTimer, &QTimer::timeout, &loop, [&] { end(Stop::ReadTimeout); });
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, &loop, [&] {
        tell(QStringLiteral("Connecting to %1:%2.")
                 .arg(url.host())
                 .arg(url.port(
                     url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443
                                                                                            : 80)));
    });
    // For https the finished TLS handshake counts as connected. Plain http has no such signal, so
    // there the sent request, the first uploaded bytes or the reply itself does.
    QObject::connect(reply, &QNetworkReply::encrypted, &loop, alive);
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, alive);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 sent, qint64) {
        if (sent <= 0)
            return;
        alive();
        if (m_observer)
            m_observer->TransferProgress(sent);
    });

    bool replyStarted = false;
    QByteArray received;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        alive();
        // The signal can come more than once, and status 0 means that no status line has been read
        // yet; this keeps the announcement below to one per request.
        if (replyStarted || status() == 0)
            return;
        replyStarted = true;
        tell(QStringLiteral("Reply received: %1 %2.")
                 .arg(status())
                 .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        // An announced length over 1048576 ends the request before the body is collected. A reply
        // without a length is caught by the running count in the readyRead handler; exactly
        // 1048576 bytes still pass.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > MaxReplyBytes) {
            end(Stop::TooLarge);
            return;
        }
        if (m_observer)
            m_observer->TransferStarted(length.isValid() ? length.toLongLong() : 0);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        alive();
        received += reply->readAll();
        if (received.size() > MaxReplyBytes) {
            end(Stop::TooLarge);
            return;
        }
        if (m_observer)
            m_observer->TransferProgress(received.size());
    });

    // Asked once for this request; a second challenge means the office refused what we sent.
    bool answered = false;
    const QMetaObject::Connection authentication =
        QObject::connect(&m_manager, &QNetworkAccessManager::authenticationRequired, &loop,
                         [&](QNetworkReply* challenged, QAuthenticator* authenticator) {
                             // The signal belongs to the manager, not to one reply, hence the
                             // first test. Returning with the authenticator untouched makes Qt
                             // give up on the challenge, so a second 401 ends as an HTTP error
                             // below.
                             if (challenged != reply || answered)
                                 return;
                             if (!MaySendCredentials(url)) {
                                 end(Stop::CredentialsInClear);
                                 return;
                             }
                             answered = true;
                             authenticator->setUser(m_userName);
                             authenticator->setPassword(m_password);
                         });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    if (body && m_observer)
        m_observer->TransferStarted(body->size());
    connectTimer.start(m_connectTimeout);
    // quit has no effect on a loop that is not yet running, so exec after an already finished
    // reply would go on waiting. The flag holds user input back for later; it does not drop it.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    connectTimer.stop();
    readTimer.stop();
    // The manager outlives this call, while the lambda refers to its locals.
    QObject::disconnect(authentication);

    Result result;
    const int code = status();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    switch (stop) {
    case Stop::ConnectTimeout:
        result.error = QStringLiteral("Connect timed out.");
        break;
    case Stop::ReadTimeout:
        result.error = QStringLiteral("Read timed out.");
        break;
    case Stop::TooLarge:
        result.error = kReplyTooLarge;
        break;
    case Stop::CredentialsInClear:
        result.error =
            QStringLiteral("The filing office asked for your user name and password "
                           "over an unencrypted connection (%1). They were not sent: "
                           "file through an https address.")
                .arg(url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveUserInfo));
        break;
    case Stop::None:
        // The status is tested before Qt's own error, since Qt reports an error for 404 too; the
        // user then reads "HTTP/1.1 404 Not Found". A 302 is no error to Qt, so the range test is
        // what fails it. Code 0 means that no HTTP answer came, as with a refused connection, and
        // leaves the message to Qt.
        if (code != 0 && (code < 200 || code >= 300))
            result.error = HttpStatusText(code, reason);
        else if (reply->error() != QNetworkReply::NoError)
            result.error = reply->errorString();
        else {
            // Bytes may have arrived since the last readyRead, so the rest is fetched and the
            // limit tested again.
            received += reply->readAll();
            if (received.size() > MaxReplyBytes) {
                result.error = kReplyTooLarge;
            } else {
                result.ok = true;
                result.body = received;
            }
        }
        break;
    }
    tell(QStringLiteral("Request finished."));
    delete reply;
    return result;
}

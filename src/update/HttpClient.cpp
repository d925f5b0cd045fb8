/*
 * Runs one GET at a time to its end inside a local event loop, passing the body to the caller's
 * sink. While the loop runs, the reply's signals drive two lambdas: one announces the download
 * once, the other checks the limit and writes each chunk. They report trouble by setting a flag
 * and aborting the reply, which ends the loop. Afterwards the flags, the reply's error and any
 * unread bytes are turned into the Result, in that order.
 */
#include "update/HttpClient.h"

#include "update/UpdateObserver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

HttpClient::HttpClient() {
    // Only the module's own proxy rules apply, never a proxy Qt would pick by itself.
    m_manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

void HttpClient::SetProxy(const std::optional<Proxy::Setting>& proxy) {
    if (proxy)
        m_manager.setProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, proxy->host, quint16(proxy->port)));
    else
        m_manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

HttpClient::Result HttpClient::Get(const QUrl& url, QIODevice& sink, UpdateObserver* observer,
                                   qint64 maxBytes) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", Accept);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent);
    request.setTransferTimeout(m_timeout);
    // A redirect may never downgrade https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);

    // The reply belongs to this call and is deleted at its end.
    QNetworkReply* reply = m_manager.get(request);
    // Qt would otherwise keep reading from the socket into memory however slowly we write.
    reply->setReadBufferSize(ReadBufferSize);
    QEventLoop loop;
    qint64 received = 0;
    bool started = false;
    bool told = false; // the observer heard the start, so it hears the end
    bool tooLarge = false;
    bool writeFailed = false;

    // Called from both signals below, as either may bring the first usable status. Answers outside
    // 200 to 299, such as redirects, leave it unannounced; `started` keeps it to one run.
    auto announce = [&] {
        if (started)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status >= 300)
            return;
        started = true;
        // The length is optional: without it the observer is told -1 and the limit is enforced on
        // the arriving bytes alone.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (maxBytes >= 0 && length.isValid() && length.toLongLong() > maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (observer) {
            told = true;
            observer->DownloadStarted(length.isValid() ? length.toLongLong() : -1);
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, announce);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        announce();
        if (tooLarge || writeFailed)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Read before the status is tested, so that an error page is drained too; left unread, it
        // would fill the limited buffer and stall the transfer.
        const QByteArray chunk = reply->readAll();
        if (status < 200 || status >= 300)
            return; // an error page is not the file
        // The check comes before the write, so no part of the crossing chunk reaches the sink.
        // With a limit of 1000 and 900 received, a chunk of 200 makes 1100: the reply is aborted
        // and `received` stays 900.
        if (maxBytes >= 0 && received + chunk.size() > maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        received += chunk.size();
        if (sink.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
            return;
        }
        if (observer)
            observer->DownloadProgress(received);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A check run on a worker thread ends early when its owner goes away (the program closes
    // while the update site has not answered yet).
    QTimer interruption;
    // Interruption requests send no signal, so they are polled for every 100 ms. The abort makes
    // the reply finish, which ends the loop.
    QObject::connect(&interruption, &QTimer::timeout, &loop, [reply] {
        if (QThread::currentThread()->isInterruptionRequested())
            reply->abort();
    });
    // Off the main thread only; on it, or without an application object, the timer stays idle.
    if (QCoreApplication::instance() &&
        QThread::currentThread() != QCoreApplication::instance()->thread())
        interruption.start(100);
    // A reply that has already finished will not signal again, and the loop would then wait for
    // ever. Excluding user input keeps clicks and keys from starting other work during the wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    Result result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Our own flags go first: an abort also leaves an error in the reply, whose text would hide
    // the real reason.
    if (tooLarge) {
        result.tooLarge = true;
        result.responseText = QStringLiteral("The answer is larger than expected.");
    } else if (writeFailed) {
        result.responseText = QStringLiteral("Could not write the file: ") + sink.errorString();
    } else if (reply->error() == QNetworkReply::NoError) {
        // The reply may finish with bytes that no readyRead handler took, so the remainder passes
        // the same limit and write checks.
        const QByteArray rest = reply->readAll();
        if (maxBytes >= 0 && received + rest.size() > maxBytes) {
            result.tooLarge = true;
            result.responseText = QStringLiteral("The answer is larger than expected.");
        } else if (!rest.isEmpty() && sink.write(rest) != rest.size()) {
            result.responseText = QStringLiteral("Could not write the file: ") + sink.errorString();
        } else {
            received += rest.size();
            result.ok = true;
            result.responseText =
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        }
    } else {
        // A refused request usually has a phrase such as "Not Found"; without one, Qt's own error
        // text is used.
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        result.responseText = reason.isEmpty() ? reply->errorString() : reason;
    }
    result.bytes = received;
    // Paired with DownloadStarted, so it is also sent when the download failed after its start.
    if (told)
        observer->DownloadFinished();
    delete reply;
    return result;
}

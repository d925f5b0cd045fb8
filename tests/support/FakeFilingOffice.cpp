/*
 * Runs a small HTTP server in the test's own thread and unpacks the zip archives it receives. Each
 * connection has its own buffer: arriving bytes are appended, and HandleRequests takes finished
 * requests off the front, records them and answers by the script for the last path segment. An
 * unfinished request stays in the buffer until more bytes come. OpenArchive uses none of the
 * server's state and works through libzip alone.
 */
#include "support/FakeFilingOffice.h"

#include <QTcpSocket>
#include <memory>
#include <zip.h>

FakeFilingOffice::FakeFilingOffice() {
    m_scripts[QStringLiteral("VerifyFilerid")] = Script{200, "OK", "status=ok\r\n"};
    m_scripts[QStringLiteral("PutFile")] = Script{200, "OK", "status=ok\r\nReceipt=R-1\r\n"};
    // No port is given, so the system picks a free one; Port() tells which.
    m_server.listen(QHostAddress::AnyIPv4);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            Serve(socket);
    });
}

QString FakeFilingOffice::BaseUrl(const QString& host) const {
    return QStringLiteral("http://%1:%2/efile").arg(host).arg(Port());
}

// Keeps the whole header value, which a request must match exactly: user "u" with password "p"
// gives "Basic dTpw".
void FakeFilingOffice::RequireCredentials(const QString& userName, const QString& password) {
    m_expectedAuthorization =
        "Basic " + (userName + QLatin1Char(':') + password).toUtf8().toBase64();
}

// Requests that were refused with 401, cut off or left unanswered are included, so a step repeated
// with credentials appears twice.
QList<FakeFilingOffice::Request> FakeFilingOffice::Requests(const QString& step) const {
    QList<Request> found;
    for (const Request& r : requests)
        if (r.Step() == step)
            found << r;
    return found;
}

void FakeFilingOffice::Serve(QTcpSocket* socket) {
    // Shared with the readyRead lambda, which keeps the buffer alive until the socket and its
    // connections are gone.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        HandleRequests(socket, *buffer);
    });
}

bool FakeFilingOffice::HandleRequests(QTcpSocket* socket, QByteArray& buffer) {
    // One read can bring several requests, so the loop goes on until the headers or the body at
    // the front are incomplete.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return true;
        const QList<QByteArray> headerLines = buffer.left(headerEnd).split('\n');
        // value() gives an empty array for a missing part, so a malformed request line does not
        // index past the end.
        const QList<QByteArray> requestLine = headerLines.value(0).trimmed().split(' ');
        Request request;
        request.method = requestLine.value(0);
        request.target = QString::fromUtf8(requestLine.value(1));
        for (qsizetype i = 1; i < headerLines.size(); ++i) {
            const QByteArray line = headerLines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers[line.left(colon).trimmed().toLower()] =
                    line.mid(colon + 1).trimmed();
        }
        // Without this header the body counts as empty, and the bytes after the blank line are
        // read as the next request.
        const qint64 length = request.headers.value("content-length", "0").toLongLong();
        const Script script =
            m_scripts.value(request.Step(), Script{404, "Not Found", "Not Found"});
        // The 4 is the length of the blank-line mark. With the mark at position 120 and 200 bytes
        // in the buffer, 76 body bytes have arrived.
        const qint64 bodyArrived = buffer.size() - (headerEnd + 4);

        // Tested before the wait for the full body, so the connection can break in the middle of
        // an upload. The recorded body is whatever had arrived, which may be more than dropAfter;
        // 0 breaks once the headers are in, and -1 turns this off.
        if (script.dropAfter >= 0 && bodyArrived >= script.dropAfter) {
            request.body = buffer.mid(headerEnd + 4);
            requests << request;
            buffer.clear();
            socket->abort();
            return false;
        }
        // Nothing has been taken from the buffer yet, so the next call parses the same headers
        // again with more body behind them.
        if (bodyArrived < length)
            return true;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        requests << request;

        // Comes after recording, so a test can see refused requests too, and before the script's
        // answer, so a step's status and body are sent only to a request with the right
        // credentials.
        if (!m_expectedAuthorization.isEmpty() &&
            request.headers.value("authorization") != m_expectedAuthorization) {
            Respond(socket, 401, "Unauthorized", "Unauthorized",
                    "WWW-Authenticate: Basic realm=\"filing\"\r\n");
            continue;
        }
        if (script.neverAnswer)
            return false;
        Respond(socket, script.status, script.reason, script.body);
    }
}

void FakeFilingOffice::Respond(QTcpSocket* socket, int status, const QByteArray& reason,
                               const QByteArray& body, const QByteArray& extraHeaders) {
    // Each extra header must bring its own line end, because the blank line follows directly.
    // Content-Length tells the client where the body ends, as the connection stays open.
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                  "\r\nContent-Type: text/plain\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body);
}

std::map<QString, FakeFilingOffice::ArchiveEntry>
FakeFilingOffice::OpenArchive(const QByteArray& zip, const QString& password, QString* error) {
    std::map<QString, ArchiveEntry> entries;
    zip_error_t zerror;
    zip_error_init(&zerror);
    // The 0 tells libzip not to free the bytes; it reads them from the caller's array, which must
    // stay valid until zip_discard.
    zip_source_t* source =
        zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &zerror);
    zip_t* archive =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror) : nullptr;
    // The archive takes over the source only when opening succeeds, so after a failure the source
    // is freed here. The error text is read before zip_error_fini clears it.
    if (!archive) {
        *error = QString::fromLocal8Bit(zip_error_strerror(&zerror));
        if (source)
            zip_source_free(source);
        zip_error_fini(&zerror);
        return {};
    }
    zip_error_fini(&zerror);
    // The password becomes one byte per character, and these must be the same bytes the archive
    // was encrypted with.
    const QByteArray secret = password.toLatin1();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        zip_file_t* file =
            zip_fopen_index_encrypted(archive, zip_uint64_t(i), 0, secret.constData());
        QByteArray data(qsizetype(stat.size), '\0');
        // An entry that did not open leaves this false without a read, and fewer bytes than the
        // stated size count as a failure.
        bool read = file && zip_fread(file, data.data(), stat.size) == zip_int64_t(stat.size);
        // The entry's checksum is checked by the end of the read: a wrong password that
        // passed the header's one check byte fails here.
        if (file && zip_fclose(file) != 0)
            read = false;
        if (!read) {
            *error = QStringLiteral("cannot read %1: %2")
                         .arg(QString::fromUtf8(stat.name),
                              QString::fromLocal8Bit(zip_strerror(archive)));
            // Closes the archive without writing. Entries read so far are dropped, so the caller
            // gets either all of them or none.
            zip_discard(archive);
            return {};
        }
        entries[QString::fromUtf8(stat.name)] = {data, stat.comp_method, stat.encryption_method};
    }
    zip_discard(archive);
    return entries;
}

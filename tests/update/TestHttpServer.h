#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A tiny HTTP/1.1 server on the loopback interface for the update tests. It answers in the
// thread's event loop, which the update module's blocking requests keep running. Requests in
// absolute form ("GET http://host/path") are what a proxy receives; they are served too and
// remembered as proxied.
class TestHttpServer : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
    };
    struct Request {
        QString target; // as sent: a path, or a full address when sent to a proxy
        QByteArray headers;
        bool proxied() const { return target.startsWith(QLatin1String("http://")); }
    };

    TestHttpServer() {
        // Every 127.x.y.z address reaches it, so a test can name a loopback proxy that is not
        // "localhost" or "127.0.0.1" (those mean "no proxy").
        m_server.listen(QHostAddress::AnyIPv4);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                Serve(socket);
        });
    }

    quint16 Port() const { return m_server.serverPort(); }
    QString Url(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(Port()).arg(path);
    }

    void Put(const QString& path, const QByteArray& body) { routes[path] = {200, "OK", body}; }
    // Serves a body that never ends and announces no length, as a hostile site would;
    // endlessSent counts what went out before the client hung up.
    void PutEndless(const QString& path) { endless << path; }
    void Fail(const QString& path, int status, const QByteArray& reason) {
        routes[path] = {status, reason, reason};
    }

    QMap<QString, Response> routes;
    QList<Request> requests;
    QStringList endless;
    qint64 endlessSent = 0;

private:
    void Serve(QTcpSocket* socket) {
        auto* buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // A TLS handshake: this server speaks plain HTTP only, so the client must fail.
            if (buffer->startsWith('\x16')) {
                buffer->clear();
                socket->write("HTTP/1.1 400 Bad Request\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            Request request{requestLine.value(1), buffer->left(end)};
            buffer->clear();
            requests << request;
            const QString path = request.proxied() ? QUrl(request.target).path() : request.target;
            if (endless.contains(path)) {
                ServeEndless(socket);
                return;
            }
            const Response response = routes.value(path, Response{404, "Not Found", "Not Found"});
            socket->write("HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                          response.reason +
                          "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                          "\r\nContent-Type: application/octet-stream\r\nConnection: "
                          "close\r\n\r\n" +
                          response.body);
            socket->disconnectFromHost();
        });
    }

    void ServeEndless(QTcpSocket* socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                      "Connection: close\r\n\r\n");
        const QByteArray piece(64 * 1024, 'z');
        // The next piece goes out when the last has left: the client's pace sets ours.
        auto more = [this, socket, piece] {
            if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0)
                return;
            if (socket->write(piece) > 0)
                endlessSent += piece.size();
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    QTcpServer m_server;
};

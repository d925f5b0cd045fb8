#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>
#include <map>

class QTcpSocket;

// A filing office for the tests: a small HTTP/1.1 server that answers "VerifyFilerid" and
// "PutFile" (the last segment of the request's path) by script and records every request it
// gets, so a test can open the archive the office received with the password it expects.
// It answers in the thread's event loop, which the filing's blocking requests keep running.
class FakeFilingOffice : public QObject {
public:
    // What the office does with one step's requests.
    struct Script {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        bool neverAnswer = false; // read the request, then stay silent with the connection open
        qint64 dropAfter =
            -1; // close the connection, unanswered, once this many body bytes arrived

        static Script Silent() {
            Script s;
            s.neverAnswer = true;
            return s;
        }
        static Script DropAfter(qint64 bytes) {
            Script s;
            s.dropAfter = bytes;
            return s;
        }
    };

    struct Request {
        QByteArray method;
        QString target;                       // path and query, as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QString Path() const { return target.section(QLatin1Char('?'), 0, 0); }
        QUrlQuery Query() const { return QUrlQuery(target.section(QLatin1Char('?'), 1)); }
        QString Step() const { return Path().section(QLatin1Char('/'), -1); }
    };

    // One entry of an archive as the office unpacks it.
    struct ArchiveEntry {
        QByteArray data;
        quint16 compression = 0; // ZIP_CM_*
        quint16 encryption = 0;  // ZIP_EM_*
    };

    // Listens on every IPv4 address of the machine (so a test may reach it by a non-loopback
    // address too), on a port of its own.
    FakeFilingOffice();

    quint16 Port() const { return m_server.serverPort(); }
    // "http://HOST:PORT/efile": the base address the "FilingURL" setting names.
    QString BaseUrl(const QString& host = QStringLiteral("127.0.0.1")) const;

    // The answer to the step's requests from now on. By default the office knows every Filer ID
    // and accepts every filing with receipt "R-1".
    void Answer(const QString& step, const Script& script) { m_scripts[step] = script; }
    void Answer(const QString& step, const QByteArray& body) {
        m_scripts[step] = Script{200, "OK", body};
    }
    // Asks for HTTP Basic credentials (status 401) until a request carries these.
    void RequireCredentials(const QString& userName, const QString& password);

    QList<Request> requests;
    QList<Request> Requests(const QString& step) const;

    // The entries of a zip archive, opened with the password; empty with *error set when it
    // cannot be opened or an entry cannot be read with that password.
    static std::map<QString, ArchiveEntry> OpenArchive(const QByteArray& zip,
                                                       const QString& password, QString* error);

private:
    void Serve(QTcpSocket* socket);
    // Handles every complete request at the front of the buffer; false once the connection
    // has been closed or left silent.
    bool HandleRequests(QTcpSocket* socket, QByteArray& buffer);
    void Respond(QTcpSocket* socket, int status, const QByteArray& reason, const QByteArray& body,
                 const QByteArray& extraHeaders = {});

    QTcpServer m_server;
    QMap<QString, Script> m_scripts;
    QByteArray m_expectedAuthorization;
};

/*
 * Works out which proxy a web request should use and hands back a host and port. ForRequest is the
 * entry point: if the settings file has the Internet options section, that section alone decides,
 * and otherwise the environment variables do. The functions return false for "connect directly"
 * and fill result just when they return true.
 */
#include "update/Proxy.h"

#include "shell/IniFile.h"

#include <QStringList>
#include <QUrl>

namespace Proxy {

namespace {

bool IsLocal(const QString& host) {
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host == QLatin1String("127.0.0.1");
}

// Without a colon the default port applies, so "proxy" for HTTPS gives 443. With a colon but an
// unusable number, as in "proxy:abc" or "proxy:70000", the port is 80, whatever the default.
bool FromAddress(const QString& address, int defaultPort, Setting& result) {
    QString host = address.trimmed();
    int port = defaultPort;
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        const int given = host.mid(colon + 1).trimmed().toInt(&ok);
        // The port has always been read as a number when the request is made, 80 when it
        // is not one.
        port = ok && given > 0 && given <= 65535 ? given : 80;
        host = host.left(colon).trimmed();
    }
    if (host.isEmpty() || IsLocal(host))
        return false;
    result = {host, port};
    return true;
}

bool HostListed(const QString& noProxy, const QString& targetHost) {
    const QString host = targetHost.toLower();
    for (QString entry : noProxy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        entry = entry.trimmed().toLower();
        if (entry == QLatin1String("*"))
            return true;
        const qsizetype colon = entry.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && !entry.contains(QLatin1Char(']')))
            entry = entry.left(colon);
        // ".example.com" and "example.com" mean the same: the host itself and its subdomains. The
        // dot put in front below keeps "badexample.com" from matching.
        if (entry.startsWith(QLatin1Char('.')))
            entry = entry.mid(1);
        if (entry.isEmpty())
            continue;
        if (host == entry || host.endsWith(QLatin1Char('.') + entry))
            return true;
    }
    return false;
}

} // namespace

bool FromServerText(const QString& serverText, const QString& protocol, int defaultPort,
                    Setting& result) {
    QString address = serverText.trimmed();
    if (address.contains(QLatin1Char('='))) {
        // In a list of pairs, a protocol that is not named has no proxy: the address stays empty
        // and FromAddress returns false. "http=a:8080;https=b:8443" gives b:8443 for "HTTPS".
        address.clear();
        for (const QString& piece : serverText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = piece.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            if (piece.left(eq).trimmed().compare(protocol, Qt::CaseInsensitive) == 0) {
                address = piece.mid(eq + 1);
                break;
            }
        }
    }
    return FromAddress(address, defaultPort, result);
}

bool FromSettings(const IniFile& ini, const QString& protocol, int defaultPort, Setting& result) {
    if (ini.ReadInteger(SettingsSection, QStringLiteral("ProxyEnable"), 0) != 1)
        return false;
    return FromServerText(ini.ReadString(SettingsSection, QStringLiteral("ProxyServer")), protocol,
                          defaultPort, result);
}

bool FromEnvironment(const QString& protocol, const QString& targetHost, int defaultPort,
                     Setting& result) {
    auto variable = [](const QString& name) {
        QString value = qEnvironmentVariable(name.toLower().toLatin1().constData());
        // An empty lower-case variable counts as unset, so the upper-case one is tried next.
        if (value.isEmpty())
            value = qEnvironmentVariable(name.toUpper().toLatin1().constData());
        return value.trimmed();
    };
    const QString value = variable(protocol + QStringLiteral("_proxy"));
    if (value.isEmpty())
        return false;
    if (HostListed(variable(QStringLiteral("no_proxy")), targetHost))
        return false;
    // The variables hold addresses ("http://host:port/"); a bare "host:port" is common too.
    const QUrl url = QUrl::fromUserInput(value);
    if (!url.isValid() || url.host().isEmpty() || IsLocal(url.host()))
        return false;
    // An address without a port gets the default of the request's protocol.
    result = {url.host(), url.port(defaultPort)};
    return true;
}

bool ForRequest(const IniFile& ini, const QString& protocol, const QString& targetHost,
                int defaultPort, Setting& result) {
    // A section that exists but has the proxy switched off means no proxy; the environment is not
    // asked then.
    if (ini.SectionExists(SettingsSection))
        return FromSettings(ini, protocol, defaultPort, result);
    return FromEnvironment(protocol, targetHost, defaultPort, result);
}

} // namespace Proxy
